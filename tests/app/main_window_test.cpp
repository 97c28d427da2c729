/*
 * Tests the real main window, its panels, the system dialogs and the about box with simulated
 * mouse and keyboard events. In the main fixture the dialogs are replaced by functions that take
 * paths from queues and note errors and about calls, so a click runs through to its result without
 * waiting. Tests of real modal boxes first set a timer that acts on the box, because the call that
 * shows it returns only after the box has closed. The table of expected controls serves the layout
 * tests.
 */
#include "app/about_box.h"
#include "app/dialog_units.h"
#include "app/main_window.h"
#include "app/text_panel.h"
#include "session/workspace.h"

#include "tests/common/answer_queue.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <fstream>
#include <functional>

namespace lorimel {
namespace {

// Acts on the next modal dialog once it is shown, so that a test never waits on one. A dialog
// still open after a few seconds is rejected, and the test fails.
void whenModalShown(std::function<void(QWidget*)> act) {
    // On the heap, as both outlive this function: it returns at once, and the ticks arrive later,
    // inside the event loop that the dialog runs.
    auto* poll = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [poll, clock, act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        // No dialog yet: wait for the next tick, up to five seconds after the start.
        if (!modal && clock->elapsed() < 5000)
            return;
        // Stopped before `act` runs, so that events handled there cannot bring a second tick. The
        // timer is still sending its signal and its connection holds this function, so it is
        // deleted later and not at once.
        poll->stop();
        poll->deleteLater();
        delete clock;
        if (!modal) {
            ADD_FAILURE() << "no modal dialog was shown";
            return;
        }
        act(modal);
    });
    poll->start(10);
}

std::string readBytes(const QString& path) {
    std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class MainWindowTest : public testing::Test {
protected:
    // fakeDialogs() runs while the window is being built. Its functions keep `this` and use the
    // queues and lists, which exist by then because they are declared before the window.
    MainWindowTest() : window(workspace, fakeDialogs()) {}

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        window.show();
        // Keyboard focus goes to the active window, so the tests wait until the window is active
        // before they send keys or ask which widget has the focus.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The four functions stand in the order of WindowDialogs: input path, output path, error,
    // about box. The first two take the next answer of their queue, the others just record what
    // they were given.
    WindowDialogs fakeDialogs() {
        return {[this] { return nextAnswer(inputPaths); },
                [this] { return nextAnswer(outputPaths); },
                [this](const QString& message) { errors.push_back(message); },
                [this](QWidget* owner) { aboutOwners.push_back(owner); }};
    }

    QString writeCycle() {
        const QString path = dir.filePath("three_state_cycle.txt");
        std::ofstream(QFile::encodeName(path).toStdString(), std::ios::binary)
            << "1 2 k1\n2 1 k-1\n2 3 k2\n3 2 k-2\n3 1 k3\n1 3 k-3\n";
        return path;
    }
    void click(ControlId id) { QTest::mouseClick(window.control(id), Qt::LeftButton); }
    void openAndRunCycle() {
        // The answer is queued before the click, since the click runs the whole open command
        // before it returns.
        inputPaths.push_back(writeCycle());
        click(ControlId::OpenButton);
        click(ControlId::RunButton);
    }
    // Gives null when the control is of another class.
    TextPanel* panel(ControlId id) const { return qobject_cast<TextPanel*>(window.control(id)); }

    QTemporaryDir dir;
    Workspace workspace;
    std::deque<std::optional<QString>> inputPaths;
    std::deque<std::optional<QString>> outputPaths;
    std::vector<QString> errors;
    std::vector<QWidget*> aboutOwners;
    // Declared last, so it is built after the members its dialogs use and destroyed before them
    // and before the workspace.
    MainWindow window;
};

// What a control must look like once the window is built. The geometry is relative to the area
// below the menu bar, and the alignment is compared for labels alone.
struct ExpectedControl {
    const char* className;
    int id;
    const char* text;
    QRect geometry;
    Qt::Alignment alignment;
};

// The controls in their creation order.
const ExpectedControl expectedControls[] = {
    {"QPushButton", 1, "Open", {10, 40, 75, 24}, {}},
    {"QPushButton", 0, "Run", {10, 300, 100, 24}, {}},
    {"QLabel", 7, "The Pattern List", {590, 10, 175, 20}, Qt::AlignLeft | Qt::AlignTop},
    {"lorimel::TextPanel", 4, "", {590, 40, 175, 200}, {}},
    {"QLabel", 8, "Link Matrix", {220, 10, 175, 20}, Qt::AlignLeft | Qt::AlignVCenter},
    {"lorimel::TextPanel", 5, "", {220, 40, 175, 200}, {}},
    {"lorimel::TextPanel", 6, "", {405, 40, 175, 200}, {}},
    {"QLabel", 14, "Equations", {220, 270, 175, 20}, Qt::AlignLeft | Qt::AlignVCenter},
    {"lorimel::TextPanel", 3, "", {220, 300, 545, 200}, {}},
    {"QLabel", 9, "Kinetic Matrix", {405, 10, 175, 20}, Qt::AlignLeft | Qt::AlignVCenter},
    {"QLabel", 10, "Input File: ", {10, 10, 175, 20}, Qt::AlignLeft | Qt::AlignVCenter},
    {"lorimel::TextPanel", 13, "", {10, 70, 175, 200}, {}},
    {"QPushButton", 15, "Save", {690, 270, 75, 24}, {}},
};

// The widget must be a button, a label or a text panel: what is neither of the first two is taken
// for a panel without a further check.
QString shownText(QWidget* widget) {
    if (auto* button = qobject_cast<QPushButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    return qobject_cast<TextPanel*>(widget)->toPlainText();
}

TEST_F(MainWindowTest, CreatesEveryControlInTableOrderBelowTheMenuBar) {
    QWidget* canvas = window.centralWidget();
    // QRect::bottom() is the last row inside the rectangle, so the next widget begins one below
    // it.
    EXPECT_EQ(canvas->geometry().top(), window.menuBar()->geometry().bottom() + 1);
    // Qt keeps children in the order in which they were created. Direct children leave out the
    // scroll bars and other inner widgets of the panels, which would upset the count.
    const QList<QWidget*> children = canvas->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(children.size(), std::size(expectedControls));
    for (std::size_t i = 0; i < std::size(expectedControls); ++i) {
        const ExpectedControl& expected = expectedControls[i];
        QWidget* widget = children[static_cast<qsizetype>(i)];
        SCOPED_TRACE(expected.text);
        EXPECT_STREQ(widget->metaObject()->className(), expected.className);
        EXPECT_EQ(widget->property("controlId").toInt(), expected.id);
        // Finds the same widget by its number, so the lookup and the order of the children agree
        // on each control.
        EXPECT_EQ(window.control(static_cast<ControlId>(expected.id)), widget);
        EXPECT_EQ(shownText(widget), QString::fromLatin1(expected.text));
        EXPECT_EQ(window.text(static_cast<ControlId>(expected.id)),
                  QString::fromLatin1(expected.text).toStdWString());
        EXPECT_EQ(widget->geometry(), expected.geometry);
        EXPECT_TRUE(widget->isVisible());
        // Qt sets this attribute on a widget that was given a font of its own.
        EXPECT_FALSE(widget->testAttribute(Qt::WA_SetFont)) << "draws in the default font";
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            EXPECT_EQ(label->alignment(), expected.alignment);
        }
    }
}

TEST_F(MainWindowTest, PanelsAreBorderedReadOnlyAndWrapWithAVerticalScrollBar) {
    // One line far wider than any panel.
    std::string line;
    // 200 words of the form "k17*k2 + ", with spaces at which a row can break.
    for (int word = 0; word < 200; ++word)
        line.append("k").append(std::to_string(word)).append("*k2 + ");
    const std::string bytes = line + "\r\n";
    for (ControlId id :
         {ControlId::PatternPanel, ControlId::LinkMatrixPanel, ControlId::KineticMatrixPanel,
          ControlId::EquationsPanel, ControlId::InputPanel}) {
        SCOPED_TRACE(static_cast<int>(id));
        TextPanel* shown = panel(id);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->frameShape(), QFrame::Box);
        EXPECT_EQ(shown->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(shown->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_TRUE(shown->verticalScrollBar()->isVisible());

        // The line is plain ASCII, so each byte widens to the character of the same code.
        window.setText(id, std::wstring(bytes.begin(), bytes.end()));
        // Typing, deleting and pasting change nothing.
        shown->setFocus();
        QTest::keyClicks(shown, "typed");
        QTest::keyClick(shown, Qt::Key_Backspace);
        QTest::keyClick(shown, Qt::Key_Delete);
        QTest::keyClick(shown, Qt::Key_Return);
        QTest::keyClick(shown, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(shown->bytes(), bytes);
        // The long line wraps at the panel's width: its rows hold it all, and then the empty
        // row after its line break.
        const std::size_t rows = shown->rowCount();
        // At least two rows for the wrapped line and one for the empty line after it.
        ASSERT_GT(rows, 2u);
        std::string joined;
        // The last row is left out here and checked below. Joined without separators, the others
        // must give the line back, so wrapping may not drop the space at which it breaks.
        for (std::size_t row = 0; row + 1 < rows; ++row)
            joined += shown->rowText(row);
        EXPECT_EQ(joined, line);
        EXPECT_EQ(shown->rowText(rows - 1), "");
    }
}

TEST_F(MainWindowTest, PanelIgnoresTypingButSelectsAndCopies) {
    TextPanel* input = panel(ControlId::InputPanel);
    window.setText(ControlId::InputPanel, L"1 2 k1\r\n2 1 k-1\r\n");
    input->setFocus();
    QTest::keyClicks(input, "typed");
    QTest::keyClick(input, Qt::Key_Backspace);
    QTest::keyClick(input, Qt::Key_Return);
    // toPlainText() shows a CR LF as one LF, whereas bytes() gives the text with its line ends
    // unchanged.
    EXPECT_EQ(input->toPlainText(), "1 2 k1\n2 1 k-1\n");

    QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
    // Copying must work although the panel refuses input, so select all and copy are sent as real
    // keys and the result is read from the clipboard.
    QTest::keyClick(input, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "1 2 k1\n2 1 k-1\n");

    // The selection outlives the focus and keeps its colours.
    window.control(ControlId::OpenButton)->setFocus();
    EXPECT_TRUE(input->hasSelection());
    EXPECT_EQ(input->palette().color(QPalette::Inactive, QPalette::Highlight),
              input->palette().color(QPalette::Active, QPalette::Highlight));
}

TEST_F(MainWindowTest, PanelGivesBackExactlyTheTextSet) {
    // The no-break space is a hard case, as Qt's own text documents give it back as an ordinary
    // space. In the expected bytes the literal is split after \xa0, because the escape would
    // otherwise take the letter b as a further hexadecimal digit.
    const std::wstring text = L"a\u00a0b\r\nK = caf\u00e9\r\n\r\nlast\r\n";
    window.setText(ControlId::EquationsPanel, text);
    EXPECT_EQ(window.text(ControlId::EquationsPanel), text);
    // The panel holds each character as the byte of its code; its rows are the text's lines.
    EXPECT_EQ(panel(ControlId::EquationsPanel)->bytes(), "a\xa0"
                                                         "b\r\nK = caf\xe9\r\n\r\nlast\r\n");
    // Four lines, one of them empty, and the empty row after the last line break.
    EXPECT_EQ(panel(ControlId::EquationsPanel)->rowCount(), 5u);
}

TEST_F(MainWindowTest, HasItsTitleClassIconAndFixedOuterSize) {
    EXPECT_EQ(window.windowTitle(), "Lorimel");
    EXPECT_EQ(window.property("windowClass").toString(), "WIN32PROJECT1");
    // The frame counts too: this is the outer size, title bar and borders included.
    EXPECT_EQ(window.frameGeometry().size(), QSize(785, 560));
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "no resizing by dragging";
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_EQ(window.windowIcon().availableSizes().value(0), QSize(32, 32));
}

TEST_F(MainWindowTest, MaximisingKeepsEveryControlInPlace) {
    window.showMaximized();
    // Handles events for 50 ms, since the window system may deliver the new size after the call
    // has returned.
    QTest::qWait(50);
    for (const ExpectedControl& expected : expectedControls)
        EXPECT_EQ(window.control(static_cast<ControlId>(expected.id))->geometry(),
                  expected.geometry);
    window.showNormal();
    QTest::qWait(50);
    EXPECT_EQ(window.frameGeometry().size(), QSize(785, 560));
}

TEST_F(MainWindowTest, PaintsTheOnePixelDividerAtX205) {
    const QImage image = window.centralWidget()->grab().toImage();
    // The rows run from the top edge to the bottom one. No control covers this column: the left
    // group ends at x = 10 + 175 = 185 and the next begins at 220. Both neighbours must not be
    // black, which makes the line exactly one pixel wide.
    for (int y : {0, 5, 250, 290, image.height() - 1}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(image.pixelColor(205, y), QColor(Qt::black));
        EXPECT_NE(image.pixelColor(204, y), QColor(Qt::black));
        EXPECT_NE(image.pixelColor(206, y), QColor(Qt::black));
    }
}

TEST_F(MainWindowTest, MenusCarryTheirCommands) {
    const QList<QAction*> popups = window.menuBar()->actions();
    ASSERT_EQ(popups.size(), 2);
    EXPECT_EQ(popups[0]->text(), "&File");
    EXPECT_EQ(popups[1]->text(), "&Help");
    const QList<QAction*> file = popups[0]->menu()->actions();
    const QList<QAction*> help = popups[1]->menu()->actions();
    ASSERT_EQ(file.size(), 1);
    ASSERT_EQ(help.size(), 1);
    EXPECT_EQ(file[0]->text(), "E&xit");
    // The action's data carries the command number of the menu entry.
    EXPECT_EQ(file[0]->data().toInt(), 105);
    EXPECT_EQ(help[0]->text(), "&About ...");
    EXPECT_EQ(help[0]->data().toInt(), 104);

    // Triggered as a click on the entry would do it. The window itself must be handed over as the
    // owner of the box.
    help[0]->trigger();
    EXPECT_EQ(aboutOwners, std::vector<QWidget*>{&window});
    // Comes last, because Exit closes the window that the checks before it use.
    file[0]->trigger();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MainWindowTest, AltQuestionAndAltSlashOpenAboutOnlyWhileTheWindowHasTheFocus) {
    // `focus` is both the widget that gets the keyboard focus and the one that receives the key,
    // as with a real key press.
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QWidget* focus;
        bool opens;
    };
    const Case cases[] = {
        {"Alt+? on the window", Qt::Key_Question, Qt::AltModifier, &window, true},
        {"Alt+/ on the window", Qt::Key_Slash, Qt::AltModifier, &window, true},
        {"Alt+Shift+? on the window", Qt::Key_Question, Qt::AltModifier | Qt::ShiftModifier,
         &window, true},
        {"/ without Alt", Qt::Key_Slash, Qt::NoModifier, &window, false},
        {"Alt+A", Qt::Key_A, Qt::AltModifier, &window, false},
        {"Alt+? on a button", Qt::Key_Question, Qt::AltModifier,
         window.control(ControlId::OpenButton), false},
        {"Alt+/ on a panel", Qt::Key_Slash, Qt::AltModifier,
         window.control(ControlId::EquationsPanel), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case counts its own calls, so those of the case before are dropped.
        aboutOwners.clear();
        c.focus->setFocus();
        // Without this check, a case that expects no box could pass merely because the focus had
        // not moved.
        ASSERT_EQ(QApplication::focusWidget(), c.focus);
        QTest::keyClick(c.focus, c.key, c.modifiers);
        EXPECT_EQ(aboutOwners.size(), c.opens ? 1u : 0u);
    }
}

TEST_F(MainWindowTest, WindowHasTheFocusAfterActivationAndTabMovesNothing) {
    EXPECT_EQ(QApplication::focusWidget(), &window);
    // The window itself holds the focus at first, and Tab does not hand it on to the buttons or
    // panels as it would in an ordinary Qt window.
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &window);
}

TEST_F(MainWindowTest, OpenRunAndSaveThroughTheButtons) {
    openAndRunCycle();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(shownText(window.control(ControlId::InputFileLabel)),
              "Input File: three_state_cycle");
    EXPECT_EQ(panel(ControlId::LinkMatrixPanel)->toPlainText(), "0 1 2 \n1 0 3 \n2 3 0 \n");
    EXPECT_EQ(shownText(window.control(ControlId::PatternListLabel)), "The Pattern List: 3");
    EXPECT_EQ(panel(ControlId::PatternPanel)->toPlainText(), "1 2 \n1 3 \n2 3 \n");
    const std::wstring script = window.text(ControlId::EquationsPanel);
    EXPECT_TRUE(script.ends_with(L"F(3) = E(3)/D; \r\n"));

    const QString out = dir.filePath("out.txt");
    // Queued after the run, as the script to be saved exists from then on. The file is read back
    // byte by byte below.
    outputPaths.push_back(out);
    click(ControlId::SaveButton);
    EXPECT_TRUE(errors.empty());
    std::string saved = readBytes(out);
    ASSERT_TRUE(saved.ends_with("F(3) = E(3)/D; \r\r\n"));
    // Undoing the text-mode line ends gives the panel's text back.
    std::wstring readBack;
    for (std::size_t i = 0; i < saved.size(); ++i) {
        // Near the end compare() takes just the characters that are left, so it does not read past
        // the end and simply finds no match.
        if (saved.compare(i, 3, "\r\r\n") == 0) {
            readBack += L"\r\n";
            // Together with the loop's own step this passes over all three bytes.
            i += 2;
        } else {
            // The detour through unsigned char keeps bytes from 80 upwards positive: E9 becomes
            // U+00E9 and not a negative value.
            readBack += static_cast<wchar_t>(static_cast<unsigned char>(saved[i]));
        }
    }
    EXPECT_EQ(readBack, script);
}

TEST_F(MainWindowTest, ErrorsOfTheButtonsGoToTheErrorBox) {
    // Nothing has been opened yet, so the run has no model. The three commands then fail one after
    // the other, and the order of the messages shows which came from which.
    click(ControlId::RunButton);
    outputPaths.push_back(dir.filePath("no/such/folder/out.txt"));
    click(ControlId::SaveButton);
    const QString notAFile = dir.filePath("bad.txt");
    std::ofstream(QFile::encodeName(notAFile).toStdString()) << "1 2 a\n2 1 b\nx 3 c\n";
    inputPaths.push_back(notAFile);
    click(ControlId::OpenButton);
    EXPECT_EQ(errors, (std::vector<QString>{"No File Selected", "Invalid Output File",
                                            "Invalid Input File"}));
    EXPECT_EQ(shownText(window.control(ControlId::InputFileLabel)), "Input File: bad");
}

TEST_F(MainWindowTest, RendersTheScreenshotAfterOpenAndRun) {
    openAndRunCycle();
    const QImage image = window.grab().toImage();
    // On a screen with a device pixel ratio of 2 the image has twice the window's width and
    // height.
    EXPECT_EQ(image.size(), window.size() * window.devicePixelRatio());
    // The folder is fixed when the tests are compiled: the macro is a string literal that the
    // compiler joins to the rest. A new run overwrites the picture.
    const QString folder = QStringLiteral(LORIMEL_PROGRAM_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(image.save(folder + "/main-window.png"));
}

// The real boxes, driven by a timer so that nothing waits on a person.
class SystemDialogsTest : public testing::Test {};

TEST_F(SystemDialogsTest, ErrorBoxIsAnOwnerlessInformationBoxWithOk) {
    bool seen = false;
    // Set up before showError, which returns only after the box has closed. ASSERT_NE would leave
    // just this function and not the test, so `seen` records that the right kind of box was found.
    whenModalShown([&seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        seen = true;
        EXPECT_EQ(box->windowTitle(), "Error");
        EXPECT_EQ(box->text(), "No File Selected");
        EXPECT_EQ(box->icon(), QMessageBox::Information);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        EXPECT_EQ(box->parentWidget(), nullptr);
        // Closes the box as a user would, which lets showError return.
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    systemDialogs().showError("No File Selected");
    EXPECT_TRUE(seen);
}

TEST_F(SystemDialogsTest, SaveDialogAddsTheTxtSuffix) {
    QTemporaryDir dir;
    whenModalShown([&dir](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->parentWidget(), nullptr);
        EXPECT_TRUE(dialog->nameFilters().value(0).contains("*"));
        dialog->setDirectory(dir.path());
        // This is the object name of the name field in Qt's own file dialog, so the test depends
        // on that dialog being shown instead of one of the platform.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        // Typed without a suffix, so the .txt of the returned path must come from the dialog.
        QTest::keyClicks(name, "out");
        QTest::keyClick(name, Qt::Key_Return);
    });
    const std::optional<QString> path = systemDialogs().chooseOutputPath();
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, QDir(dir.path()).filePath("out.txt"));
}

TEST_F(SystemDialogsTest, CancelledOpenDialogGivesNoPath) {
    // Rejecting the dialog is what its Cancel button does; the result must then be an empty
    // optional and not an empty path.
    whenModalShown([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_FALSE(systemDialogs().chooseInputPath().has_value());
}

TEST(AboutBoxTest, ShowsNameVersionMakersAndADefaultOk) {
    AboutBox box(nullptr);
    EXPECT_EQ(box.windowTitle(), "About Lorimel");
    EXPECT_EQ(box.findChild<QLabel*>("versionLine")->text(), "Lorimel, Version 1.1");
    EXPECT_TRUE(box.findChild<QLabel*>("makerLine")->text().contains("Lorimel developers"));
    EXPECT_TRUE(box.findChild<QLabel*>("yearLine")->text().contains("2026"));
    auto* ok = box.findChild<QPushButton*>("okButton");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_EQ(ok->property("controlId").toInt(), 1);
    EXPECT_TRUE(ok->isDefault());
    // 220 x 72 dialog units in the box's own font; every control inside.
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    // The mean width of the 52 letters, rounded to the nearest pixel by adding half of 52 before
    // the division.
    const QFontMetrics metrics(box.font());
    const int averageWidth =
        (metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") + 26) /
        52;
    // A horizontal unit is a quarter of the mean letter width and a vertical one an eighth of the
    // font's height. Adding 2 and 4 rounds to the nearest pixel: with a width of 6, 220 units give
    // 1322 / 4 = 330.
    EXPECT_EQ(box.width(), (220 * averageWidth + 2) / 4);
    EXPECT_EQ(box.height(), (72 * metrics.height() + 4) / 8);
    for (QWidget* child : box.findChildren<QWidget*>())
        EXPECT_TRUE(box.rect().contains(child->geometry())) << child->objectName().toStdString();
}

TEST(DialogUnitsTest, ConvertsWithTheFontsBaseUnits) {
    struct Case {
        resources::DialogRect units;
        DialogBaseUnits base;
        resources::DialogRect pixels;
    };
    // Each of the four numbers is rounded by itself, halves upwards. With the base 6 x 13, left
    // 163 gives 163 * 6 / 4 = 244.5, so 245, and top 51 gives 51 * 13 / 8 = 82.875, so 83.
    const Case cases[] = {
        {{0, 0, 220, 72}, {6, 13}, {0, 0, 330, 117}},
        {{163, 51, 50, 14}, {6, 13}, {245, 83, 75, 23}},
        {{42, 14, 114, 8}, {7, 16}, {74, 28, 200, 16}},
        {{1, 1, 1, 1}, {5, 12}, {1, 2, 1, 2}},
    };
    for (const Case& c : cases) {
        const resources::DialogRect got = dialogRectToPixels(c.units, c.base);
        EXPECT_EQ(got.left, c.pixels.left);
        EXPECT_EQ(got.top, c.pixels.top);
        EXPECT_EQ(got.width, c.pixels.width);
        EXPECT_EQ(got.height, c.pixels.height);
    }
    // The two sides of a rounding step: 337 + 26 = 363 is just below 7 * 52 = 364 and gives 6,
    // while 338 + 26 reaches 364 and gives 7.
    EXPECT_EQ(dialogBaseUnits(52 * 6 + 25, 13).width, 6);
    EXPECT_EQ(dialogBaseUnits(52 * 6 + 26, 13).width, 7);
}

TEST(AboutBoxTest, OkEscAndTheCloseBoxEndIt) {
    struct Case {
        const char* what;
        std::function<void(QDialog*)> end;
        int result;
    };
    // OK ends the box with 1. Esc and the close box both give 2, not the 0 with which a plain
    // QDialog reports a rejection.
    const Case cases[] = {
        {"OK",
         [](QDialog* box) {
             QTest::mouseClick(box->findChild<QPushButton*>("okButton"), Qt::LeftButton);
         },
         1},
        {"Esc", [](QDialog* box) { QTest::keyClick(box, Qt::Key_Escape); }, 2},
        {"close box", [](QDialog* box) { box->close(); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AboutBox box(nullptr);
        // Has to come before exec(), which blocks until the box ends. The timer works inside
        // exec()'s own event loop.
        whenModalShown([&c](QWidget* modal) { c.end(qobject_cast<QDialog*>(modal)); });
        EXPECT_EQ(box.exec(), c.result);
    }
}

TEST(AboutBoxTest, OpensOverTheWindowFromTheAcceleratorAndLeavesItUsable) {
    Workspace workspace;
    WindowDialogs dialogs = systemDialogs();
    // The real dialogs are used except this one: an unexpected error box would stop the test,
    // whereas a recorded failure lets it go on.
    dialogs.showError = [](const QString&) { ADD_FAILURE() << "no error expected"; };
    MainWindow window(workspace, dialogs);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    bool shown = false;
    // May refer to local variables, because the key press below returns only after the box has
    // closed.
    whenModalShown([&](QWidget* modal) {
        shown = qobject_cast<AboutBox*>(modal) != nullptr;
        EXPECT_EQ(modal->parentWidget(), &window);
        EXPECT_TRUE(modal->isModal());
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    QTest::keyClick(&window, Qt::Key_Question, Qt::AltModifier);
    EXPECT_TRUE(shown);
    // A modal box blocks input to its owner while it is open; afterwards the window must accept
    // input again and no modal widget may be left.
    EXPECT_TRUE(window.isEnabled());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace lorimel
