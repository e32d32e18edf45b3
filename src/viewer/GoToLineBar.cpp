#include "viewer/GoToLineBar.h"

#include "viewer/GroupedNumber.h"
#include "viewer/ResultView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <limits>

namespace {
constexpr Bilingual GoToField{"Номер строки", "Line number"};
// %1 and %2 the first and the last line
constexpr Bilingual Range{"Перейти к строке (%1–%2):", "Go to line (%1–%2):"};
constexpr Bilingual NoLines{"Перейти к строке (в файле нет строк):",
                            "Go to line (the file has no lines):"};
constexpr Bilingual CloseBar{"Закрыть", "Close"};
constexpr Bilingual CloseTip{"Закрыть (Escape)", "Close (Escape)"};
constexpr Bilingual NotANumber{"Номер строки пишется цифрами", "Type the line number in digits"};
constexpr Bilingual Zero{"Строки считаются с 1", "Lines are numbered from 1"};
constexpr Bilingual PastTheEnd{"Нет такой строки: последняя — %1",
                               "No such line: the last is %1"}; // %1 the last line
constexpr Bilingual Empty{"Нет такой строки: в файле нет строк",
                          "No such line: the file has no lines"};
constexpr Bilingual Waiting{"Строка %1 ещё не подсчитана: переход, как только дойдёт счёт",
                            "Line %1 is not counted yet: going there once it is"};
} // namespace

GoToLineBar::GoToLineBar(ResultView* view, const InterfaceLanguage& language, QWidget* parent)
    : ViewerBar(view, language, {"GoToLineBar", "GoToField", "GoToFeedback", "CloseGoToButton"},
                parent) {
    range_ = new QLabel(this);
    range_->setObjectName(QStringLiteral("GoToRange"));
    range_->setBuddy(field_);
    layout_->insertWidget(0, range_);

    const WatchedLines* lines = &view_->Lines();
    connect(lines, &WatchedLines::CountChanged, this, &GoToLineBar::ShowRange);
    connect(lines, &WatchedLines::GoToReached, this, &GoToLineBar::Close);
    connect(lines, &WatchedLines::GoToPastTheEnd, this, [this] { Say(Said::PastTheEnd); });
    ApplyTexts();
}

std::optional<int64_t> GoToLineBar::LineNumber(const QString& text) {
    QString digits;
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        if (c < u'0' || c > u'9')
            return std::nullopt;
        digits += c;
    }
    if (digits.isEmpty())
        return std::nullopt;
    bool fits = false;
    const qlonglong number = digits.toLongLong(&fits);
    return fits ? number : std::numeric_limits<int64_t>::max();
}

void GoToLineBar::ApplyTexts() {
    field_->setAccessibleName(GoToField.In(language_));
    SetTexts(close_, CloseBar.In(language_), CloseTip.In(language_));
    ShowRange();
    Say(said_);
}

void GoToLineBar::ShowRange() {
    const WatchedLines& lines = view_->Lines();
    const int64_t count = lines.LineCount();
    range_->setText(count == 0 && lines.Counted()
                        ? NoLines.In(language_)
                        : Range.In(language_).arg(GroupedNumber(1, language_),
                                                  GroupedCount(count, lines.Counted(), language_)));
    if (said_ == Said::PastTheEnd)
        Say(said_);
}

void GoToLineBar::Enter(bool /*backwards*/) {
    const std::optional<int64_t> line = LineNumber(field_->text());
    if (!line) {
        Say(Said::NotANumber);
        return;
    }
    if (*line == 0) {
        Say(Said::Zero);
        return;
    }
    asked_ = *line;
    switch (view_->Lines().GoToLine(*line - 1)) {
    case WatchedLines::GoTo::Reached:
        break; // GoToReached has closed the bar
    case WatchedLines::GoTo::WhenCounted:
        Say(Said::Waiting);
        break;
    case WatchedLines::GoTo::PastTheEnd:
        Say(Said::PastTheEnd);
        break;
    }
}

void GoToLineBar::Stop() {
    view_->Lines().CancelGoTo();
    Say(Said::Nothing);
}

void GoToLineBar::Say(Said said) {
    said_ = said;
    switch (said) {
    case Said::Nothing:
        ShowFeedback({});
        break;
    case Said::NotANumber:
        ShowFeedback(NotANumber.In(language_));
        break;
    case Said::Zero:
        ShowFeedback(Zero.In(language_));
        break;
    case Said::PastTheEnd:
        ShowFeedback(view_->LineCount() == 0 ? Empty.In(language_)
                                             : PastTheEnd.In(language_).arg(
                                                   GroupedNumber(view_->LineCount(), language_)));
        break;
    case Said::Waiting:
        ShowFeedback(Waiting.In(language_).arg(GroupedNumber(asked_, language_)));
        break;
    }
}
