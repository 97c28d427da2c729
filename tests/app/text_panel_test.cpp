/*
 * Sends synthetic mouse, key, wheel and context-menu events to a shown TextPanel and reads back
 * its rows, selection, scroll position and clipboard text. Text goes in through setBytes() with
 * "\r\n" line ends and comes back unchanged from bytes() and selectedBytes(), while the clipboard
 * and toPlainText() carry "\n" alone. Wrapping and mouse positions are worked out from the panel's
 * own font, so the tests do not depend on one particular font. The last test places the panel in
 * the main window to check how it treats focus.
 */
#include "app/main_window.h"
#include "app/text_panel.h"
#include "session/workspace.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <string>

namespace lorimel {
namespace {

// A panel of the Equations panel's size, shown.
class TextPanelTest : public testing::Test {
protected:
    void SetUp() override {
        panel.setFrameStyle(QFrame::Box | QFrame::Plain);
        // Always on, so the width left for text is the same for short and long texts.
        panel.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        panel.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        panel.setGeometry(0, 0, 545, 200);
        panel.show();
        // Rows and mouse positions depend on the final layout, so no test starts before the window
        // is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }

    // `lines` lines "line 0", "line 1", ..., each ending with "\r\n".
    static std::string numberedLines(int lines) {
        // The text ends with a line break, which the panel shows as one more, empty row: 1000
        // lines give 1001 rows.
        std::string text;
        for (int line = 0; line < lines; ++line)
            text.append("line ").append(std::to_string(line)).append("\r\n");
        return text;
    }

    // Just after `before` in the row shown at the top: where the next character starts.
    QPoint inFirstRow(const char* before) const {
        const QFontMetrics metrics(panel.font());
        // The text starts 4 pixels in from the edge, and half a line spacing down hits the middle
        // of the row. The extra pixel falls just inside the next character, so the caret lands
        // before it; an empty `before` gives x = 5.
        return {4 + metrics.horizontalAdvance(QString::fromLatin1(before)) + 1,
                4 + metrics.lineSpacing() / 2};
    }

    TextPanel panel;
};

TEST_F(TextPanelTest, WrapsALongLineWithinItsWidthAndShowsTheTextFromTheTop) {
    std::string words;
    for (int word = 0; word < 200; ++word)
        words.append("k").append(std::to_string(word)).append("*k2 + ");
    std::string text = words + "\r\nnext\r\n";
    panel.setBytes(text);
    const QFontMetrics metrics(panel.font());
    const std::size_t rows = panel.rowCount();
    // Makes sure the line really wrapped, so that the loop below has rows to check.
    ASSERT_GT(rows, 10u);
    EXPECT_EQ(panel.firstShownRow(), 0u);
    EXPECT_EQ(panel.bytes(), text);
    // The rows of the long line hold it all, each cut after a space and no wider than the
    // panel without the spaces that hang at its end.
    std::string joined;
    // Leaves out the last two rows, "next" and the empty one after the final line break. Adding to
    // `row` instead of subtracting from `rows` keeps the unsigned arithmetic from wrapping round.
    for (std::size_t row = 0; row + 2 < rows; ++row) {
        SCOPED_TRACE(row);
        const std::string_view shown = panel.rowText(row);
        joined += shown;
        EXPECT_TRUE(shown.ends_with(' '));
        // For a row of spaces alone, find_last_not_of() gives npos, and npos + 1 is 0, so the
        // drawn part is empty.
        const std::string_view drawn = shown.substr(0, shown.find_last_not_of(' ') + 1);
        // The 8 is the 4-pixel inset on both sides, and the 1 allows a pixel of slack in the
        // measured width.
        EXPECT_LE(metrics.horizontalAdvance(
                      QString::fromLatin1(drawn.data(), static_cast<qsizetype>(drawn.size()))),
                  panel.viewport()->width() - 8 + 1);
    }
    EXPECT_EQ(joined, words);
    EXPECT_EQ(panel.rowText(rows - 2), "next");
    EXPECT_EQ(panel.rowText(rows - 1), "");
    // A wider panel needs fewer rows for the same text.
    panel.setGeometry(0, 0, 1000, 200);
    // Lets pending resize work finish before the rows are counted again.
    QApplication::processEvents();
    EXPECT_LT(panel.rowCount(), rows);
}

TEST_F(TextPanelTest, SelectsByMouseKeyboardAndAllAndCopiesWithLineFeeds) {
    panel.setBytes("k1 = K(1)\r\nk2 = K(2)\r\n");
    QTest::mouseClick(panel.viewport(), Qt::LeftButton, {}, inFirstRow(""));
    QTest::mousePress(panel.viewport(), Qt::LeftButton, {}, inFirstRow(""));
    // The drag ends just before the space, so exactly "k1" is selected.
    QTest::mouseMove(panel.viewport(), inFirstRow("k1"));
    QTest::mouseRelease(panel.viewport(), Qt::LeftButton, {}, inFirstRow("k1"));
    EXPECT_EQ(panel.selectedBytes(), "k1");

    panel.setFocus();
    QTest::keyClick(&panel, Qt::Key_Home);
    // Goes from the start of the first row to the start of the second, so the selection takes in
    // the line break.
    QTest::keyClick(&panel, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(panel.selectedBytes(), "k1 = K(1)\r\n");
    QTest::keyClick(&panel, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "k1 = K(1)\n");

    QTest::keyClick(&panel, Qt::Key_A, Qt::ControlModifier);
    // Calls copy() directly, where the step above went through the Ctrl+C shortcut.
    panel.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), "k1 = K(1)\nk2 = K(2)\n");
    EXPECT_EQ(panel.toPlainText(), "k1 = K(1)\nk2 = K(2)\n");

    // A double click takes a word; a new text drops the selection.
    QTest::mouseDClick(panel.viewport(), Qt::LeftButton, {}, inFirstRow("k1 = K"));
    // Words end at spaces, not at brackets: a double click between "K" and "(" takes the whole of
    // "K(1)".
    EXPECT_EQ(panel.selectedBytes(), "K(1)");
    panel.setBytes("other\r\n");
    // The old selection's positions would mean nothing in the new text.
    EXPECT_FALSE(panel.hasSelection());
}

TEST_F(TextPanelTest, ContextMenuCopiesAndSelectsAll) {
    panel.setBytes("a b\r\n");
    QMenu* shown = nullptr;
    // Finds the menu among the panel's children, since the event hands nothing back. It is polled
    // until the menu is visible and leaves the pointer in `shown`.
    auto findMenu = [&] {
        shown = panel.findChild<QMenu*>();
        return shown != nullptr && shown->isVisible();
    };
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(10, 10),
                              panel.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(panel.viewport(), &request);
    ASSERT_TRUE(QTest::qWaitFor(findMenu, 2000));
    const QList<QAction*> actions = shown->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), "&Copy");
    EXPECT_FALSE(actions[0]->isEnabled()) << "nothing is selected yet";
    EXPECT_EQ(actions[1]->text(), "Select All");
    actions[1]->trigger();
    // An open popup would keep taking mouse and keyboard input.
    shown->close();
    EXPECT_EQ(panel.selectedBytes(), "a b\r\n");
}

TEST_F(TextPanelTest, ScrollsByKeyboardAndWheelWithTheScrollBarAlwaysThere) {
    const std::string text = numberedLines(1000);
    panel.setBytes(text);
    QScrollBar* bar = panel.verticalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(panel.rowCount(), 1001u);
    // The bar counts in rows, and its maximum puts the last row at the bottom of the panel.
    EXPECT_EQ(bar->maximum(), 1001 - panel.rowsShown());
    panel.setFocus();

    QTest::keyClick(&panel, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), bar->maximum());
    // The cursor position counts bytes, with both bytes of each "\r\n" included.
    EXPECT_EQ(panel.cursorPosition(), text.size());
    QTest::keyClick(&panel, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(panel.cursorPosition(), 0u);

    QTest::keyClick(&panel, Qt::Key_PageDown);
    EXPECT_EQ(bar->value(), panel.rowsShown());
    QTest::keyClick(&panel, Qt::Key_PageUp);
    EXPECT_EQ(bar->value(), 0);
    // Down past the last row shown scrolls by one row.
    for (int row = 0; row < panel.rowsShown(); ++row)
        QTest::keyClick(&panel, Qt::Key_Down);
    // The caret starts in row 0. If 10 rows are shown, ten presses take it to row 10, one past the
    // last visible row 9, so the panel scrolls by exactly one.
    EXPECT_EQ(bar->value(), 1);

    const QPoint middle = panel.viewport()->rect().center();
    // An angle of -120 is one notch of an ordinary wheel turned towards the user, which scrolls
    // down.
    QWheelEvent wheel(middle, panel.viewport()->mapToGlobal(middle), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(panel.viewport(), &wheel);
    // How many rows a notch moves depends on the system's settings, so only the direction is
    // checked.
    EXPECT_GT(bar->value(), 1);
}

TEST_F(TextPanelTest, TypingChangesNothingAndTheKeyGoesOn) {
    panel.setBytes("abc\r\n");
    panel.setFocus();
    QTest::keyClicks(&panel, "typed");
    QTest::keyClick(&panel, Qt::Key_Backspace);
    QTest::keyClick(&panel, Qt::Key_Delete);
    QTest::keyClick(&panel, Qt::Key_Return);
    QTest::keyClick(&panel, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(panel.bytes(), "abc\r\n");
    // Built by hand, because keyClick() gives no access to the event's accepted flag. An event
    // left unaccepted is one Qt may pass on to a parent widget.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(&panel, &typed);
    EXPECT_FALSE(typed.isAccepted());
}

TEST(PanelInWindowTest, TabInAPanelMovesNothingAndItsSelectionOutlivesTheFocus) {
    Workspace workspace;
    MainWindow window(workspace, WindowDialogs{});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* equations = qobject_cast<TextPanel*>(window.control(ControlId::EquationsPanel));
    ASSERT_NE(equations, nullptr);
    window.setText(ControlId::EquationsPanel, L"E(1) = a;\r\n");
    equations->setFocus();
    QTest::keyClick(equations, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(equations, Qt::Key_Tab);
    // Tab neither moves the focus on nor, as the last check shows, puts a tab into the text.
    EXPECT_EQ(QApplication::focusWidget(), equations);
    // Takes the focus away with the selection still in place, which must survive it.
    window.control(ControlId::InputPanel)->setFocus();
    EXPECT_EQ(equations->selectedBytes(), "E(1) = a;\r\n");
    EXPECT_EQ(window.text(ControlId::EquationsPanel), L"E(1) = a;\r\n");
}

} // namespace
} // namespace lorimel
