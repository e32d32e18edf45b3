#include "viewer/FindBar.h"

#include "viewer/ResultView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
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
    : QWidget(parent), view_(view), language_(language) {
    setObjectName(QStringLiteral("FindBar"));
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("FindField"));
    field_->setClearButtonEnabled(true);
    const auto button = [this](const char* name) {
        auto* made = new QToolButton(this);
        made->setObjectName(QString::fromLatin1(name));
        made->setFocusPolicy(Qt::NoFocus); // the keys do the same from the field
        made->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return made;
    };
    previous_ = button("FindPreviousButton");
    next_ = button("FindNextButton");
    close_ = button("CloseFindButton");
    feedback_ = new QLabel(this);
    feedback_->setObjectName(QStringLiteral("FindFeedback"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(field_, 1);
    layout->addWidget(previous_);
    layout->addWidget(next_);
    layout->addWidget(feedback_, 1);
    layout->addWidget(close_);

    connect(next_, &QToolButton::clicked, this, &FindBar::FindNext);
    connect(previous_, &QToolButton::clicked, this, &FindBar::FindPrevious);
    connect(close_, &QToolButton::clicked, this, &FindBar::Close);
    // Another text: what was found or is being looked for no longer answers it.
    connect(field_, &QLineEdit::textEdited, this, [this] {
        view_->StopFind();
        Say(Said::Nothing);
    });
    connect(view_, &ResultView::FindProgress, this, [this](double done) {
        percent_ = static_cast<int>(std::floor(done * 100));
        if (searching_.elapsed() >= ProgressAfterMilliseconds)
            Say(Said::Searching);
    });
    connect(view_, &ResultView::FindEnded, this, &FindBar::Ended);
    setFocusProxy(field_);
    hide();
    ApplyTexts();
}

void FindBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        ApplyTexts();
    QWidget::changeEvent(event);
}

void FindBar::ApplyTexts() {
    field_->setAccessibleName(FindField.In(language_));
    field_->setPlaceholderText(FindPlaceholder.In(language_));
    const std::pair<QToolButton*, std::pair<Bilingual, Bilingual>> buttons[] = {
        {next_, {Next, NextTip}},
        {previous_, {Previous, PreviousTip}},
        {close_, {CloseBar, CloseTip}}};
    for (const auto& [button, texts] : buttons) {
        button->setText(texts.first.In(language_));
        button->setToolTip(texts.second.In(language_));
        button->setAccessibleName(button->text());
    }
    Say(said_);
}

void FindBar::Open() {
    show();
    field_->setFocus(Qt::ShortcutFocusReason);
    field_->selectAll();
}

void FindBar::FindNext() {
    Find(LineSearch::Direction::Down);
}

void FindBar::FindPrevious() {
    Find(LineSearch::Direction::Up);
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

void FindBar::Close() {
    view_->StopFind();
    Say(Said::Nothing);
    hide();
    view_->setFocus(Qt::OtherFocusReason);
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
    QString text;
    switch (said) {
    case Said::Nothing:
        break;
    case Said::Searching:
        text = Searching.In(language_).arg(percent_);
        break;
    case Said::NotFound:
        text = NotFound.In(language_);
        break;
    case Said::WrappedDown:
        text = WrappedDown.In(language_);
        break;
    case Said::WrappedUp:
        text = WrappedUp.In(language_);
        break;
    case Said::FileChanged:
        text = FileChanged.In(language_);
        break;
    }
    feedback_->setText(text);
    feedback_->setAccessibleName(text);
}

void FindBar::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->modifiers() & Qt::ShiftModifier ? FindPrevious() : FindNext();
        return;
    case Qt::Key_Escape:
        Close();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
