// The window used from the keyboard: where the focus starts and goes, what the list's
// selection allows, and the tool bar's keys.

#include "support/WindowFixture.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>

namespace {
// Kept as a named value because toolBarCommandsHaveKeys compares the fetched key against it to
// choose the language written to the settings file; the other combinations are only built inside
// the data function.
const QKeySequence ctrlShiftR(Qt::CTRL | Qt::SHIFT | Qt::Key_R);

// The window shown and active, so keys reach the control with the focus.
TForm1& OpenActive(WindowFixture& window) {
    // The caller gets the form only once it has been shown and waited for. A failed wait only
    // warns, so focusFollowsTheTabOrderOfTheLayout checks isActiveWindow itself.
    TForm1& form = window.Open();
    form.show();
    if (!QTest::qWaitForWindowActive(&form))
        qWarning("the window did not become active");
    return form;
}

// Gives "(none)" rather than dereferencing null when nothing holds the focus, so a failed
// comparison still prints a readable name.
QString FocusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("(none)");
}

// Only real keys are here: the "start", "Slip<n>" and "click<n>" words are handled by the test
// functions before Press is reached.
const QMap<QString, int> Keys{{"Tab", Qt::Key_Tab},
                              {"Backtab", Qt::Key_Backtab},
                              {"Down", Qt::Key_Down},
                              {"Up", Qt::Key_Up},
                              {"Space", Qt::Key_Space}};

void Press(const QString& key) {
    // Backtab goes with Shift held, as a real Shift+Tab would; every other key in the map is sent
    // with no modifiers.
    const Qt::KeyboardModifiers modifiers = key == "Backtab" ? Qt::ShiftModifier : Qt::NoModifier;
    // The key goes to whichever widget has the focus at that moment, so each step of a path acts
    // where the step before left the focus.
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(Keys.value(key)), modifiers);
}
} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

  private slots:
    // A path is "start:<control>" followed by "<key>:<control the focus is on afterwards>".
    void focusFollowsTheTabOrderOfTheLayout_data() {
        // A savedGame of 0 writes no settings file, and a selectedEntry of -1 leaves the list
        // without a current row.
        QTest::addColumn<int>("savedGame");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("selectedEntry");
        QTest::addColumn<QString>("path");
        // While no game is in force the first game button stands in for the group.
        QTest::newRow("first start: no game, both buttons disabled")
            << 0 << QStringList() << -1
            << "start:RadioButton1 Tab:InputEdit Tab:ListBox1 Tab:RadioButton1 "
               "Backtab:ListBox1 Backtab:InputEdit Backtab:RadioButton1";
        // A code of 7 is expected to act like no game: Backtab from RadioButton1 wraps to
        // ListBox1, so AddButton stays out of the chain.
        QTest::newRow("a saved game code other than 1-3 is no game either")
            << 7 << QStringList() << -1 << "start:RadioButton1 Backtab:ListBox1 Tab:RadioButton1";
        // Space checks the focused RadioButton1, which puts a game in force, and from then on
        // AddButton is expected between ListBox1 and the group.
        QTest::newRow("first start: Space chooses a game, then Add takes part")
            << 0 << QStringList() << -1
            << "start:RadioButton1 Space:RadioButton1 Tab:InputEdit Tab:ListBox1 Tab:AddButton "
               "Tab:RadioButton1";
        // Down moves the focus to RadioButton2, yet Backtab from InputEdit is expected to return
        // to RadioButton1, because no game was chosen.
        QTest::newRow("first start: an arrow only moves, Tab keeps to the first button")
            << 0 << QStringList() << -1
            << "start:RadioButton1 Down:RadioButton2 Tab:InputEdit Backtab:RadioButton1";
        QTest::newRow("restored game, AddButton enabled")
            << 2 << QStringList() << -1
            << "start:RadioButton2 Tab:InputEdit Tab:ListBox1 Tab:AddButton Tab:RadioButton2 "
               "Backtab:AddButton Backtab:ListBox1 Backtab:InputEdit Backtab:RadioButton2";
        // With row 0 current, DeleteButton is expected in the chain before AddButton in both
        // directions.
        QTest::newRow("an entry selected, DeleteButton enabled too")
            << 3 << QStringList{"1", "2"} << 0
            << "start:RadioButton3 Tab:InputEdit Tab:ListBox1 Tab:DeleteButton Tab:AddButton "
               "Tab:RadioButton3 Backtab:AddButton Backtab:DeleteButton Backtab:ListBox1";
        // Arrows check the button they land on, so after Up the game in force is 2, and Tab from
        // AddButton comes back to RadioButton2.
        QTest::newRow("arrows select inside the group, Tab follows the selection")
            << 1 << QStringList() << -1
            << "start:RadioButton1 Down:RadioButton2 Down:RadioButton3 Tab:InputEdit "
               "Backtab:RadioButton3 Up:RadioButton2 Backtab:AddButton Tab:RadioButton2";
        // "Slip<n>": the mouse pressed on game button n and let go off it, which selects
        // nothing but leaves the focus there.
        QTest::newRow("a game button pressed but not clicked")
            << 2 << QStringList() << -1
            << "start:RadioButton2 Slip1:RadioButton1 Tab:RadioButton2 Tab:InputEdit "
               "Backtab:RadioButton2 Backtab:AddButton";
    }
    void focusFollowsTheTabOrderOfTheLayout() {
        QFETCH(int, savedGame);
        QFETCH(QStringList, entries);
        QFETCH(int, selectedEntry);
        QFETCH(QString, path);

        WindowFixture window;
        // For savedGame 2 the file holds "[Default]\r\nGametype=2". For 0 nothing is written, so
        // the form opens as on a first start.
        if (savedGame != 0)
            WriteWholeFile("tarvelix.ini", "[Default]\r\nGametype=" + std::to_string(savedGame));
        TForm1& form = OpenActive(window);
        QVERIFY(form.isActiveWindow());
        // Taken before Type and setCurrentRow run, so the "start" step checks where the focus was
        // when the window became active.
        const QWidget* start = QApplication::focusWidget();
        Type(form, entries);
        if (selectedEntry >= 0)
            form.ListBox1->setCurrentRow(selectedEntry);

        // "Tab:InputEdit" gives key "Tab" and expected "InputEdit"; section(':', 1) keeps
        // everything after the first colon.
        for (const QString& step : path.split(' ')) {
            const QString key = step.section(':', 0, 0);
            const QString expected = step.section(':', 1);
            if (key == "start") {
                // A null start compares as an empty string, so the failure shows the expected name
                // instead of crashing.
                QCOMPARE(start ? start->objectName() : QString(), expected);
                continue;
            }
            if (key.startsWith("Slip")) {
                // mid(4) drops "Slip", so "Slip1" gives game button 1.
                QRadioButton* game = form.GameButton(key.mid(4).toInt());
                QTest::mousePress(game, Qt::LeftButton);
                // The release at (-20, -20) falls outside the button, so the press never becomes a
                // click and the button stays unchecked.
                QTest::mouseRelease(game, Qt::LeftButton, {}, QPoint(-20, -20));
                QCOMPARE(FocusName(), expected);
                QVERIFY(!game->isChecked());
                continue;
            }
            Press(key);
            // On failure the message reads, for example, "Tab:InputEdit went to ListBox1".
            QVERIFY2(FocusName() == expected, qPrintable(step + " went to " + FocusName()));
            // Tab never brings the focus to a game button that is not the game in force, or
            // to another than the first while there is none.
            auto* game = qobject_cast<QRadioButton*>(QApplication::focusWidget());
            // Arrow steps are left out because arrows move within the group; only Tab, Backtab and
            // Space landings are held to the rule.
            if (game && key != "Down" && key != "Up") {
                // A checkedId of -1 means no button in GameGroup is checked.
                if (form.GameGroup->checkedId() == -1) {
                    QCOMPARE(game, form.RadioButton1);
                } else {
                    QVERIFY(game->isChecked());
                    // The button's id in GameGroup must equal the stored game code, for example
                    // RadioButton3 with GameType 3.
                    QCOMPARE(form.State.GameType, form.GameGroup->id(game));
                }
            }
        }
        // The fixture's log must stay empty, so no dialog or failure was recorded during the walk.
        QVERIFY(window.services.log.isEmpty());
    }

    // "keys" acts on the list, which starts with the focus on InputEdit and no selection;
    // "click<row>" is a mouse click on that entry.
    void deleteRemovesOnlyTheEntryTheUserSelected_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<bool>("deleteEnabled");
        QTest::addColumn<QStringList>("afterDelete");
        const QStringList all{"5", "6", "7"};
        QTest::newRow("Tab into the list selects nothing")
            << "Tab" << QStringList() << false << all;
        QTest::newRow("Space selects the current entry")
            << "Tab Space" << QStringList{"5"} << true << QStringList{"6", "7"};
        QTest::newRow("Down selects the next entry")
            << "Tab Down" << QStringList{"6"} << true << QStringList{"5", "7"};
        QTest::newRow("a click selects its entry")
            << "click2" << QStringList{"7"} << true << QStringList{"5", "6"};
        // The second click on row 1 carries Ctrl and takes the selection back. DeleteButton is
        // still expected enabled, yet the delete removes nothing.
        QTest::newRow("a selection that was taken back")
            << "click1 click1" << QStringList() << true << all;
    }
    void deleteRemovesOnlyTheEntryTheUserSelected() {
        QFETCH(QString, keys);
        QFETCH(QStringList, selected);
        QFETCH(bool, deleteEnabled);
        QFETCH(QStringList, afterDelete);

        WindowFixture window;
        TForm1& form = OpenActive(window);
        ChooseGame(form, 1);
        Type(form, {"5", "6", "7"});
        // The focus is set last, so the first "Tab" in a row moves from InputEdit into ListBox1.
        form.InputEdit->setFocus();
        for (const QString& key : keys.split(' ')) {
            if (key.startsWith("click")) {
                // mid(5) drops "click", so "click2" picks row 2, whose text is "7".
                const QRect entry =
                    form.ListBox1->visualItemRect(form.ListBox1->item(key.mid(5).toInt()));
                // A second click with Ctrl takes the selection back, as in any list.
                const Qt::KeyboardModifiers modifiers =
                    form.ListBox1->item(key.mid(5).toInt())->isSelected() ? Qt::ControlModifier
                                                                          : Qt::NoModifier;
                // The click goes to the viewport, because visualItemRect is in viewport
                // coordinates.
                QTest::mouseClick(form.ListBox1->viewport(), Qt::LeftButton, modifiers,
                                  entry.center());
            } else {
                Press(key);
            }
        }
        QStringList selectedTexts;
        for (const QListWidgetItem* item : form.ListBox1->selectedItems())
            selectedTexts << item->text();
        QCOMPARE(selectedTexts, selected);
        QCOMPARE(form.DeleteButton->isEnabled(), deleteEnabled);

        // click() on a disabled button does nothing, so the rows with deleteEnabled false keep all
        // three entries.
        form.DeleteButton->click();
        QCOMPARE(Entries(form), afterDelete);
        // After one of three entries is removed, the text expected is "N = 2".
        QCOMPARE(window.Panel(2), QStringLiteral("N = %1").arg(afterDelete.size()));
        // The check applies only when an entry was actually removed.
        if (afterDelete.size() < 3) {
            // After a delete nothing looks selected, as DeleteButton is disabled again.
            QVERIFY(form.ListBox1->selectedItems().isEmpty());
            QVERIFY(!form.DeleteButton->isEnabled());
        }
        QVERIFY(window.services.log.isEmpty());
    }

    // The focus stays in the input field with a number half typed, as while a user types
    // numbers: the field keeps its text, so it never takes one of these keys for itself.
    void toolBarCommandsHaveKeys_data() {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("language");
        const auto ctrlShift = [](Qt::Key key) { return QKeySequence(Qt::CTRL | Qt::SHIFT | key); };
        // Ctrl+S only records the save dialog in the fixture's log; no file is shown.
        QTest::newRow("Ctrl+S chooses the file")
            << QKeySequence(Qt::CTRL | Qt::Key_S) << QStringList{"save dialog: "} << QString()
            << true << 5 << "Russian";
        QTest::newRow("Ctrl+O shows it") << QKeySequence(Qt::CTRL | Qt::Key_O) << QStringList()
                                         << "def_res.txt, 2 lines" << true << 5 << "Russian";
        QTest::newRow("F5 runs") << QKeySequence(Qt::Key_F5) << QStringList{"save dialog: "}
                                 << "def_res.txt, 4 lines" << true << 5 << "Russian";
        QTest::newRow("Ctrl+Shift+Delete clears the list")
            << ctrlShift(Qt::Key_Delete) << QStringList() << QString() << true << 0 << "Russian";
        // The list is expected to go from 5 entries to 36.
        QTest::newRow("Ctrl+Shift+Insert fills the game's range")
            << ctrlShift(Qt::Key_Insert) << QStringList() << QString() << true << 36 << "Russian";
        QTest::newRow("Ctrl+Shift+E is English")
            << ctrlShift(Qt::Key_E) << QStringList() << QString() << true << 5 << "English";
        QTest::newRow("Ctrl+Shift+R is Russian")
            << ctrlShiftR << QStringList() << QString() << true << 5 << "Russian";
        // Exit is expected to hide the form, while the entries and language stay as they were.
        QTest::newRow("Ctrl+Q is Exit") << QKeySequence(Qt::CTRL | Qt::Key_Q) << QStringList()
                                        << QString() << false << 5 << "Russian";
    }
    void toolBarCommandsHaveKeys() {
        QFETCH(QKeySequence, key);
        QFETCH(QStringList, log);
        QFETCH(QString, shown);
        QFETCH(bool, open);
        QFETCH(int, entries);
        QFETCH(QString, language);
        WindowFixture window;
        // Each language key starts from the other language.
        const std::string saved =
            language == "English" || key == ctrlShiftR ? "English" : "Russian";
        WriteWholeFile("tarvelix.ini", "[Default]\r\nGametype=1\r\nLanguage=" + saved + "\r\n");
        TForm1& form = OpenActive(window);
        Type(form, {"1", "2", "3", "4", "5"});
        // Only the Ctrl+O row prepares an earlier result: a chosen name and a two-line file, so
        // "def_res.txt, 2 lines" is expected.
        if (key == QKeySequence(Qt::CTRL | Qt::Key_O)) {
            form.State.ResultFileName = "def_res.txt"; // a file chosen and written before
            WriteWholeFile("def_res.txt", "an earlier\r\nresult\r\n");
        }
        form.InputEdit->setFocus();
        // The half-typed "1" must survive the key, which the last check confirms.
        form.InputEdit->setText("1");
        // The sequence goes to InputEdit, so each shortcut must work while the input field has the
        // focus.
        QTest::keySequence(QApplication::focusWidget(), key);
        QCOMPARE(window.services.log, log);
        QCOMPARE(ShownFile(form), shown);
        QCOMPARE(form.isVisible(), open);
        QCOMPARE(form.ListBox1->count(), entries);
        QCOMPARE(QString::fromStdString(form.State.Language.Text()), language);
        // The button's label is checked as well, so the interface text changed and not only the
        // stored state.
        QCOMPARE(form.AddButton->text(), language == "English" ? "Add" : "Добавить");
        QCOMPARE(form.InputEdit->text(), "1");
    }

    void pictureButtonsAreNamedByTheirHintInTheInterfaceLanguage() {
        WindowFixture window;
        TForm1& form = window.Open();
        // Each language is clicked in turn, and every tool button's accessible name must equal its
        // non-empty tooltip in both.
        for (QToolButton* language : {form.EngLangButton, form.RusLangButton}) {
            language->click();
            for (QToolButton* button : form.ToolBar1->findChildren<QToolButton*>()) {
                QVERIFY(!button->toolTip().isEmpty());
                QCOMPARE(button->accessibleName(), button->toolTip());
            }
        }
        // The Russian button was the last one clicked in the loop, so the Russian text is
        // expected.
        QCOMPARE(form.ToolButton4->accessibleName(), "Начать процесс");
        form.EngLangButton->click();
        QCOMPARE(form.ToolButton4->accessibleName(), "Start process");
        // Only the keys reach the tool bar: none of it ever takes the focus.
        for (const QWidget* part : form.CoolBar1->findChildren<QWidget*>())
            QCOMPARE(part->focusPolicy(), Qt::NoFocus);
    }
};

// QTEST_MAIN creates the application and runs every private slot; the moc include supplies the
// Q_OBJECT code for a class defined in this file.
QTEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
