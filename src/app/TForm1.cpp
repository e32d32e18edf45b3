#include "app/TForm1.h"

#include "app/ErrorBoxText.h"
#include "app/PlatformServices.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <exception>

TForm1* Form1 = nullptr;

TForm1::TForm1(PlatformServices& services, QWidget* parent)
    : QWidget(parent), services_(services) {
    Form1 = this; // the language routines reach the window through Form1 while it is built
    setObjectName(QStringLiteral("Form1"));
    CreateLayout();
    BindEvents();
    Handle([this] { FormCreate(this); });
}

TForm1::~TForm1() {
    if (Form1 == this)
        Form1 = nullptr;
}

template <class Handler>
void TForm1::Handle(Handler&& handler) {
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
    for (QRadioButton* button : GameButtons())
        connect(button, &QRadioButton::toggled, this, [this, button](bool checked) {
            if (checked)
                Handle([&] { RadioButton1Click(button); });
        });
    InputEdit->installEventFilter(this);
    // The list reports a changed selection, by mouse or keyboard, and a click on an entry.
    // Emptying the list changes the selection to none, which is no click.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            Handle([&] { ListBox1Click(ListBox1); });
    });
    connect(ListBox1, &QListWidget::itemClicked, this,
            [this] { Handle([&] { ListBox1Click(ListBox1); }); });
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

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == InputEdit && event->type() == QEvent::MouseButtonRelease)
        Handle([this] { InputEditClick(InputEdit); });
    return QWidget::eventFilter(watched, event);
}

void TForm1::ToolButton8Click(QObject*) { close(); }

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
