#include "app/TForm1.h"

#include "app/LanguageTexts.h"
#include "entry/GameRadioButton.h"
#include "entry/StatusBar.h"
#include "shared/Icons.h"
#include "shared/OwnSize.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>
#include <limits>

// The layout is small and pixel-exact, so the controls are placed by coordinates.
// All texts start as the Russian ones, which LanguageTexts also holds.

namespace {
constexpr int ClientWidth = 400;
constexpr int ClientHeight = 372;
constexpr int ToolSlotWidth = 23;

QString Caption(const char* name) {
    return QString::fromUtf8(LayoutText(name, LanguageText::Caption));
}
QString Hint(const char* name) {
    return QString::fromUtf8(LayoutText(name, LanguageText::Hint));
}

template <class Widget>
Widget* Place(Widget* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

QLabel* StaticText(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* label = Place(new QLabel(Caption(name), parent), name, left, top, width, height);
    label->adjustSize(); // a static text sizes itself to its caption
    return label;
}

QPushButton* BitmapButton(QWidget* parent, const char* name, const char* glyph, QSize glyphSize,
                          int left) {
    auto* button = Place(new QPushButton(Caption(name), parent), name, left, 37, 89, 25);
    button->setIcon(LoadIcon(glyph, glyphSize));
    button->setIconSize(glyphSize);
    button->setAutoDefault(true); // Enter clicks the button that has the focus
    button->setEnabled(false);
    return button;
}
} // namespace

void TForm1::CreateLayout() {
    setWindowTitle(Caption("Form1"));
    // Fixed size with minimise and close but no maximise button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight);
    OwnSize::Keep(this);
    move(243, 139); // the designed position; KeepOnScreen moves it in where it does not fit
    // The layout was made for MS Sans Serif at 11 pixels. DejaVu Sans Condensed at the same
    // size is as wide within a few pixels, so every caption and status text fits its control;
    // the status bar uses it too, as the system's status-bar font is far wider here.
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(11);
    setFont(font);

    CreateToolBar();
    CreateGameBox();
    CreateNumberEntry();

    StatusBar1 = new StatusBar(this, QRect(0, 353, ClientWidth, 19));
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));

    setTabOrder(GroupBox1, InputEdit);
    setTabOrder(InputEdit, ListBox1);
    setTabOrder(ListBox1, DeleteButton);
    setTabOrder(DeleteButton, AddButton);
}

void TForm1::CreateToolBar() {
    CoolBar1 = Place(new QWidget(this), "CoolBar1", 0, 0, ClientWidth, 30);
    ToolBar1 = Place(new QWidget(CoolBar1), "ToolBar1", 9, 0, 387, 25);

    int slot = 0;
    auto button = [&](const char* name, const char* image) {
        auto* toolButton =
            Place(new QToolButton(ToolBar1), name, slot++ * ToolSlotWidth, 0, ToolSlotWidth, 22);
        toolButton->setAutoRaise(true); // flat, as tool-bar buttons are
        toolButton->setFocusPolicy(Qt::NoFocus);
        toolButton->setIcon(LoadIcon(image, QSize(16, 16)));
        toolButton->setIconSize(QSize(16, 16));
        toolButton->setToolTip(Hint(name));
        toolButton->setAccessibleName(Hint(name)); // its face is only a picture
        return toolButton;
    };
    auto divider = [&](const char* name) {
        auto* line =
            Place(new QFrame(ToolBar1), name, slot++ * ToolSlotWidth, 0, ToolSlotWidth, 22);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    };

    ToolButton1 = button("ToolButton1", "choose-file");
    ToolButton2 = button("ToolButton2", "open-file");
    ToolButton3 = divider("ToolButton3");
    ToolButton4 = button("ToolButton4", "run");
    ToolButton5 = button("ToolButton5", "clear");
    ToolButton6 = button("ToolButton6", "full-grid");
    ToolButton7 = divider("ToolButton7");
    RusLangButton = button("RusLangButton", "russian");
    EngLangButton = button("EngLangButton", "english");
    ToolButton11 = divider("ToolButton11");
    ToolButton8 = button("ToolButton8", "exit");

    // The language hints name both languages and never switch.
    RusLangButton->setToolTip(QStringLiteral("Russian/Русский"));
    EngLangButton->setToolTip(QStringLiteral("English/Английский"));
    RusLangButton->setAccessibleName(RusLangButton->toolTip());
    EngLangButton->setAccessibleName(EngLangButton->toolTip());
    CreateToolBarKeys();

    // One exclusive group: a click puts the clicked button down and the other up, and a
    // click on the button already down leaves it down. Both start up.
    auto* languages = new QButtonGroup(this);
    for (QToolButton* language : {RusLangButton, EngLangButton}) {
        language->setCheckable(true);
        languages->addButton(language);
    }
}

// The tool bar never takes the focus, so every command on it has a key. The file commands, the
// run and Exit have the desktop's standard keys. The list's two commands pair Ctrl+Shift with
// the keys that add and remove one entry elsewhere, as "clear everything" does in browsers;
// plain Delete stays the list's own and Ctrl+Delete the input field's. The languages take
// their initials. None of them is a key that the input field or the list uses itself, and
// Alt+Shift is left alone, as desktops switch the keyboard layout with it. They work
// wherever the focus is in the window, and not while a box or dialog is open.
void TForm1::CreateToolBarKeys() {
    // Without a desktop environment Qt names no key for Quit; Ctrl+Q is what desktops use.
    QList<QKeySequence> quit = QKeySequence::keyBindings(QKeySequence::Quit);
    if (quit.isEmpty())
        quit = {QKeySequence(Qt::CTRL | Qt::Key_Q)};
    const std::pair<QToolButton*, QList<QKeySequence>> keys[] = {
        {ToolButton1, QKeySequence::keyBindings(QKeySequence::Save)},
        {ToolButton2, QKeySequence::keyBindings(QKeySequence::Open)},
        {ToolButton4, {QKeySequence(Qt::Key_F5)}},
        {ToolButton5, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete)}},
        {ToolButton6, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Insert)}},
        {RusLangButton, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)}},
        {EngLangButton, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)}},
        {ToolButton8, quit},
    };
    for (const auto& [button, sequences] : keys) {
        auto* action = new QAction(this);
        action->setObjectName(button->objectName() + QStringLiteral("Key"));
        action->setShortcuts(sequences);
        connect(action, &QAction::triggered, button, &QToolButton::click);
        addAction(action);
    }
}

void TForm1::CreateGameBox() {
    GroupBox1 = Place(new QGroupBox(Caption("GroupBox1"), this), "GroupBox1", 8, 32, 177, 97);
    auto radio = [&](const char* name, int top, int width) {
        auto* button =
            Place(new GameRadioButton(Caption(name), GroupBox1), name, 16, top, width, 17);
        FitCaption(button);
        return button;
    };
    RadioButton1 = radio("RadioButton1", 20, 57);
    RadioButton2 = radio("RadioButton2", 44, 57);
    RadioButton3 = radio("RadioButton3", 68, 65);

    GameGroup = new QButtonGroup(this);
    GameGroup->setObjectName(QStringLiteral("GameGroup"));
    GameGroup->addButton(RadioButton1, 1);
    GameGroup->addButton(RadioButton2, 2);
    GameGroup->addButton(RadioButton3, 3);
    static_cast<GameRadioButton*>(RadioButton1)->KeepTabOnSelectedGame(); // none selected yet
}

// The layout's widths were made for a narrower font than most desktops have: a game button
// grows to the right when its caption needs it, so no caption is ever cut off.
void FitCaption(QRadioButton* button) {
    button->resize(std::max(button->width(), button->sizeHint().width()), button->height());
}

void TForm1::CreateNumberEntry() {
    AddButton = BitmapButton(this, "AddButton", "add", QSize(18, 19), 201);
    AddButton->setDefault(true);
    DeleteButton = BitmapButton(this, "DeleteButton", "delete", QSize(19, 19), 301);
    StaticText1 = StaticText(this, "StaticText1", 214, 68, 66, 17);
    StaticText2 = StaticText(this, "StaticText2", 301, 68, 84, 17);

    InputEdit = Place(new QLineEdit(this), "InputEdit", 216, 84, 57, 21);
    InputEdit->setMaxLength(std::numeric_limits<int>::max()); // no limit, as typing has none
    InputEdit->setToolTip(Hint("InputEdit"));

    ListBox1 = Place(new QListWidget(this), "ListBox1", 312, 84, 57, 260);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setToolTip(Hint("ListBox1"));

    // A screen reader names each field by the label above it, in the language in force (the
    // language switch names them again); Qt's own fallback to a buddy's text reaches the
    // input field but not the list.
    StaticText1->setBuddy(InputEdit);
    StaticText2->setBuddy(ListBox1);
    for (QLabel* label : {StaticText1, StaticText2})
        label->buddy()->setAccessibleName(label->text());
}
