#include "viewer/ResultView.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <climits>

namespace {
constexpr int TabWidth = 8;
constexpr int Padding = 4; // pixels around the line numbers and before the text

// A line as it is painted: tabs out to the next tab stop, control characters as their
// visible pictures, and a cut line ending in an ellipsis. Copying takes the line as it is.
QString Painted(const ResultLines::Line& line) {
    QString shown;
    shown.reserve(line.text.size() + 1);
    for (const QChar c : line.text) {
        if (c == u'\t') {
            do
                shown += u' ';
            while (shown.size() % TabWidth != 0);
        } else if (c.unicode() < 0x20) {
            shown += QChar(0x2400 + c.unicode());
        } else if (c.unicode() == 0x7F) {
            shown += QChar(0x2421);
        } else {
            shown += c;
        }
    }
    if (line.cut)
        shown += QChar(0x2026);
    return shown;
}
} // namespace

ResultView::ResultView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    counting_.setSingleShot(true);
    counting_.setInterval(0);
    connect(&counting_, &QTimer::timeout, this, &ResultView::CountSlice);
    watch_.setInterval(WatchMilliseconds);
    connect(&watch_, &QTimer::timeout, this, &ResultView::Refresh);
}

void ResultView::Open(const QString& path) {
    lines_.Open(path);
    top_ = current_ = anchor_ = 0;
    follow_ = {};
    horizontalScrollBar()->setValue(0);
    firstColumn_ = 0;
    // The first screen at once, before the window shows; the rest between the window's events.
    lines_.IndexStep(StepBytes);
    Sync();
    if (!lines_.Counted())
        counting_.start();
    watch_.start();
}

void ResultView::Close() {
    counting_.stop();
    watch_.stop();
    lines_.Close();
    top_ = current_ = anchor_ = 0;
    follow_ = {};
    rows_.clear();
}

void ResultView::Refresh() {
    if (lines_.Path().isEmpty())
        return;
    const ResultLines::Change change = lines_.Refresh();
    if (change == ResultLines::Change::None)
        return;
    if (!lines_.Counted())
        counting_.start();
    Sync();
}

// Counts for at most a slice of time, then lets the window's events in before the next.
void ResultView::CountSlice() {
    QElapsedTimer clock;
    clock.start();
    while (!lines_.IndexStep(StepBytes) && clock.elapsed() < SliceMilliseconds) {
    }
    Sync();
    if (!lines_.Counted())
        counting_.start();
}

// After the count went on or started over: the scroll bars, and the lines on screen read
// anew. Positions past the lines counted so far are kept until the count ends, so a file
// counted anew after a change keeps its place as far as it still reaches.
void ResultView::Sync() {
    const int64_t count = LineCount();
    const bool scroll = follow_.on && follow_.scroll;
    if (follow_.on && count > 0) {
        current_ = count - 1;
        if (!follow_.extend)
            anchor_ = current_;
    }
    if (lines_.Counted()) {
        follow_ = {};
        const int64_t last = std::max<int64_t>(count - 1, 0);
        current_ = std::min(current_, last);
        anchor_ = std::min(anchor_, last);
    }
    UpdateScrollBars();
    if (scroll)
        KeepVisible(current_);
    FillRows();
    viewport()->update();
    emit LineCountChanged();
}

int ResultView::LineHeight() const {
    return std::max(fontMetrics().lineSpacing(), 1);
}

int ResultView::CharWidth() const {
    return std::max(fontMetrics().horizontalAdvance(QLatin1Char('0')), 1);
}

int ResultView::RowsPerPage() const {
    return std::max(viewport()->height() / LineHeight(), 1);
}

int ResultView::GutterWidth() const {
    const int digits =
        static_cast<int>(QString::number(std::max<int64_t>(LineCount(), 999)).size());
    return digits * CharWidth() + 2 * Padding;
}

void ResultView::UpdateScrollBars() {
    const int64_t maxTop = std::max<int64_t>(LineCount() - RowsPerPage(), 0);
    scale_ = maxTop / INT_MAX + 1;
    top_ = std::max<int64_t>(lines_.Counted() ? std::min(top_, maxTop) : top_, 0);
    settingScroll_ = true;
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, static_cast<int>(maxTop / scale_));
    bar->setPageStep(static_cast<int>(std::max<int64_t>(RowsPerPage() / scale_, 1)));
    bar->setValue(static_cast<int>(top_ / scale_));
    settingScroll_ = false;
}

void ResultView::UpdateHorizontalBar() {
    const int textWidth = viewport()->width() - GutterWidth() - Padding;
    const int columns = std::max(textWidth / CharWidth(), 1);
    settingScroll_ = true;
    QScrollBar* bar = horizontalScrollBar();
    bar->setRange(0, std::max(widest_ - columns + 1, 0));
    bar->setPageStep(columns);
    firstColumn_ = bar->value();
    settingScroll_ = false;
}

// Reads the lines on screen, and one more for a row that shows only in part.
void ResultView::FillRows() {
    rows_.clear();
    widest_ = 0;
    const int64_t end = std::min<int64_t>(top_ + RowsPerPage() + 1, LineCount());
    for (int64_t line = top_; line < end; ++line) {
        rows_ << Painted(lines_.ShownLine(line));
        widest_ = std::max(widest_, static_cast<int>(rows_.back().size()));
    }
    UpdateHorizontalBar();
    // A read that found the file changed: look at it now rather than at the next watch.
    if (lines_.Stale())
        QTimer::singleShot(0, this, &ResultView::Refresh);
}

void ResultView::ScrollTo(int64_t top) {
    top_ = top;
    UpdateScrollBars();
    FillRows();
    viewport()->update();
}

void ResultView::KeepVisible(int64_t line) {
    const int rows = RowsPerPage();
    if (line < top_)
        ScrollTo(line);
    else if (line >= top_ + rows)
        ScrollTo(line - rows + 1);
}

void ResultView::scrollContentsBy(int, int) {
    if (settingScroll_)
        return;
    const QScrollBar* bar = verticalScrollBar();
    top_ = bar->value() == bar->maximum() ? std::max<int64_t>(LineCount() - RowsPerPage(), 0)
                                          : int64_t{bar->value()} * scale_;
    firstColumn_ = horizontalScrollBar()->value();
    FillRows();
    viewport()->update();
}

void ResultView::MoveTo(int64_t line, bool extend) {
    follow_ = {};
    if (LineCount() == 0)
        return;
    current_ = std::clamp<int64_t>(line, 0, LineCount() - 1);
    if (!extend)
        anchor_ = current_;
    KeepVisible(current_);
    viewport()->update();
}

// The last line; while the count goes on, the last one counted so far and then on down.
void ResultView::GoToEnd(bool extend, bool scroll) {
    follow_ = {!lines_.Counted(), extend, scroll};
    if (LineCount() > 0) {
        current_ = LineCount() - 1;
        if (!extend)
            anchor_ = current_;
    }
    if (scroll)
        KeepVisible(current_);
    viewport()->update();
}

void ResultView::Copy() {
    if (LineCount() == 0)
        return;
    const std::optional<QString> text =
        lines_.CopyText(SelectionFirst(), SelectionLast(), MaxCopyBytes);
    if (!text) {
        emit CopyRefused();
        if (lines_.Stale())
            QTimer::singleShot(0, this, &ResultView::Refresh);
        return;
    }
    QGuiApplication::clipboard()->setText(*text);
}

void ResultView::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy) {
        Copy();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        anchor_ = 0;
        GoToEnd(true, false);
        return;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const int page = std::max(RowsPerPage() - 1, 1);
    switch (event->key()) {
    case Qt::Key_Up:
        MoveTo(current_ - 1, extend);
        break;
    case Qt::Key_Down:
        MoveTo(current_ + 1, extend);
        break;
    case Qt::Key_PageUp:
        MoveTo(current_ - page, extend);
        break;
    case Qt::Key_PageDown:
        MoveTo(current_ + page, extend);
        break;
    case Qt::Key_Home:
        MoveTo(0, extend);
        break;
    case Qt::Key_End:
        GoToEnd(extend, true);
        break;
    case Qt::Key_Left:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Right:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    default:
        event->ignore(); // Escape and the rest belong to the window
        return;
    }
}

int64_t ResultView::LineAt(int y) const {
    const int row = y < 0 ? -1 : y / LineHeight();
    return top_ + row;
}

void ResultView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    const int64_t line = LineAt(event->position().toPoint().y());
    if (line < LineCount())
        MoveTo(line, event->modifiers() & Qt::ShiftModifier);
}

// Dragging extends the selection; past the top or bottom edge it scrolls a line at a time.
void ResultView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        MoveTo(LineAt(event->position().toPoint().y()), true);
}

// The current line is framed only while the view has the focus.
void ResultView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void ResultView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void ResultView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
    FillRows();
}

void ResultView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QPalette& colours = palette();
    const int lineHeight = LineHeight();
    const int gutter = GutterWidth();
    const int width = viewport()->width();
    const int columns = std::max((width - gutter - Padding) / CharWidth(), 0) + 1;
    const int ascent = fontMetrics().ascent();
    const int64_t first = SelectionFirst();
    const int64_t last = SelectionLast();

    painter.fillRect(viewport()->rect(), colours.base());
    painter.fillRect(0, 0, gutter, viewport()->height(), colours.window());
    painter.setPen(colours.color(QPalette::Mid));
    painter.drawLine(gutter - 1, 0, gutter - 1, viewport()->height());
    for (int row = 0; row < rows_.size(); ++row) {
        const int64_t line = top_ + row;
        const int y = row * lineHeight;
        const QRect text(gutter, y, width - gutter, lineHeight);
        const bool selected = line >= first && line <= last;
        if (selected)
            painter.fillRect(text, colours.highlight());
        painter.setPen(colours.color(QPalette::PlaceholderText));
        painter.drawText(QRect(0, y, gutter - Padding, lineHeight),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(line + 1));
        painter.setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter.drawText(gutter + Padding, y + ascent, rows_[row].mid(firstColumn_, columns));
        if (line == current_ && hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = text;
            focus.backgroundColor = colours.color(selected ? QPalette::Highlight : QPalette::Base);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
}
