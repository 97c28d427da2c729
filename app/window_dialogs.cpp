/*
 * Opens the main window's modal boxes with Qt and bundles them as a WindowDialogs. The two file
 * choosers only set up their dialog; firstSelected runs it and turns the outcome into a path or
 * nothing.
 */
#include "window_dialogs.h"

#include "about_box.h"
#include "run_notice_box.h"

#include <QFileDialog>
#include <QMessageBox>

namespace lorimel {

namespace {

// Cancelling and accepting without a name give the same empty result, so callers have one case to
// test.
std::optional<QString> firstSelected(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.front().isEmpty())
        return std::nullopt;
    return files.front();
}

std::optional<QString> chooseInputPath() {
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return firstSelected(dialog);
}

// A name typed without an extension gets ".txt".
std::optional<QString> chooseOutputPath() {
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    return firstSelected(dialog);
}

void showError(const QString& message) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Error"), message, QMessageBox::Ok);
    box.exec();
}

void showAbout(QWidget* owner) {
    AboutBox box(owner);
    box.exec();
}

} // namespace

WindowDialogs systemDialogs() {
    // The order must follow the members of WindowDialogs: the two choosers have the same type, so
    // swapping them would still compile.
    return {chooseInputPath, chooseOutputPath, showError, showAbout, showRunNoticeBox};
}

} // namespace lorimel
