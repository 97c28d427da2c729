/*
 * Lets the user choose a mechanism file, opens it into the workspace and shows its input and both
 * matrices. A cancelled choice changes nothing.
 */
#include "commands.h"

#include "input_file_label.h"
#include "model/mechanism_reader.h"
#include "session/mechanism_session.h"
#include "session/panel_texts.h"
#include "window_operations.h"
#include "window_text.h"

#include <QFile>
#include <QString>

#include <exception>
#include <filesystem>

namespace lorimel {

void openCommand(WindowOperations& window, Workspace& workspace) {
    const std::optional<QString> path = window.chooseInputPath();
    if (!path)
        return;
    OpenTexts texts;
    try {
        // The label is set before the file is read, so after a failed read it names the refused
        // file while the panels still show the former mechanism.
        window.setText(ControlId::InputFileLabel, inputFileLabel(path->toStdWString()));
        // The file system takes the path's bytes in the local encoding, as Qt opens files.
        const std::filesystem::path file(QFile::encodeName(*path).toStdString());
        texts = openMechanism(workspace, readMechanismLines(file));
    } catch (const std::exception&) {
        window.showError(invalidInputFileMessage);
        return;
    }
    window.setPanelBytes(ControlId::InputPanel, std::move(texts.input));
    window.setPanelBytes(ControlId::LinkMatrixPanel, std::move(texts.links));
    window.setPanelBytes(ControlId::KineticMatrixPanel, std::move(texts.kinetic));
    // The patterns on show belong to the mechanism before, so they go and the label returns to its
    // bare heading.
    window.setText(ControlId::PatternPanel, L"");
    window.setText(ControlId::PatternListLabel, widenBytes(patternListHeading));
}

} // namespace lorimel
