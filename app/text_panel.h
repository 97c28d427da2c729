#pragma once

#include "panel_layout.h"

#include <QAbstractScrollArea>

#include <cstddef>
#include <string>
#include <string_view>

class QKeyEvent;
class QMenu;

namespace lorimel {

// A read-only panel that holds its text once, as its bytes (each byte the character of its
// code), and lays out only the rows on screen. Long lines wrap at the panel's width; the
// vertical scroll bar is always there. The user can select (mouse, Shift with the movement
// keys, Ctrl+A, the context menu) and copy, and scroll by keyboard and wheel; typing changes
// nothing. The selection stays shown when the panel loses the focus.
class TextPanel : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit TextPanel(QWidget* parent = nullptr);

    // Replaces the whole text; the panel shows it from its first row, with nothing selected.
    void setBytes(std::string bytes);
    const std::string& bytes() const { return bytes_; }
    // The text with each line break as one line feed, as a clipboard takes it.
    QString toPlainText() const;

    bool hasSelection() const { return anchor_ != position_; }
    // The selected bytes, from the earlier end to the later.
    std::string_view selectedBytes() const;
    // Selects from `anchor` to `position` (offsets into the bytes) and shows `position`.
    void select(std::size_t anchor, std::size_t position);
    void selectAll();
    // Puts the selection on the clipboard, each line break as one line feed.
    void copy() const;

    std::size_t rowCount() const { return layout_.rowCount(); }
    // The bytes a row shows, without its line break.
    std::string_view rowText(std::size_t row) const;
    // The row shown at the top.
    std::size_t firstShownRow() const;
    // The rows that fit in the panel.
    int rowsShown() const;
    // The cursor: the moving end of the selection.
    std::size_t cursorPosition() const { return position_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void measure();
    void layOut();
    void updateScrollBar();
    void moveCursor(std::size_t position, bool extend);
    void showCursor();
    std::size_t offsetAt(QPoint point) const;
    std::size_t offsetInRow(std::size_t row, std::int64_t x) const;
    std::int64_t xOf(std::size_t offset) const;
    int lineHeight() const;
    QMenu* makeContextMenu();

    std::string bytes_;
    PanelLayout layout_;
    PanelMetrics metrics_;
    std::size_t anchor_ = 0;
    std::size_t position_ = 0;
    // Where Up and Down keep the cursor, in 1/64 pixel, while they move it row by row.
    std::int64_t goalX_ = -1;
};

} // namespace lorimel
