#include "viewer/FindBar.h"

#include "viewer/ResultView.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <cmath>

namespace {
constexpr Bilingual FindField{"Найти", "Find"};
constexpr Bilingual FindPlaceholder{"Текст в строке файла", "Text within a line of the file"};
constexpr Bilingual Next{"Следующее", "Next"};
constexpr Bilingual NextTip{"Следующее совпадение (F3, Enter)", "Next match (F3, Enter)"};
constexpr Bilingual Previous{"Предыдущее", "Previous"};
constexpr Bilingual PreviousTip{"Предыдущее совпадение (Shift+F3, Shift+Enter)",
                                "Previous match (Shift+F3, Shift+Enter)"};
constexpr Bilingual CloseBar{"Закрыть", "Close"};
constexpr Bilingual CloseTip{"Закрыть панель поиска (Escape)", "Close the find bar (Escape)"};
constexpr Bilingual Searching{"Поиск… %1 %", "Searching… %1%"}; // %1 percent of the file
constexpr Bilingual NotFound{"Не найдено", "Not found"};
constexpr Bilingual WrappedDown{"Поиск продолжен с начала", "Search continued from the top"};
constexpr Bilingual WrappedUp{"Поиск продолжен с конца", "Search continued from the bottom"};
constexpr Bilingual FileChanged{"Файл изменился, поиск остановлен",
                                "The file changed; search stopped"};
} // namespace

FindBar::FindBar(ResultView* view, const InterfaceLanguage& language, QWidget* parent)
    : ViewerBar(view, language, {"FindBar", "FindField", "FindFeedback", "CloseFindButton"},
                parent) {
    field_->setClearButtonEnabled(true);
    previous_ = AddButton("FindPreviousButton");
    next_ = AddButton("FindNextButton");
    layout_->setStretchFactor(field_, 1);
    layout_->insertWidget(1, previous_);
    layout_->insertWidget(2, next_);

    connect(next_, &QToolButton::clicked, this, &FindBar::FindNext);
    connect(previous_, &QToolButton::clicked, this, &FindBar::FindPrevious);
    connect(&view_->Lines(), &WatchedLines::FindProgress, this, [this](double done) {
        percent_ = static_cast<int>(std::floor(done * 100));
        if (searching_.elapsed() >= ProgressAfterMilliseconds)
            Say(Said::Searching);
    });
    connect(&view_->Lines(), &WatchedLines::FindEnded, this,
            [this](LineSearch::State state, const LineSearch::Match& match) {
                Ended(state, match.wrapped);
            });
    ApplyTexts();
}

void FindBar::ApplyTexts() {
    field_->setAccessibleName(FindField.In(language_));
    field_->setPlaceholderText(FindPlaceholder.In(language_));
    SetTexts(next_, Next.In(language_), NextTip.In(language_));
    SetTexts(previous_, Previous.In(language_), PreviousTip.In(language_));
    SetTexts(close_, CloseBar.In(language_), CloseTip.In(language_));
    Say(said_);
}

void FindBar::FindNext() {
    Find(LineSearch::Direction::Down);
}

void FindBar::FindPrevious() {
    Find(LineSearch::Direction::Up);
}

void FindBar::Enter(bool backwards) {
    backwards ? FindPrevious() : FindNext();
}

void FindBar::Find(LineSearch::Direction direction) {
    if (field_->text().isEmpty()) {
        Open();
        return;
    }
    show();
    direction_ = direction;
    searching_.start();
    percent_ = 0;
    Say(Said::Nothing);
    view_->Find(field_->text(), direction);
}

void FindBar::Stop() {
    view_->StopFind();
    Say(Said::Nothing);
}

void FindBar::Ended(LineSearch::State state, bool wrapped) {
    if (state == LineSearch::State::Found && !wrapped)
        Say(Said::Nothing);
    else if (state == LineSearch::State::Found)
        Say(direction_ == LineSearch::Direction::Down ? Said::WrappedDown : Said::WrappedUp);
    else if (state == LineSearch::State::NotFound)
        Say(Said::NotFound);
    else
        Say(Said::FileChanged);
}

void FindBar::Say(Said said) {
    said_ = said;
    switch (said) {
    case Said::Nothing:
        ShowFeedback({});
        break;
    case Said::Searching:
        ShowFeedback(Searching.In(language_).arg(percent_));
        break;
    case Said::NotFound:
        ShowFeedback(NotFound.In(language_));
        break;
    case Said::WrappedDown:
        ShowFeedback(WrappedDown.In(language_));
        break;
    case Said::WrappedUp:
        ShowFeedback(WrappedUp.In(language_));
        break;
    case Said::FileChanged:
        ShowFeedback(FileChanged.In(language_));
        break;
    }
}
