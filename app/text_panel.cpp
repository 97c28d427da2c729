/*
 * Shows a text of one-byte characters that can be selected and copied but not edited. Positions
 * are byte offsets into bytes_, and layout_ turns them into rows and back, with widths in 1/64 of
 * a pixel from metrics_. The selection lies between anchor_ and position_, the latter being the
 * cursor; goalX_ is the x that vertical moves aim for, or -1 for none. A new text, font or width
 * needs layOut() before rows are used again. Key and mouse events end in select() or moveCursor(),
 * which scroll to the cursor and ask for a repaint.
 */
#include "text_panel.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>

namespace lorimel {

namespace {

// The room between the border and the text, as an edit control leaves it.
constexpr int margin = 4;

// Control characters take no room and are not drawn (a tab advances to its stop).
bool isControl(unsigned char c) {
    // 0x7F is the delete character and 0x80 to 0x9F are the second control range of Latin-1; 0xA0,
    // the no-break space, already counts as drawn.
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// Punctuation belongs to a word, so a double click takes "k1*[A]" whole.
bool isWordByte(unsigned char c) {
    return c != ' ' && !isControl(c);
}

// The bytes with each "\r\n" as one line feed.
std::string plainBytes(std::string_view bytes) {
    std::string plain;
    plain.reserve(bytes.size());
    for (;;) {
        const std::size_t pair = bytes.find("\r\n");
        if (pair == std::string_view::npos) {
            plain.append(bytes);
            return plain;
        }
        // Only the pair is changed: a CR or LF that stands alone is copied as it is.
        plain.append(bytes.substr(0, pair)).push_back('\n');
        bytes.remove_prefix(pair + 2);
    }
}

QString latin1(std::string_view bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

TextPanel::TextPanel(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // The scroll bar counts rows, not pixels.
    verticalScrollBar()->setSingleStep(1);
    // Must come before layOut(), which uses the advances filled in here.
    measure();
    layOut();
}

void TextPanel::setBytes(std::string bytes) {
    bytes_ = std::move(bytes);
    // The old offsets could lie beyond the end of the new text.
    anchor_ = position_ = 0;
    goalX_ = -1;
    layOut();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

QString TextPanel::toPlainText() const {
    return latin1(plainBytes(bytes_));
}

// The anchor can lie on either side of the cursor, so the two are ordered first. The view points
// into bytes_ and must not be kept across setBytes().
std::string_view TextPanel::selectedBytes() const {
    const auto [from, to] = std::minmax(anchor_, position_);
    return std::string_view(bytes_).substr(from, to - from);
}

// Offsets beyond the text are pulled back to its end, a valid place for the cursor.
void TextPanel::select(std::size_t anchor, std::size_t position) {
    anchor_ = std::min(anchor, bytes_.size());
    position_ = std::min(position, bytes_.size());
    goalX_ = -1;
    showCursor();
    viewport()->update();
}

void TextPanel::selectAll() {
    select(0, bytes_.size());
}

void TextPanel::copy() const {
    // Without a selection the clipboard keeps what it has.
    if (hasSelection())
        QApplication::clipboard()->setText(latin1(plainBytes(selectedBytes())));
}

std::string_view TextPanel::rowText(std::size_t row) const {
    const std::size_t start = layout_.rowStart(row);
    return std::string_view(bytes_).substr(start, layout_.shownEnd(start) - start);
}

std::size_t TextPanel::firstShownRow() const {
    return static_cast<std::size_t>(std::max(verticalScrollBar()->value(), 0));
}

int TextPanel::lineHeight() const {
    return std::max(QFontMetrics(font()).lineSpacing(), 1);
}

int TextPanel::rowsShown() const {
    // Counts whole rows: a height of 100 with lines of 15 gives (100 - 8) / 15 = 6. At least 1, so
    // that a page move still moves in a very low panel.
    return std::max((viewport()->height() - 2 * margin) / lineHeight(), 1);
}

// The advances of the panel's font, without kerning, so that a row is as wide as its
// characters.
void TextPanel::measure() {
    QFont shown = font();
    shown.setKerning(false);
    const QFontMetricsF metrics(shown);
    for (int c = 0; c < 256; ++c) {
        const auto code = static_cast<unsigned char>(c);
        // Rounded to the nearest unit: 7.3 pixels are 467.2 units and become 467.
        metrics_.advance[code] =
            isControl(code)
                ? 0
                : static_cast<std::int32_t>(metrics.horizontalAdvance(QChar(c)) * 64 + 0.5);
    }
}

void TextPanel::layOut() {
    // A viewport 408 pixels wide gives (408 - 8) * 64 = 25600 units. The width is held at one
    // pixel or more, however narrow the panel.
    metrics_.width = std::max(viewport()->width() - 2 * margin, 1) * 64;
    layout_.layOut(bytes_, metrics_);
    updateScrollBar();
}

void TextPanel::updateScrollBar() {
    const std::size_t rows = layout_.rowCount();
    const auto shown = static_cast<std::size_t>(rowsShown());
    // The lowest position still fills the panel: 100 rows with 30 shown give 70. A text that fits
    // gives 0, where the plain difference would wrap around.
    const std::size_t last = rows > shown ? rows - shown : 0;
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, static_cast<int>(std::min<std::size_t>(last, INT_MAX)));
    bar->setPageStep(rowsShown());
}

void TextPanel::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The division into rows depends on the width, not the height, so a change of height alone
    // needs just a new scroll range and spares a long text the work.
    if (std::max(viewport()->width() - 2 * margin, 1) * 64 != metrics_.width)
        layOut();
    else
        updateScrollBar();
}

void TextPanel::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        measure();
        layOut();
    }
}

void TextPanel::scrollContentsBy(int, int) {
    // paintEvent starts from the row in the scroll bar, so a repaint is all that scrolling needs.
    viewport()->update();
}

// The cursor shows only while the panel has the focus; the selection stays either way.
void TextPanel::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TextPanel::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// Each advance is asked for at the x reached so far, because that of a tab depends on where the
// tab begins. The work grows with the distance from the start of the row.
std::int64_t TextPanel::xOf(std::size_t offset) const {
    const std::size_t start = layout_.rowStart(layout_.rowOf(offset));
    std::int64_t x = 0;
    for (std::size_t i = start; i < offset; ++i)
        x += layout_.advanceAt(i, x);
    return x;
}

std::size_t TextPanel::offsetInRow(std::size_t row, std::int64_t x) const {
    const std::size_t start = layout_.rowStart(row);
    const std::size_t end = layout_.shownEnd(start);
    std::int64_t at = 0;
    for (std::size_t i = start; i < end; ++i) {
        const std::int32_t w = layout_.advanceAt(i, at);
        // The nearer edge of a character wins: for one 640 units wide at the start of a row, x =
        // 300 gives the offset before it and x = 330 the one after it.
        if (at + w / 2 > x)
            return i;
        at += w;
    }
    return end;
}

std::size_t TextPanel::offsetAt(QPoint point) const {
    const auto first = static_cast<std::int64_t>(firstShownRow());
    const int y = point.y() - margin;
    // Integer division rounds towards zero, which would count a point just above the first shown
    // row as inside it. The negative case rounds down instead: with lines of 15, y = -1 is one row
    // up and y = -16 is two.
    const std::int64_t row = first + (y < 0 ? -1 - (-y - 1) / lineHeight() : y / lineHeight());
    const auto last = static_cast<std::int64_t>(layout_.rowCount()) - 1;
    // Points above or below the text take its first or last row. This needs a layout of at least
    // one row, even for an empty text, or the upper bound would be -1.
    return offsetInRow(static_cast<std::size_t>(std::clamp<std::int64_t>(row, 0, last)),
                       std::int64_t{point.x() - margin} * 64);
}

void TextPanel::showCursor() {
    const std::size_t row = layout_.rowOf(position_);
    const std::size_t first = firstShownRow();
    const auto shown = static_cast<std::size_t>(rowsShown());
    QScrollBar* bar = verticalScrollBar();
    // Scrolls no further than needed. With 10 rows shown from row 0, a cursor in row 12 sets the
    // bar to 12 - 10 + 1 = 3, which makes it the bottom row.
    if (row < first)
        bar->setValue(static_cast<int>(std::min<std::size_t>(row, INT_MAX)));
    else if (row >= first + shown)
        bar->setValue(static_cast<int>(std::min<std::size_t>(row - shown + 1, INT_MAX)));
}

// Without `extend` the anchor goes along and the selection is emptied; with it the selection runs
// from the old anchor. goalX_ is left to the callers, since a series of vertical moves must keep
// it.
void TextPanel::moveCursor(std::size_t position, bool extend) {
    position_ = std::min(position, bytes_.size());
    if (!extend)
        anchor_ = position_;
    showCursor();
    viewport()->update();
}

void TextPanel::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::SelectAll) {
        selectAll();
        return;
    }
    if (event == QKeySequence::Copy) {
        copy();
        return;
    }
    enum Move { None, Char, Line, Page, LineStart, LineEnd, TextStart, TextEnd };
    struct Binding {
        QKeySequence::StandardKey move;
        QKeySequence::StandardKey select;
        Move kind;
        int direction;
    };
    // Each row pairs the key that moves with the one that selects over the same distance, so a
    // single search finds both the move and whether to extend.
    static constexpr Binding bindings[] = {
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, Char, 1},
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, Char, -1},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, Line, 1},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, Line, -1},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, Page, 1},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, Page, -1},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, LineStart, -1},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, LineEnd, 1},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, TextStart, -1},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, TextEnd, 1},
    };
    Move kind = None;
    int direction = 0;
    bool extend = false;
    for (const Binding& binding : bindings) {
        if (event == binding.move || event == binding.select) {
            kind = binding.kind;
            direction = binding.direction;
            extend = event == binding.select;
            break;
        }
    }
    if (kind == None) {
        // Typing changes nothing; the key goes on to the window.
        event->ignore();
        return;
    }
    const std::string_view text = bytes_;
    const std::size_t row = layout_.rowOf(position_);
    std::size_t target = position_;
    // A move along the text ends a series of vertical ones; the next series takes its goal from
    // the new place.
    if (kind != Line && kind != Page)
        goalX_ = -1;
    switch (kind) {
    case Char:
        // A "\r\n" is passed as one character in both directions, so that these moves do not stop
        // between its bytes.
        if (direction > 0 && target < text.size())
            target += text.compare(target, 2, "\r\n") == 0 ? 2u : 1u;
        else if (direction < 0 && target > 0)
            target -= target >= 2 && text.compare(target - 2, 2, "\r\n") == 0 ? 2u : 1u;
        break;
    case Line:
    case Page: {
        // Taken once for a whole series, so that the cursor returns to its column after passing
        // through a shorter row.
        if (goalX_ < 0)
            goalX_ = xOf(position_);
        const auto step = kind == Line ? std::size_t{1} : static_cast<std::size_t>(rowsShown());
        const std::size_t last = layout_.rowCount() - 1;
        // Held within the rows without going below zero: a page of 10 up from row 3 gives 3 -
        // min(3, 10) = 0.
        const std::size_t to =
            direction > 0 ? std::min(row + step, last) : row - std::min(row, step);
        // The view turns a page along with the cursor, which so keeps its height in the panel;
        // moveCursor would scroll only far enough to show it.
        if (kind == Page) {
            QScrollBar* bar = verticalScrollBar();
            bar->setValue(direction > 0 ? bar->value() + bar->pageStep()
                                        : bar->value() - bar->pageStep());
        }
        target = offsetInRow(to, goalX_);
        break;
    }
    case LineStart:
        target = layout_.rowStart(row);
        break;
    case LineEnd:
        target = layout_.rowEnd(row);
        break;
    case TextStart:
        target = 0;
        break;
    case TextEnd:
        target = text.size();
        break;
    case None:
        break;
    }
    moveCursor(target, extend);
}

void TextPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    goalX_ = -1;
    moveCursor(offsetAt(event->position().toPoint()),
               event->modifiers().testFlag(Qt::ShiftModifier));
}

void TextPanel::mouseMoveEvent(QMouseEvent* event) {
    // A drag extends the selection from the anchor that the press left.
    if (event->buttons().testFlag(Qt::LeftButton))
        moveCursor(offsetAt(event->position().toPoint()), true);
}

void TextPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const std::size_t at = offsetAt(event->position().toPoint());
    std::size_t from = at;
    std::size_t to = at;
    // Both loops stop at once when the place has no word byte on either side, and the selection is
    // then empty.
    while (from > 0 && isWordByte(static_cast<unsigned char>(bytes_[from - 1])))
        --from;
    while (to < bytes_.size() && isWordByte(static_cast<unsigned char>(bytes_[to])))
        ++to;
    select(from, to);
}

QMenu* TextPanel::makeContextMenu() {
    auto* menu = new QMenu(this);
    // popup() returns while the menu is still open, so the menu has to delete itself. Each request
    // makes a new one, and the pointer must not be used after it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copyAction = menu->addAction(tr("&Copy"), this, &TextPanel::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(hasSelection());
    QAction* selectAllAction = menu->addAction(tr("Select All"), this, &TextPanel::selectAll);
    selectAllAction->setShortcut(QKeySequence::SelectAll);
    selectAllAction->setEnabled(!bytes_.empty());
    return menu;
}

void TextPanel::contextMenuEvent(QContextMenuEvent* event) {
    makeContextMenu()->popup(event->globalPos());
}

// Draws each visible row as runs of bytes that are all selected or all not, so that a run takes
// one drawText and at most one fill. A run ends at a control byte and where the selection starts
// or stops.
void TextPanel::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    QFont shown = font();
    // As in measure(): with kerning the glyphs would drift away from the advances that place the
    // highlight and the cursor.
    shown.setKerning(false);
    painter.setFont(shown);
    const QPalette& colours = palette();
    const QColor textColour = colours.color(QPalette::Text);
    const QColor selectedColour = colours.color(QPalette::HighlightedText);
    const QColor highlight = colours.color(QPalette::Highlight);
    const int height = lineHeight();
    const int ascent = QFontMetrics(shown).ascent();
    const std::size_t selectedFrom = std::min(anchor_, position_);
    const std::size_t selectedTo = std::max(anchor_, position_);
    auto selected = [&](std::size_t i) { return i >= selectedFrom && i < selectedTo; };
    const std::string_view text = bytes_;

    std::size_t start = layout_.rowStart(firstShownRow());
    for (int top = margin; top < viewport()->height() && start != PanelLayout::npos;
         top += height) {
        const std::size_t end = layout_.shownEnd(start);
        std::int64_t x = 0;
        std::size_t runStart = start;
        std::int64_t runX = 0;
        bool runSelected = selected(start);
        // Draws the bytes from runStart up to `to`, which end at x.
        auto flush = [&](std::size_t to) {
            // Nothing is pending between two control bytes in a row, or after one that ends the
            // row.
            if (to <= runStart)
                return;
            const double left = margin + static_cast<double>(runX) / 64;
            if (runSelected)
                painter.fillRect(QRectF(left, top, static_cast<double>(x - runX) / 64, height),
                                 highlight);
            painter.setPen(runSelected ? selectedColour : textColour);
            painter.drawText(QPointF(left, top + ascent),
                             latin1(text.substr(runStart, to - runStart)));
        };
        for (std::size_t i = start; i < end; ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            const bool isSelected = selected(i);
            if (isControl(c) || isSelected != runSelected) {
                // Must come before the run variables change, because flush reads them and x by
                // reference.
                flush(i);
                runStart = i;
                runX = x;
                runSelected = isSelected;
            }
            const std::int32_t w = layout_.advanceAt(i, x);
            if (isControl(c)) {
                // A selected tab has no glyph but does have a width, which is highlighted here.
                if (isSelected && w > 0)
                    painter.fillRect(QRectF(margin + static_cast<double>(x) / 64, top,
                                            static_cast<double>(w) / 64, height),
                                     highlight);
                x += w;
                runStart = i + 1;
                runX = x;
                // i + 1 may be the end of the text, which is fine as selected() compares offsets
                // and reads no byte.
                runSelected = selected(i + 1);
                continue;
            }
            x += w;
        }
        flush(end);
        // Where the next row starts at the very offset at which this one ends, the cursor there
        // belongs to the next row; without this test it would be drawn in both.
        if (hasFocus() && position_ >= start &&
            (position_ < end || (position_ == end && layout_.nextRow(start) != position_))) {
            // After the loop x is the width of the whole row, so xOf has to add up advances only
            // for a cursor inside it.
            const std::int64_t caret = position_ == end ? x : xOf(position_);
            painter.fillRect(QRect(margin + static_cast<int>(caret / 64), top, 1, height),
                             textColour);
        }
        start = layout_.nextRow(start);
    }
}

} // namespace lorimel
