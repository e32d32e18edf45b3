#include "viewer/ResultView.h"

#include "viewer/PaintedRow.h"
#include "viewer/PaintedText.h"
#include "viewer/ResultViewAccessible.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <climits>
#include <cmath>

namespace {
constexpr int Padding = 4; // pixels around the line numbers and before the text
} // namespace

ResultView::ResultView(WatchedLines& lines, QWidget* parent)
    : QAbstractScrollArea(parent), lines_(lines) {
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    connect(&lines_, &WatchedLines::Reset, this, &ResultView::Reset);
    connect(&lines_, &WatchedLines::CountChanged, this, &ResultView::Recounted);
    // Columns found in the file as it was mean nothing in the new one.
    connect(&lines_, &WatchedLines::StartedOver, this, [this] { mark_ = {}; });
    connect(&lines_, &WatchedLines::FindEnded, this, &ResultView::ShowMatch);
    connect(&lines_, &WatchedLines::GoToReached, this, &ResultView::CentreOn);
    ResultViewAccessible::Install();
}

// Another file, or none: from its first line, which becomes the current one.
void ResultView::Reset() {
    mark_ = {};
    top_ = current_ = anchor_ = 0;
    follow_ = {};
    horizontalScrollBar()->setValue(0);
    firstColumn_ = 0;
    rows_.clear();
    viewport()->update();
}

// After the count went on or started over: the scroll bars, and the lines on screen read
// anew. Positions past the lines counted so far are kept as long as WatchedLines says, so a
// file counted anew after a change keeps its place as far as it still reaches.
void ResultView::Recounted() {
    const int64_t count = LineCount();
    const int64_t current = current_;
    const int64_t anchor = anchor_;
    const bool following = lines_.Following();
    if (following && count > 0) {
        current_ = count - 1;
        if (!follow_.extend)
            anchor_ = current_;
    }
    switch (lines_.PlaceOf(current_)) {
    case WatchedLines::Place::Kept:
        break;
    case WatchedLines::Place::FromTheStart:
        current_ = anchor_ = top_ = 0;
        break;
    case WatchedLines::Place::WithinTheFile: {
        const int64_t last = std::max<int64_t>(count - 1, 0);
        current_ = std::min(current_, last);
        anchor_ = std::min(anchor_, last);
        break;
    }
    }
    UpdateScrollBars();
    if (following && follow_.scroll)
        KeepVisible(current_);
    FillRows();
    viewport()->update();
    Moved(current, anchor);
}

int ResultView::LineHeight() const {
    return std::max(fontMetrics().lineSpacing(), 1);
}

// The width of a column where it only decides how far the scroll bar goes: the text, its mark
// and a click are placed by PaintedRow.
qreal ResultView::CharWidth() const {
    return std::max(QFontMetricsF(font(), viewport()).horizontalAdvance(QLatin1Char('0')), 1.0);
}

int ResultView::TextLeft() const {
    return GutterWidth() + Padding;
}

qreal ResultView::TextWidth() const {
    return std::max(viewport()->width() - TextLeft(), 0);
}

int ResultView::RowsPerPage() const {
    return std::max(viewport()->height() / LineHeight(), 1);
}

int ResultView::GutterWidth() const {
    const int digits =
        static_cast<int>(QString::number(std::max<int64_t>(LineCount(), 999)).size());
    return static_cast<int>(std::ceil(digits * CharWidth())) + 2 * Padding;
}

void ResultView::UpdateScrollBars() {
    const int64_t maxTop = std::max<int64_t>(LineCount() - RowsPerPage(), 0);
    scale_ = maxTop / INT_MAX + 1;
    top_ = std::max<int64_t>(lines_.Settled() ? std::min(top_, maxTop) : top_, 0);
    settingScroll_ = true;
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, static_cast<int>(maxTop / scale_));
    bar->setPageStep(static_cast<int>(std::max<int64_t>(RowsPerPage() / scale_, 1)));
    bar->setValue(static_cast<int>(top_ / scale_));
    settingScroll_ = false;
}

void ResultView::UpdateHorizontalBar() {
    const int columns = std::max(static_cast<int>(TextWidth() / CharWidth()), 1);
    settingScroll_ = true;
    QScrollBar* bar = horizontalScrollBar();
    bar->setRange(0, std::max(widest_ - columns + 1, 0));
    bar->setPageStep(columns);
    firstColumn_ = bar->value();
    settingScroll_ = false;
}

// The rows on screen whether the horizontal bar shows or not. Only their lines decide the bar: a
// wide line in the row that the bar covers would show the bar, which hides the line, which hides
// the bar, and so on for ever.
int ResultView::RowsAboveHorizontalBar() const {
    const int height = maximumViewportSize().height() - horizontalScrollBar()->sizeHint().height();
    return std::max((height + LineHeight() - 1) / LineHeight(), 1);
}

// Reads the lines on screen, and one more for a row that shows only in part.
void ResultView::FillRows() {
    rows_.clear();
    widest_ = 0;
    const int64_t end = std::min<int64_t>(top_ + RowsPerPage() + 1, LineCount());
    const int deciding = RowsAboveHorizontalBar();
    for (int64_t line = top_; line < end; ++line) {
        rows_ << PaintedText(lines_.ShownLine(line));
        if (rows_.size() <= deciding)
            widest_ = std::max(widest_, static_cast<int>(rows_.back().size()));
    }
    UpdateHorizontalBar();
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
    lines_.StopFollowing();
    if (LineCount() == 0)
        return;
    const int64_t current = current_;
    const int64_t anchor = anchor_;
    current_ = std::clamp<int64_t>(line, 0, LineCount() - 1);
    if (!extend)
        anchor_ = current_;
    KeepVisible(current_);
    viewport()->update();
    Moved(current, anchor);
}

// The line current and alone selected, with as many lines above it on screen as below.
void ResultView::CentreOn(int64_t line) {
    lines_.StopFollowing();
    const int64_t current = current_;
    const int64_t anchor = anchor_;
    current_ = anchor_ = line;
    const int64_t maxTop = std::max<int64_t>(LineCount() - RowsPerPage(), 0);
    ScrollTo(std::clamp<int64_t>(line - RowsPerPage() / 2, 0, maxTop));
    Moved(current, anchor);
}

// After the current line or the selection may have moved: what a screen reader and the
// status line are told.
void ResultView::Moved(int64_t current, int64_t anchor) {
    if (current == current_ && anchor == anchor_)
        return;
    // Lines were selected before or are now.
    ResultViewAccessible::Moved(this, anchor != current || anchor_ != current_);
    emit SelectionChanged();
}

void ResultView::SelectLines(int64_t anchor, int64_t current) {
    const int64_t last = LineCount() - 1;
    if (last < 0)
        return;
    anchor_ = std::clamp<int64_t>(anchor, 0, last);
    MoveTo(current, true);
}

// The last line; while the count goes on, the last one counted so far and then on down.
void ResultView::GoToEnd(bool extend, bool scroll) {
    const int64_t current = current_;
    const int64_t anchor = anchor_;
    lines_.FollowCount();
    follow_ = {extend, scroll};
    if (LineCount() > 0) {
        current_ = LineCount() - 1;
        if (!extend)
            anchor_ = current_;
    }
    if (scroll)
        KeepVisible(current_);
    viewport()->update();
    Moved(current, anchor);
}

void ResultView::Copy() {
    if (LineCount() == 0)
        return;
    const std::optional<ResultLines::Bytes> bytes =
        lines_.LinesBytes(SelectionFirst(), SelectionLast());
    const bool tooLarge = bytes && static_cast<uint64_t>(bytes->end - bytes->begin) > MaxCopyBytes;
    std::optional<QByteArray> text;
    if (bytes && !tooLarge)
        text = lines_.CopyUtf8(SelectionFirst(), SelectionLast(), MaxCopyBytes);
    if (!text) {
        emit CopyRefused(tooLarge ? CopyRefusal::TooLarge : CopyRefusal::FileChanged);
        return;
    }
    // As UTF-8 bytes, which the clipboard hands to other programs as they are: the text is
    // held once, not again as UTF-16 and once more for every paste.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain;charset=utf-8"), *text);
    data->setData(QStringLiteral("text/plain"), *text);
    QGuiApplication::clipboard()->setMimeData(data);
    emit Copied(SelectionLast() - SelectionFirst() + 1);
}

void ResultView::Find(const QString& text, LineSearch::Direction direction) {
    mark_ = {};
    viewport()->update();
    lines_.Find(text, current_, direction);
}

void ResultView::StopFind() {
    lines_.StopFind();
    if (mark_.line >= 0) {
        mark_ = {};
        viewport()->update();
    }
}

void ResultView::ShowMatch(LineSearch::State state, const LineSearch::Match& match) {
    if (state != LineSearch::State::Found || match.line >= LineCount())
        return;
    const QString text = LineText(match.line);
    mark_ = {match.line, PaintedColumn(text, match.column),
             PaintedColumn(text, match.column + match.length)};
    CentreOn(match.line);
    // The mark on screen too when the line is wider than the view.
    const QString painted = rows_.value(static_cast<qsizetype>(match.line - top_));
    const PaintedRow row(painted, 0, PaintedRow::Unbounded, font(), viewport());
    const qreal left = row.X(firstColumn_);
    if (mark_.from < firstColumn_ || row.X(mark_.to) - left > TextWidth()) {
        const int columns = std::max(static_cast<int>(TextWidth() / CharWidth()), 1);
        horizontalScrollBar()->setValue(
            static_cast<int>(std::max<int64_t>(mark_.from - columns / 4, 0)));
    }
}

QString ResultView::LineText(int64_t line) {
    return line >= 0 && line < LineCount() ? lines_.ShownLine(line).text : QString();
}

// From the row laid out whole, so a character scrolled out to the left has its place too.
QRect ResultView::CharacterRect(int64_t line, int64_t column) const {
    const ResultLines::Line shown = lines_.ShownLine(line);
    const PaintedRow row(PaintedText(shown), 0, PaintedRow::Unbounded, font(), viewport());
    const QPointF topLeft(TextLeft() - row.X(firstColumn_),
                          static_cast<qreal>(line - top_) * LineHeight());
    return row
        .Box(PaintedColumn(shown.text, column), PaintedColumn(shown.text, column + 1), topLeft,
             LineHeight())
        .toAlignedRect();
}

std::pair<int64_t, int64_t> ResultView::LineAndColumnAt(const QPoint& point) const {
    const int64_t line = LineAt(point.y());
    if (line < 0 || line >= LineCount())
        return {line, 0};
    const ResultLines::Line shown = lines_.ShownLine(line);
    const PaintedRow row(PaintedText(shown), firstColumn_, TextWidth(), font(), viewport());
    return {line, TextColumn(shown.text, row.ColumnAt(point.x() - TextLeft()))};
}

void ResultView::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy) {
        Copy();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        const int64_t current = current_;
        const int64_t anchor = anchor_;
        anchor_ = 0;
        lines_.FollowCount();
        follow_ = {true, false};
        current_ = std::max<int64_t>(LineCount() - 1, 0);
        viewport()->update();
        Moved(current, anchor);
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

// Another font has rows of another height and characters of other widths.
void ResultView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        UpdateScrollBars();
        FillRows();
        viewport()->update();
    }
}

void ResultView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
    FillRows();
}

void ResultView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QPalette& colours = palette();
    const int gutter = GutterWidth();

    painter.fillRect(viewport()->rect(), colours.base());
    painter.fillRect(0, 0, gutter, viewport()->height(), colours.window());
    painter.setPen(colours.color(QPalette::Mid));
    painter.drawLine(gutter - 1, 0, gutter - 1, viewport()->height());
    for (int row = 0; row < rows_.size(); ++row)
        PaintRow(painter, row, top_ + row, gutter);
}

// A line as a list's item: the style draws the selection and, on the current line while the
// view has the focus, the frame it gives a list's current item. The current line's number is
// bold whatever the style, so the end of a selection that Shift moves shows in every one.
void ResultView::PaintRow(QPainter& painter, int row, int64_t line, int gutter) const {
    const QPalette& colours = palette();
    const int lineHeight = LineHeight();
    const int width = viewport()->width();
    const int y = row * lineHeight;
    const bool selected = line >= SelectionFirst() && line <= SelectionLast();
    const bool current = line == current_;

    QStyleOptionViewItem item;
    item.initFrom(this);
    item.rect = QRect(gutter, y, width - gutter, lineHeight);
    item.showDecorationSelected = true;
    item.viewItemPosition = QStyleOptionViewItem::OnlyOne;
    item.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    if (selected)
        item.state |= QStyle::State_Selected;
    if (current && hasFocus())
        item.state |= QStyle::State_HasFocus;
    style()->drawControl(QStyle::CE_ItemViewItem, &item, &painter, this);

    QFont number = font();
    number.setBold(current);
    painter.setFont(number);
    painter.setPen(colours.color(current ? QPalette::Text : QPalette::PlaceholderText));
    painter.drawText(QRect(0, y, gutter - Padding, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(line + 1));
    painter.setFont(font());

    const PaintedRow text(rows_[row], firstColumn_, TextWidth(), font(), viewport());
    const QPointF topLeft(TextLeft(), y);
    painter.setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
    text.Draw(painter, topLeft);

    // The matched characters, in the selection's colours turned round.
    if (line == mark_.line)
        text.Mark(painter, topLeft, mark_.from, mark_.to, lineHeight,
                  colours.color(selected ? QPalette::HighlightedText : QPalette::Highlight),
                  colours.color(selected ? QPalette::Highlight : QPalette::HighlightedText));
}
