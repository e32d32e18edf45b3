#include "viewer/ResultViewAccessible.h"

#include "viewer/ResultView.h"

#include <algorithm>

namespace {
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("ResultView"))
        return new ResultViewAccessible(static_cast<ResultView*>(object));
    // A window of its own, named by its title, as a reader expects of a top-level window;
    // a plain widget would be a nameless filler.
    if (className == QLatin1String("ResultViewer"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}
} // namespace

void ResultViewAccessible::Install() {
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

void ResultViewAccessible::Moved(ResultView* view, bool selectionChanged) {
    // Without a reader listening, the lines around the caret are not worth reading.
    if (!QAccessible::isActive())
        return;
    auto* accessible =
        dynamic_cast<ResultViewAccessible*>(QAccessible::queryAccessibleInterface(view));
    if (!accessible)
        return;
    const int caret = accessible->Follow();
    if (selectionChanged) {
        int start = caret;
        int end = caret;
        if (accessible->selectionCount() > 0)
            accessible->selection(0, &start, &end);
        QAccessibleTextSelectionEvent selection(view, start, end);
        selection.setCursorPosition(caret);
        QAccessible::updateAccessibility(&selection);
    }
    QAccessibleTextCursorEvent moved(view, caret);
    QAccessible::updateAccessibility(&moved);
}

ResultViewAccessible::ResultViewAccessible(ResultView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

ResultView* ResultViewAccessible::View() const {
    return static_cast<ResultView*>(widget());
}

QAccessible::State ResultViewAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    state.focusable = true;
    return state;
}

void* ResultViewAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

int ResultViewAccessible::Follow() {
    const ResultView* view = View();
    const int64_t current = view->CurrentLine();
    const bool nearTop = current < first_ + EdgeLines && first_ > 0;
    const bool nearBottom =
        current >= first_ + WindowLines - EdgeLines && first_ + WindowLines < view->LineCount();
    if (current < first_ || current >= first_ + WindowLines || nearTop || nearBottom)
        CentreOn(current);
    // A reader takes a caret event at the offset it last heard for no move at all, so
    // another line must never land on the same offset.
    int caret = cursorPosition();
    if (caret == spokenCaret_ && current != spokenLine_ && first_ > 0) {
        --first_;
        caret = cursorPosition();
    }
    spokenCaret_ = caret;
    spokenLine_ = current;
    return caret;
}

void ResultViewAccessible::CentreOn(int64_t current) const {
    first_ = std::clamp<int64_t>(current - WindowLines / 2, 0,
                                 std::max<int64_t>(View()->LineCount() - WindowLines, 0));
}

QStringList ResultViewAccessible::Lines() const {
    ResultView* view = View();
    // Asked before any move was told (a reader that has just started, a line gone to while
    // none listened): the window goes to the current line first.
    const int64_t current = view->CurrentLine();
    if (current < first_ || current >= first_ + WindowLines)
        CentreOn(current);
    const int64_t last = std::min(first_ + WindowLines, view->LineCount());
    QStringList lines;
    for (int64_t line = first_; line < last; ++line)
        lines << view->LineText(line);
    return lines;
}

int ResultViewAccessible::OffsetOf(const QStringList& lines, int64_t line) const {
    if (line < first_ || line >= first_ + lines.size())
        return -1;
    int offset = 0;
    for (qsizetype i = 0; i < line - first_; ++i)
        offset += static_cast<int>(lines[i].size()) + 1;
    return offset;
}

std::pair<int64_t, int> ResultViewAccessible::LineAt(const QStringList& lines, int offset) const {
    int start = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int end = start + static_cast<int>(lines[i].size());
        if (offset <= end || i + 1 == lines.size())
            return {first_ + i, std::clamp(offset - start, 0, end - start)};
        start = end + 1;
    }
    return {first_, 0};
}

void ResultViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    const ResultView* view = View();
    if (selectionIndex != 0 || selectionCount() == 0)
        return;
    const QStringList lines = Lines();
    const int64_t last = first_ + lines.size() - 1;
    const int64_t from = std::max(view->SelectionFirst(), first_);
    const int64_t to = std::min(view->SelectionLast(), last);
    *startOffset = OffsetOf(lines, from);
    *endOffset = OffsetOf(lines, to) + static_cast<int>(lines[to - first_].size());
}

int ResultViewAccessible::selectionCount() const {
    const ResultView* view = View();
    const bool several = view->SelectionFirst() != view->SelectionLast();
    const bool shown =
        view->SelectionLast() >= first_ && view->SelectionFirst() < first_ + WindowLines;
    return several && shown ? 1 : 0;
}

void ResultViewAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void ResultViewAccessible::removeSelection(int) {
    View()->SelectLines(View()->CurrentLine(), View()->CurrentLine());
}

void ResultViewAccessible::setSelection(int, int startOffset, int endOffset) {
    const QStringList lines = Lines();
    View()->SelectLines(LineAt(lines, startOffset).first, LineAt(lines, endOffset).first);
}

int ResultViewAccessible::cursorPosition() const {
    return std::max(OffsetOf(Lines(), View()->CurrentLine()), 0);
}

void ResultViewAccessible::setCursorPosition(int position) {
    const int64_t line = LineAt(Lines(), position).first;
    View()->SelectLines(line, line);
}

QString ResultViewAccessible::text(int startOffset, int endOffset) const {
    const QString all = Lines().join(u'\n');
    if (endOffset < 0 || endOffset > all.size())
        endOffset = static_cast<int>(all.size());
    startOffset = std::clamp(startOffset, 0, endOffset);
    return all.mid(startOffset, endOffset - startOffset);
}

int ResultViewAccessible::characterCount() const {
    return static_cast<int>(Lines().join(u'\n').size());
}

QRect ResultViewAccessible::characterRect(int offset) const {
    const auto [line, column] = LineAt(Lines(), offset);
    const ResultView* view = View();
    const QRect inView = view->CharacterRect(line, column);
    return {view->viewport()->mapToGlobal(inView.topLeft()), inView.size()};
}

int ResultViewAccessible::offsetAtPoint(const QPoint& point) const {
    const ResultView* view = View();
    const auto [line, column] = view->LineAndColumnAt(view->viewport()->mapFromGlobal(point));
    const QStringList lines = Lines();
    const int start = OffsetOf(lines, line);
    if (start < 0)
        return -1;
    return start + static_cast<int>(std::min<int64_t>(column, lines[line - first_].size()));
}

void ResultViewAccessible::scrollToSubstring(int startIndex, int) {
    setCursorPosition(startIndex);
}

QString ResultViewAccessible::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}
