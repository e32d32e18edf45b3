#include "app/TForm1.h"

#include "app/ErrorBoxText.h"
#include "shared/PlatformServices.h"
#include "shared/WindowPlacement.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <exception>

TForm1::TForm1(PlatformServices& services, QWidget* parent) : QWidget(parent), services_(services) {
    setObjectName(QStringLiteral("Form1"));
    CreateLayout();
    BindEvents();
    Handle([this] { FormCreate(this); });
    FocusFirstControl();
}

QRadioButton* TForm1::GameButton(int code) const {
    return qobject_cast<QRadioButton*>(GameGroup->button(code));
}

// The first control in tab order: the restored game's button, or the first game button when
// no game is in force, since nothing can be added before a game is chosen.
void TForm1::FocusFirstControl() {
    if (QAbstractButton* game = GameGroup->checkedButton())
        game->setFocus();
    else
        RadioButton1->setFocus();
}

// The window lies wholly on the screen: at its designed position where it fits, otherwise
// (a small screen, or a large scale factor) moved in just far enough. The window manager's
// frame is known only once it has framed the window, so the place is checked again as the
// window moves until it first becomes active; any later move is the user's own.
void TForm1::KeepOnScreen() {
    if (placedByUser_ || !screen())
        return;
    // At a scale factor Qt rounds the frame's thin borders, so a pixel on each side is kept
    // in hand.
    const QRect frame = frameGeometry();
    const QMargins slack(1, 1, 1, 1);
    const QPoint fitted = FitInside(frame.marginsAdded(slack), screen()->availableGeometry()) +
                          QPoint(slack.left(), slack.top());
    if (fitted != frame.topLeft())
        move(fitted);
}

void TForm1::showEvent(QShowEvent* event) {
    KeepOnScreen();
    QWidget::showEvent(event);
}

void TForm1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    KeepOnScreen();
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        placedByUser_ = true;
    if (event->type() == QEvent::LanguageChange)
        ApplyTexts();
    QWidget::changeEvent(event);
}

template <class Handler> void TForm1::Handle(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& failure) {
        // Nothing is rolled back: the handler simply ends where it failed.
        services_.ShowErrorBox(this, ErrorBoxText(QString::fromUtf8(failure.what())));
    }
}

void TForm1::OnClick(QAbstractButton* button, void (TForm1::*handler)(QObject*)) {
    connect(button, &QAbstractButton::clicked, this,
            [this, button, handler] { Handle([&] { (this->*handler)(button); }); });
}

void TForm1::BindEvents() {
    // A game button's click comes when it becomes checked, by the user or from code;
    // clicking the button that is already checked brings nothing.
    connect(GameGroup, &QButtonGroup::idToggled, this, [this](int code, bool checked) {
        if (checked)
            Handle([&] { RadioButton1Click(GameButton(code)); });
    });
    InputEdit->installEventFilter(this);
    // The list's click is a newly selected entry, by mouse or keyboard. Focus arriving by Tab
    // only makes an entry current, which selects nothing; emptying the list selects nothing.
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, [this] {
        if (!ListBox1->selectedItems().isEmpty())
            Handle([&] { ListBox1Click(ListBox1); });
    });
    OnClick(AddButton, &TForm1::AddButtonClick);
    OnClick(DeleteButton, &TForm1::DeleteButtonClick);
    OnClick(ToolButton1, &TForm1::ChoiceSaveFile);
    OnClick(ToolButton2, &TForm1::OpenSavedFile);
    OnClick(ToolButton4, &TForm1::Run);
    OnClick(ToolButton5, &TForm1::ClearListBox);
    OnClick(ToolButton6, &TForm1::FullGrid);
    OnClick(RusLangButton, &TForm1::RusLangButtonClick);
    OnClick(EngLangButton, &TForm1::EngLangButtonClick);
    OnClick(ToolButton8, &TForm1::ToolButton8Click);
}

// The field's click is a left button released inside it; a middle-button paste or a right
// click for the context menu is none.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == InputEdit && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            InputEdit->rect().contains(mouse->position().toPoint()))
            Handle([this] { InputEditClick(InputEdit); });
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::ToolButton8Click(QObject*) {
    close();
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (running_) { // the run's own dialog is the way to end it
        event->ignore();
        return;
    }
    // A close that fails to save the settings leaves the window open; the next try runs the
    // whole close again. A settings folder deleted meanwhile can never be written again, so
    // that failure is shown and the window closes all the same.
    bool saved = false;
    Handle([&] {
        CloseAction action = CloseAction::Free;
        FormClose(this, action);
        saved = true;
    });
    if (saved || SettingsFolderIsGone())
        event->accept();
    else
        event->ignore();
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // AddButton is the window's default button: Enter on a control that is not a button
    // clicks it. A focused push button takes Enter itself (autoDefault) and never gets here.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter && plain) {
        if (AddButton->isEnabled())
            AddButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}
