// The main window: its layout, game selection, warnings and the two interface languages.

#include "app/ErrorBoxText.h"
#include "shared/QtPlatformServices.h"
#include "support/WindowFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace {
// Every caption and hint of the window, to compare whole states of the texts.
QStringList AllTexts(const TForm1& form) {
    // The list starts with the window title, so a change to it shows up. Each widget then adds one
    // entry that joins its object name, caption and tooltip, so comparing two lists catches a
    // change to any of the three on any widget. Both lists come from the same form, so the
    // comparison relies on findChildren giving its children in the same order each time.
    QStringList texts{form.windowTitle()};
    for (const QWidget* widget : form.findChildren<QWidget*>()) {
        QString text;
        // QGroupBox is tested first. QAbstractButton covers the push, radio and tool buttons. Any
        // other widget gets an empty caption but still adds its name and tooltip.
        if (auto* box = qobject_cast<const QGroupBox*>(widget))
            text = box->title();
        else if (auto* button = qobject_cast<const QAbstractButton*>(widget))
            text = button->text();
        else if (auto* label = qobject_cast<const QLabel*>(widget))
            text = label->text();
        texts << widget->objectName() + " [" + text + "] {" + widget->toolTip() + "}";
    }
    return texts;
}
} // namespace

// Each slot opens a fresh window through its own WindowFixture, so no state carries from one slot
// to the next. Beeps and warnings are read from the fixture's services log. Only the box test
// builds a QtPlatformServices of its own.
class WindowTest : public QObject {
    Q_OBJECT

  private slots:
    // This is the state right after Open with nothing clicked. A checkedId of -1 means no button
    // in GameGroup is checked. Add and Delete stay disabled until a game is chosen, while
    // ToolButton6 is already enabled.
    void firstStartShowsTheRussianLayoutWithNothingChosen() {
        WindowFixture window;
        TForm1& form = window.Open();
        QCOMPARE(form.windowTitle(), "Tarvelix");
        QCOMPARE(form.GroupBox1->title(), " Выберите тип игры ");
        QCOMPARE(form.AddButton->text(), "Добавить");
        QCOMPARE(form.State.Language.Text(), "Russian");
        QVERIFY(form.RusLangButton->isChecked());
        QVERIFY(!form.EngLangButton->isChecked());
        QCOMPARE(form.GameGroup->checkedId(), -1);
        QVERIFY(!form.AddButton->isEnabled());
        QVERIFY(!form.DeleteButton->isEnabled());
        QVERIFY(form.ToolButton6->isEnabled());
        for (int panel = 0; panel < StatusBar::PanelCount; ++panel)
            QCOMPARE(window.Panel(panel), QString());
        QVERIFY(window.services.log.isEmpty());
    }

    // Each rectangle is relative to the control's parent, as QWidget::geometry is. Tool buttons
    // are therefore placed inside their bar, and panels inside their bar.
    void controlsSitWhereTheLayoutPutsThem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("GroupBox1") << "GroupBox1" << QRect(8, 32, 177, 97);
        QTest::newRow("RadioButton1") << "RadioButton1" << QRect(16, 20, 57, 17);
        QTest::newRow("RadioButton2") << "RadioButton2" << QRect(16, 44, 57, 17);
        QTest::newRow("RadioButton3") << "RadioButton3" << QRect(16, 68, 65, 17);
        QTest::newRow("AddButton") << "AddButton" << QRect(201, 37, 89, 25);
        QTest::newRow("DeleteButton") << "DeleteButton" << QRect(301, 37, 89, 25);
        QTest::newRow("InputEdit") << "InputEdit" << QRect(216, 84, 57, 21);
        QTest::newRow("ListBox1") << "ListBox1" << QRect(312, 84, 57, 260);
        QTest::newRow("CoolBar1") << "CoolBar1" << QRect(0, 0, 400, 30);
        QTest::newRow("ToolBar1") << "ToolBar1" << QRect(9, 0, 387, 25);
        QTest::newRow("StatusBar1") << "StatusBar1" << QRect(0, 353, 400, 19);
        const char* toolBar[] = {"ToolButton1",   "ToolButton2",  "ToolButton3", "ToolButton4",
                                 "ToolButton5",   "ToolButton6",  "ToolButton7", "RusLangButton",
                                 "EngLangButton", "ToolButton11", "ToolButton8"};
        // The eleven tool buttons sit side by side, 23 px apart, in this order. For example, slot
        // 7, RusLangButton, starts at x = 23 * 7 = 161 and ends at 183.
        for (int slot = 0; slot < 11; ++slot)
            QTest::newRow(toolBar[slot]) << toolBar[slot] << QRect(23 * slot, 0, 23, 22);
        // The panels at x 0–99, 200–249 and 250–399 end exactly at the window's 400 px width;
        // 100–199 is left to the other panels.
        QTest::newRow("Panel0") << "Panel0" << QRect(0, 0, 100, 19);
        QTest::newRow("Panel3") << "Panel3" << QRect(200, 0, 50, 19);
        QTest::newRow("Panel4") << "Panel4" << QRect(250, 0, 150, 19);
    }
    void controlsSitWhereTheLayoutPutsThem() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        WindowFixture window;
        TForm1& form = window.Open();
        // Every row also checks the fixed 400 x 372 window. Equal minimum and maximum sizes keep
        // it from being resized, and no maximise button is offered.
        QCOMPARE(form.size(), QSize(400, 372));
        QCOMPARE(form.minimumSize(), form.maximumSize()); // not resizable
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        // findChild searches the whole tree by object name, so tool buttons and panels nested in
        // their bars are found too.
        auto* widget = form.findChild<QWidget*>(name);
        QVERIFY(widget);
        // A radio button may grow to the right when the platform's font needs more room
        // for its caption; its place never moves.
        if (qobject_cast<QRadioButton*>(widget)) {
            QCOMPARE(widget->pos(), geometry.topLeft());
            QCOMPARE(widget->height(), geometry.height());
            QVERIFY(widget->width() >= geometry.width());
        } else {
            QCOMPARE(widget->geometry(), geometry);
        }
    }

    // The names are sorted so the result does not depend on child order. Any added or lost tooltip
    // fails the comparison. ToolButton3, ToolButton7, ToolButton11 and the push buttons must have
    // none.
    void hintsOnlyOnTheFieldsAndToolButtons() {
        WindowFixture window;
        TForm1& form = window.Open();
        QStringList withHint;
        for (const QWidget* widget : form.findChildren<QWidget*>())
            if (!widget->toolTip().isEmpty())
                withHint << widget->objectName();
        withHint.sort();
        QStringList expected{"EngLangButton", "InputEdit",   "ListBox1",    "RusLangButton",
                             "ToolButton1",   "ToolButton2", "ToolButton4", "ToolButton5",
                             "ToolButton6",   "ToolButton8"};
        QCOMPARE(withHint, expected);
        // Two hints are checked by text in the Russian layout. The EngLangButton hint names the
        // language in both languages.
        QCOMPARE(form.ToolButton4->toolTip(), "Начать процесс");
        QCOMPARE(form.EngLangButton->toolTip(), "English/Английский");
    }

    // Choosing a game fills the first three panels: the game's name, M and N. N is 0 here because
    // the list is empty. Later, one item placed in ListBox1 makes N = 1.
    void selectingAGamePutsItsRowInForce() {
        WindowFixture window;
        TForm1& form = window.Open();
        form.RadioButton2->click();
        QCOMPARE(window.Panel(0), "Тип игры : 6 из 40");
        QCOMPARE(window.Panel(1), "M = 6");
        QCOMPARE(window.Panel(2), "N = 0");
        QCOMPARE(window.Panel(3), QString());
        QCOMPARE(window.Panel(4), QString());
        QVERIFY(form.AddButton->isEnabled());
        QCOMPARE(form.State.GameType, 2);
        QCOMPARE(form.State.MinNumber, 1);
        QCOMPARE(form.State.MaxNumber, 40);

        // A switch takes the whole new row and clears the flags, but keeps the list.
        form.ListBox1->addItem("17");
        // The flag is set straight in the state, bypassing the checks, to see whether switching
        // games clears it.
        form.State.Used[17] = 1;
        // Switching to game 3 brings its range 0 to 9 and clears flag 17. The hand-added item
        // stays in the list, so N reads 1.
        form.RadioButton3->click();
        QCOMPARE(form.State.GameName, "Пик 5");
        QCOMPARE(window.Panel(0), "Тип игры : Пик 5");
        QCOMPARE(window.Panel(1), "M = 5");
        QCOMPARE(window.Panel(2), "N = 1");
        QCOMPARE(form.State.MinNumber, 0);
        QCOMPARE(form.State.MaxNumber, 9);
        QCOMPARE(form.State.Used[17], 0);
        QCOMPARE(form.ListBox1->count(), 1);

        // The button already checked brings nothing: the flags stay.
        form.State.Used[3] = 1;
        // Flag 3 surviving shows that a click on the radio button already checked does not apply
        // the game row again.
        form.RadioButton3->click();
        QCOMPARE(form.State.Used[3], 1);
        QVERIFY(window.services.log.isEmpty());
    }

    // The language column is handed to InterfaceLanguage as it stands. Game 0 clicks no radio
    // button, and 1 to 3 click the matching one. The "5" rows show that the count in the message
    // follows the chosen game: game 1 gives 5, game 2 gives 6.
    void errorsBeepThenWarnInTheInterfaceLanguage_data() {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<int>("game");
        QTest::addColumn<unsigned>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("1 ru") << QByteArray("Russian") << 0 << 1u
                              << "Ошибка: Не выбран тип игры...";
        QTest::newRow("1 en") << QByteArray("English") << 0 << 1u
                              << "Error: Game type not choosen...";
        QTest::newRow("2 en") << QByteArray("English") << 1 << 2u
                              << "Error: Entered is not digit...";
        QTest::newRow("3 ru") << QByteArray("Russian") << 1 << 3u
                              << "Ошибка: Введенное число находится за допустимыми пределами...";
        QTest::newRow("4 en") << QByteArray("English") << 3 << 4u
                              << "Error: Dublicated digits is not allowed in this game type...";
        QTest::newRow("5 ru, 5 of 36")
            << QByteArray("Russian") << 1 << 5u
            << "Ошибка: Для данного типа игры необходимо ввести не менее 5 чисел...";
        QTest::newRow("5 en, 6 of 40")
            << QByteArray("English") << 2 << 5u
            << "Error: For this game type you must enter not less then 6 digits...";
        // A hand-edited language shows the Russian text rather than an empty box.
        QTest::newRow("4, language in lower case")
            << QByteArray("english") << 1 << 4u
            << "Ошибка: Повторение чисел в данном типе игры не допускается...";
    }
    // The language is set straight into the state rather than through the buttons, so any text,
    // including one neither button would set, reaches Error. The log must hold exactly one beep
    // followed by one warning.
    void errorsBeepThenWarnInTheInterfaceLanguage() {
        QFETCH(QByteArray, language);
        QFETCH(int, game);
        QFETCH(unsigned, code);
        QFETCH(QString, text);
        WindowFixture window;
        TForm1& form = window.Open();
        // With game 0 nothing is clicked, so code 1 is raised with no game in force.
        if (game == 1)
            form.RadioButton1->click();
        if (game == 2)
            form.RadioButton2->click();
        if (game == 3)
            form.RadioButton3->click();
        form.State.Language = InterfaceLanguage(language.toStdString());
        form.Error(code);
        QCOMPARE(window.services.log, QStringList({"beep", "warning: " + text}));
        QCOMPARE(form.State.Language.Text(), language.toStdString()); // reporting changes nothing
    }

    // The snapshot is taken in Russian after choosing game 1. The window then goes to English and
    // back. Every caption, title and tooltip the English switch changes must come back exactly, or
    // the final comparison fails.
    void languageRoundTripRestoresEveryText() {
        WindowFixture window;
        TForm1& form = window.Open();
        form.RadioButton1->click();
        const QStringList russian = AllTexts(form);

        form.EngLangButton->click();
        QCOMPARE(form.State.Language.Text(), "English");
        QVERIFY(form.EngLangButton->isChecked());
        QVERIFY(!form.RusLangButton->isChecked());
        QCOMPARE(form.GroupBox1->title(), " Choice game type ");
        QCOMPARE(form.RadioButton3->text(), "Peak 5");
        QCOMPARE(form.StaticText2->text(), "Added digits:");
        QCOMPARE(form.InputEdit->toolTip(), "Digits input filed");
        QCOMPARE(form.ToolButton1->toolTip(), "Choice result filename");
        // What never switches: the selection, the status bar, the language hints.
        QVERIFY(form.RadioButton1->isChecked());
        // Panel 0 keeps its Russian text after the switch, as do the language buttons' hints and
        // the title.
        QCOMPARE(window.Panel(0), "Тип игры : 5 из 36");
        QCOMPARE(form.RusLangButton->toolTip(), "Russian/Русский");
        QCOMPARE(form.windowTitle(), "Tarvelix");

        // A click on the button already down keeps it down and changes nothing.
        const QStringList english = AllTexts(form);
        form.EngLangButton->click();
        QVERIFY(form.EngLangButton->isChecked());
        QCOMPARE(AllTexts(form), english);

        form.RusLangButton->click();
        QCOMPARE(AllTexts(form), russian);
        QCOMPARE(form.State.Language.Text(), "Russian");
        QVERIFY(window.services.log.isEmpty());
    }

    // Return in the field acts only through AddButton. With no game chosen the button is disabled,
    // so nothing is added and no warning is logged.
    void enterInTheInputFieldClicksAddOnceAGameIsChosen() {
        WindowFixture window;
        TForm1& form = window.Open();
        form.InputEdit->setText("5");
        QTest::keyClick(form.InputEdit, Qt::Key_Return);
        QCOMPARE(form.ListBox1->count(), 0); // AddButton is still disabled
        QVERIFY(window.services.log.isEmpty());

        form.RadioButton1->click();
        form.InputEdit->setText("5");
        QTest::keyClick(form.InputEdit, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(form.ListBox1->count(), 0); // only a plain Enter
        // A plain Return adds the number, empties the field and reports in panel 4.
        QTest::keyClick(form.InputEdit, Qt::Key_Return);
        QCOMPARE(form.ListBox1->count(), 1);
        QCOMPARE(form.InputEdit->text(), QString());
        QCOMPARE(window.Panel(4), "Число внесено в список...");
    }

    // A full stop is added only when the last character's code is above that of '.'. For example,
    // '/' (U+002F) is just above '.' (U+002E) and gets one, while '-' (U+002D) and a blank are
    // below it and get none. An empty message stays empty.
    void errorBoxAddsAFullStopAfterCharactersThatSortAfterIt_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Disk full"
                                << "Disk full.";
        QTest::newRow("full stop") << "Done."
                                   << "Done.";
        QTest::newRow("hyphen sorts below") << "x -"
                                            << "x -";
        QTest::newRow("blank") << "x "
                               << "x ";
        QTest::newRow("digit") << "I/O error 32"
                               << "I/O error 32.";
        QTest::newRow("slash") << "a/"
                               << "a/.";
        QTest::newRow("Cyrillic") << "Ошибка"
                                  << "Ошибка.";
        QTest::newRow("empty") << ""
                               << "";
    }
    void errorBoxAddsAFullStopAfterCharactersThatSortAfterIt() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ErrorBoxText(message), shown);
    }

    // Each text against the room its control has, measured with the font the control really
    // gets. room 0: the control's own width; otherwise the layout's width for a control that
    // sizes itself to its caption.
    void everyTextShowsWhole_data() {
        // A row with an empty text column measures the control's own caption as the language click
        // left it.
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text"); // empty: the control's own caption
        QTest::addColumn<int>("room");
        // The same panel texts are measured under both languages.
        const QString panelTexts[][2] = {
            {"Panel0", "Тип игры : 5 из 36"},
            {"Panel0", "Тип игры : 6 из 40"},
            {"Panel0", "Тип игры : Пик 5"},
            {"Panel1", "M = 6"},
            {"Panel2", "N = 40"},
            {"Panel3", "3838380"}, // every 6 of 40
            {"Panel4", "Число внесено в список..."},
            {"Panel4", "Закончено..."},
            {"Panel4", "Прервано..."},
        };
        // Every control is listed twice, once per language. The row name is prefixed "ru " or "en
        // " so each is unique, e.g. "en StaticText2".
        for (const bool english : {false, true}) {
            const QString language = english ? "en " : "ru ";
            for (const char* name : {"GroupBox1", "RadioButton1", "RadioButton2", "RadioButton3",
                                     "AddButton", "DeleteButton"})
                QTest::newRow(qPrintable(language + name)) << english << name << QString() << 0;
            // The two static labels are measured against fixed widths of 66 and 84 px rather than
            // their own width.
            QTest::newRow(qPrintable(language + "StaticText1"))
                << english << "StaticText1" << QString() << 66;
            QTest::newRow(qPrintable(language + "StaticText2"))
                << english << "StaticText2" << QString() << 84;
            for (const auto& [panel, text] : panelTexts)
                QTest::newRow(qPrintable(language + panel + " " + text))
                    << english << panel << text << 0;
        }
    }
    void everyTextShowsWhole() {
        QFETCH(bool, english);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(int, room);
        WindowFixture window;
        TForm1& form = window.Open();
        (english ? form.EngLangButton : form.RusLangButton)->click();
        auto* control = form.findChild<QWidget*>(name);
        QVERIFY(control);
        // Only a QLabel takes the row's text. A text given for any other control is ignored.
        if (auto* panel = qobject_cast<QLabel*>(control); panel && !text.isEmpty())
            panel->setText(text);
        // With room 0 the control's current width is the limit. For a radio button that can be
        // wider than the layout's figure.
        if (room == 0)
            room = control->width();

        // What the control needs to show its whole text, with its frame, margins, indicator
        // or glyph, as the style draws it.
        int needed = control->sizeHint().width();
        if (auto* box = qobject_cast<QGroupBox*>(control))
            needed = box->minimumSizeHint().width(); // the title; the buttons sit inside
        QVERIFY2(needed <= room, qPrintable(QStringLiteral("%1 needs %2 px, has %3 (font %4)")
                                                .arg(name)
                                                .arg(needed)
                                                .arg(room)
                                                .arg(QFontInfo(control->font()).family())));
        // A control that grew to its text still sits inside its parent.
        QVERIFY(control->geometry().right() < control->parentWidget()->width());
    }

    // The real boxes: the test closes each one as soon as it is up.
    void boxesBelongToTheWindowAndSitMidScreen_data() {
        // The column picks ShowWarning or ShowErrorBox.
        QTest::addColumn<bool>("error");
        QTest::newRow("warning") << false;
        QTest::newRow("error box") << true;
    }
    void boxesBelongToTheWindowAndSitMidScreen() {
        QFETCH(bool, error);
        WindowFixture window;
        TForm1& form = window.Open();
        // The form is shown and exposed first so it has a native window to compare as the box's
        // transient parent.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        bool shown = false;
        QWidget* owner = nullptr;
        QWindow* transientParent = nullptr;
        QRect geometry;
        bool maximisable = true;
        QTimer poll;
        // Every 10 ms the timer looks for the active modal widget. It records the widget's owner,
        // transient parent, frame geometry and maximise flag, then closes it. The results are read
        // only after the show call returns, so they must be caught while the box is up.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // Ticks before the box exists or becomes visible are skipped, so its geometry is read
            // only once it is placed.
            if (!modal || !modal->isVisible())
                return;
            shown = true;
            owner = modal->parentWidget();
            transientParent = modal->windowHandle()->transientParent();
            geometry = modal->frameGeometry();
            maximisable = modal->windowFlags() & Qt::WindowMaximizeButtonHint;
            modal->close();
        });
        poll.start(10);
        QtPlatformServices services;
        if (error)
            services.ShowErrorBox(&form, "Unable to write to ./tarvelix.ini.");
        else
            services.ShowWarning(&form, "Error: Entered is not digit...");

        QVERIFY(shown);
        QCOMPARE(owner, &form);
        QCOMPARE(transientParent, form.windowHandle());
        QVERIFY(!maximisable);
        // A centre off by one pixel on each axis still passes, since 1 + 1 = 2.
        const QPoint screenCentre = form.screen()->availableGeometry().center();
        QVERIFY2((geometry.center() - screenCentre).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("box frame at %1,%2 %3x%4")
                                .arg(geometry.x())
                                .arg(geometry.y())
                                .arg(geometry.width())
                                .arg(geometry.height())));
    }

    // What a screen reader says for each field: its label, in the language in force.
    void fieldsAreNamedByTheirLabels_data() {
        // An empty language column calls RussianLang directly instead of clicking a button.
        QTest::addColumn<QString>("language"); // the button clicked, if any
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("list");
        QTest::newRow("the layout") << ""
                                    << "Поле ввода:"
                                    << "Введены числа:";
        QTest::newRow("English") << "EngLangButton"
                                 << "Input field:"
                                 << "Added digits:";
        QTest::newRow("back to Russian") << "RusLangButton"
                                         << "Поле ввода:"
                                         << "Введены числа:";
    }
    void fieldsAreNamedByTheirLabels() {
        QFETCH(QString, language);
        QFETCH(QString, input);
        QFETCH(QString, list);
        WindowFixture window;
        // The settings file is written before Open, so the window starts from it.
        WriteWholeFile("tarvelix.ini", "[Default]\r\nLanguage=russian\r\n"); // the layout's texts
        TForm1& form = window.Open();
        // Every row switches to English first. The expected names therefore show that the
        // accessible names follow the later switch rather than keeping what Open set.
        form.EngLangButton->click();
        if (!language.isEmpty())
            form.findChild<QToolButton*>(language)->click();
        else
            form.RussianLang();
        QCOMPARE(QAccessible::queryAccessibleInterface(form.InputEdit)->text(QAccessible::Name),
                 input);
        QCOMPARE(QAccessible::queryAccessibleInterface(form.ListBox1)->text(QAccessible::Name),
                 list);
    }

    // A screen reader finds the status bar by its role and reads each panel as a text. (That
    // it hears each message, the same one again included, needs the accessibility bus: the
    // check in tests/desktop listens there.)
    void theStatusBarIsOneToAScreenReader() {
        WindowFixture window;
        TForm1& form = window.Open();
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(form.StatusBar1);
        // The bar must expose one accessible child per panel.
        QCOMPARE(bar->role(), QAccessible::StatusBar);
        QCOMPARE(bar->childCount(), StatusBar::PanelCount);
        ChooseGame(form, 1);
        Type(form, {"7"});
        // One entry per panel index read below. After one number for game 1, panel 3 reads "0" and
        // N reads 1.
        const QStringList texts{"Тип игры : 5 из 36", "M = 5", "N = 1", "0",
                                "Число внесено в список..."};
        for (int panel = 0; panel < StatusBar::PanelCount; ++panel) {
            QCOMPARE(bar->child(panel)->role(), QAccessible::StaticText);
            QCOMPARE(bar->child(panel)->text(QAccessible::Name), texts[panel]);
        }
    }

    // ToolButton8 must hide the window it was shown from.
    void exitClosesTheWindow() {
        WindowFixture window;
        TForm1& form = window.Open();
        form.show();
        form.ToolButton8->click();
        QVERIFY(!form.isVisible());
    }
};

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
