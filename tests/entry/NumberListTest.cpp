// Building the list of numbers through the window: the add chain, delete, clear and fill,
// and which status panels each of them refreshes.

#include "support/WindowFixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

// Qt Test cases that drive the main window through WindowFixture. Each case builds its own
// fixture, so no list, duplicate flag or log carries over from one case or data row to the next.
class NumberListTest : public QObject {
    Q_OBJECT

  private slots:
    // Each row gives the game's radio index, the entries typed beforehand, the text under test,
    // and what should follow: the list, the log of beeps and message boxes, and the text left in
    // the field.
    void addingATypedNumber_data() {
        QTest::addColumn<int>("game");
        QTest::addColumn<QStringList>("typedBefore");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QString>("fieldAfter");

        // The three refusal texts as the log records them, prefixed by the box kind; refused()
        // pairs each with the beep that comes first in the log.
        const QString notANumber = "warning: Ошибка: Введенное не является числом...";
        const QString outOfLimits =
            "warning: Ошибка: Введенное число находится за допустимыми пределами...";
        const QString duplicated =
            "warning: Ошибка: Повторение чисел в данном типе игры не допускается...";
        auto refused = [](const QString& warning) { return QStringList{"beep", warning}; };

        // The entry keeps the text as typed, so "007" stays as written. The duplicate check goes
        // by value, so "7" after "007" is refused in the next row.
        QTest::newRow("leading zeros are kept")
            << 1 << QStringList{} << "007" << QStringList{"007"} << QStringList{} << "";
        QTest::newRow("same value without zeros")
            << 1 << QStringList{"007"} << "7" << QStringList{"007"} << refused(duplicated) << "";
        QTest::newRow("same text twice")
            << 2 << QStringList{"12"} << "12" << QStringList{"12"} << refused(duplicated) << "";
        // Each of these texts fails the integer check: an empty text, a signed number, a leading
        // space, a trailing letter and a non-ASCII digit character.
        for (const char* text : {"", "-5", "+5", " 5", "5a", "٣"})
            QTest::newRow(qPrintable(QString("not a number '%1'").arg(text)))
                << 1 << QStringList{} << text << QStringList{} << refused(notANumber) << "";
        QTest::newRow("above 5 of 36")
            << 1 << QStringList{} << "37" << QStringList{} << refused(outOfLimits) << "";
        // A refused number sets no flag, so it is refused for its limits again.
        QTest::newRow("above 5 of 36 again")
            << 1 << QStringList{"37"} << "37" << QStringList{} << refused(outOfLimits) << "";
        QTest::newRow("zero in 5 of 36")
            << 1 << QStringList{} << "0" << QStringList{} << refused(outOfLimits) << "";
        // Peak 5 (game 3) accepts 0 and refuses 10. "00" equals the listed 0 by value, so it
        // counts as a repeat.
        QTest::newRow("zero in Peak 5")
            << 3 << QStringList{} << "0" << QStringList{"0"} << QStringList{} << "";
        QTest::newRow("00 after 0 in Peak 5")
            << 3 << QStringList{"0"} << "00" << QStringList{"0"} << refused(duplicated) << "";
        QTest::newRow("10 in Peak 5")
            << 3 << QStringList{} << "10" << QStringList{} << refused(outOfLimits) << "";
        // 999 and the largest int convert but fall outside 6 of 40's range, so they are refused
        // for their limits rather than failing conversion.
        QTest::newRow("999") << 2 << QStringList{} << "999" << QStringList{} << refused(outOfLimits)
                             << "";
        QTest::newRow("largest integer")
            << 2 << QStringList{} << "2147483647" << QStringList{} << refused(outOfLimits) << "";
        // Too large to convert: the default error box, no beep, and the text stays to be fixed.
        QTest::newRow("beyond the integers")
            << 2 << QStringList{} << "2147483648" << QStringList{}
            << QStringList{"error: '2147483648' is not a valid integer value."} << "2147483648";
    }
    // Types the setup entries, snapshots panels 3 and 4, then clears the log so only the typed
    // text under test is judged.
    void addingATypedNumber() {
        QFETCH(int, game);
        QFETCH(QStringList, typedBefore);
        QFETCH(QString, typed);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, log);
        QFETCH(QString, fieldAfter);

        WindowFixture window;
        TForm1& form = window.Open();
        ChooseGame(form, game);
        Type(form, typedBefore);
        const QString panel3 = window.Panel(3);
        const QString panel4 = window.Panel(4);
        window.services.log.clear();

        Type(form, {typed});
        QCOMPARE(Entries(form), entries);
        QCOMPARE(window.services.log, log);
        QCOMPARE(form.InputEdit->text(), fieldAfter);
        // Panel 2 shows the entry count after every outcome, whether accepted or refused.
        QCOMPARE(window.Panel(2), QString("N = %1").arg(entries.size()));
        // A longer list means the text went in, and only then does panel 4 show the added message.
        if (entries.size() > typedBefore.size()) {
            QCOMPARE(window.Panel(4), "Число внесено в список...");
        } else { // a refusal leaves every panel alone
            QCOMPARE(window.Panel(3), panel3);
            QCOMPARE(window.Panel(4), panel4);
        }
    }

    // Panel 3 after each add of 1..7. It shows C(n, 5) for 5 of 36 and C(n, 6) for 6 of 40, which
    // are 0 until n reaches m. For Peak 5 it shows n^5, so 7 numbers give 7^5 = 16807.
    void panel3CountsTheCombinationsAfterEachAdd_data() {
        QTest::addColumn<int>("game");
        QTest::addColumn<QStringList>("counts");
        QTest::newRow("5 of 36") << 1 << QStringList{"0", "0", "0", "0", "1", "6", "21"};
        QTest::newRow("6 of 40") << 2 << QStringList{"0", "0", "0", "0", "0", "1", "7"};
        QTest::newRow("Peak 5") << 3
                                << QStringList{"1", "32", "243", "1024", "3125", "7776", "16807"};
    }
    void panel3CountsTheCombinationsAfterEachAdd() {
        QFETCH(int, game);
        QFETCH(QStringList, counts);
        WindowFixture window;
        TForm1& form = window.Open();
        ChooseGame(form, game);
        // The numbers 1..7 are valid in all three games, so each add succeeds and panel 3 is read
        // right after it.
        for (int n = 1; n <= counts.size(); ++n) {
            Type(form, {QString::number(n)});
            QCOMPARE(window.Panel(3), counts[n - 1]);
        }
    }

    // Fill keeps the typed 5 and 3 first, then appends the rest of 1..36 that are not yet listed,
    // in ascending order.
    void fillDeleteAndClearKeepTheCountAndTheMessage() {
        WindowFixture window;
        TForm1& form = window.Open();
        ChooseGame(form, 1);
        Type(form, {"5"});
        Type(form, {"3"});
        const QString message = "Число внесено в список...";

        form.ToolButton6->click();
        QStringList expected{"5", "3", "1", "2", "4"};
        for (int n = 6; n <= 36; ++n)
            expected << QString::number(n);
        QCOMPARE(Entries(form), expected);
        QCOMPARE(window.Panel(2), "N = 36");
        // Panel 3 still holds the 0 worked out after the second add, while panel 2 follows the
        // filled list.
        QCOMPARE(window.Panel(3), "0");
        QCOMPARE(window.Panel(4), message);
        // Fill disables its own button once done; clear enables it again.
        QVERIFY(!form.ToolButton6->isEnabled());
        // Fill adds nothing twice and raises no box, even though 5 and 3 were already listed.
        QVERIFY(window.services.log.isEmpty());

        // Making a row current enables DeleteButton, and deleting disables it again.
        form.ListBox1->setCurrentRow(1); // "3"
        QVERIFY(form.DeleteButton->isEnabled());
        form.DeleteButton->click();
        QVERIFY(!Entries(form).contains("3"));
        QCOMPARE(window.Panel(2), "N = 35");
        QCOMPARE(window.Panel(3), "0");
        QVERIFY(!form.DeleteButton->isEnabled());
        // Typing 3 again is accepted and goes to the end, because deleting an entry frees its
        // number for the duplicate check.
        Type(form, {"3"}); // its flag went with it
        QCOMPARE(Entries(form).last(), "3");

        // A current row is set first so DeleteButton is enabled, which lets the check after clear
        // show that clear does not disable it.
        form.ListBox1->setCurrentRow(0);
        form.ToolButton5->click();
        QCOMPARE(form.ListBox1->count(), 0);
        QCOMPARE(window.Panel(2), "N = 0");
        QCOMPARE(window.Panel(3), "376992");
        QVERIFY(form.ToolButton6->isEnabled());
        QVERIFY(form.DeleteButton->isEnabled()); // clearing leaves it as it was
        // 5 is accepted again, so clear freed every listed number, not just the current one.
        Type(form, {"5"});                       // every flag went with the list
        QCOMPARE(Entries(form), QStringList{"5"});
        QVERIFY(window.services.log.isEmpty());
    }

    // In Peak 5, delete removes nothing and logs nothing both over an empty list and over entries
    // none of which is current.
    void deleteWithNothingCurrentChangesNothing() {
        WindowFixture window;
        TForm1& form = window.Open();
        ChooseGame(form, 3);
        Type(form, {"4"});
        form.ListBox1->setCurrentRow(0);
        form.ToolButton5->click(); // DeleteButton stays enabled over an empty list
        form.DeleteButton->click();
        Type(form, {"7"});
        Type(form, {"8"});
        form.DeleteButton->click(); // entries, but none of them current
        QCOMPARE(Entries(form), QStringList({"7", "8"}));
        QCOMPARE(window.Panel(2), "N = 2");
        QVERIFY(form.DeleteButton->isEnabled());
        QVERIFY(window.services.log.isEmpty());
    }

    // The freed number follows the entry's value: deleting "007" lets a plain "7" in afterwards.
    void deletingAnEntryWithZerosFreesItsNumber() {
        WindowFixture window;
        TForm1& form = window.Open();
        ChooseGame(form, 1);
        Type(form, {"007"});
        form.ListBox1->setCurrentRow(0);
        form.DeleteButton->click();
        Type(form, {"7"});
        QCOMPARE(Entries(form), QStringList{"7"});
        QVERIFY(window.services.log.isEmpty());
    }

    // A game switch keeps the list and its count but frees its numbers. 5 can be typed again, and
    // fill adds all of 1..40 on top, giving 41 entries with 5 twice.
    void aGameSwitchLetsListedNumbersInAgain() {
        {
            WindowFixture window;
            TForm1& form = window.Open();
            ChooseGame(form, 1);
            Type(form, {"5"});
            ChooseGame(form, 2);
            QCOMPARE(window.Panel(2), "N = 1");
            Type(form, {"5"});
            QCOMPARE(Entries(form), QStringList({"5", "5"}));
            QVERIFY(window.services.log.isEmpty());
        }
        WindowFixture window;
        TForm1& form = window.Open();
        ChooseGame(form, 1);
        Type(form, {"5"});
        ChooseGame(form, 2);
        form.ToolButton6->click(); // the whole new range, 5 included
        QCOMPARE(form.ListBox1->count(), 41);
        QCOMPARE(Entries(form).count("5"), 2);
        QVERIFY(window.services.log.isEmpty());
    }

    // With no game chosen, fill adds a single 0, and panel 2 counts it.
    void fillingBeforeAnyGameAddsZero() {
        WindowFixture window;
        TForm1& form = window.Open();
        form.ToolButton6->click();
        QCOMPARE(Entries(form), QStringList{"0"});
        QCOMPARE(window.Panel(2), "N = 1");
    }

    // Only a left click into the field empties panel 4; middle-button paste and right click leave
    // the added message. Panel 3 keeps its 0 in every row.
    void clickingIntoTheFieldEmptiesTheMessage_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("left click") << Qt::LeftButton << QString();
        QTest::newRow("middle-button paste") << Qt::MiddleButton << "Число внесено в список...";
        QTest::newRow("right click") << Qt::RightButton << "Число внесено в список...";
    }
    void clickingIntoTheFieldEmptiesTheMessage() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QString, message);
        WindowFixture window;
        TForm1& form = window.Open();
        ChooseGame(form, 1);
        Type(form, {"5"});
        QCOMPARE(window.Panel(4), "Число внесено в список...");
        QTest::mouseClick(form.InputEdit, button);
        QCOMPARE(window.Panel(4), message);
        QCOMPARE(window.Panel(3), "0");
    }

    // The field keeps all 40000 digits. Add then fails conversion, logs one error box and leaves
    // the text in place to be corrected.
    void theFieldTakesTextOfAnyLength() {
        WindowFixture window;
        TForm1& form = window.Open();
        ChooseGame(form, 1);
        const QString digits(40000, '7');
        form.InputEdit->setText(digits);
        QCOMPARE(form.InputEdit->text().size(), digits.size());
        form.AddButton->click(); // too large to convert: the text stays to be corrected
        QCOMPARE(form.InputEdit->text(), digits);
        QCOMPARE(window.services.log.size(), 1);
        // Only the start is compared, because the error quotes the whole typed text.
        QVERIFY(window.services.log.first().startsWith("error: '7777"));
    }

    // After the switch to English, the added message in panel 4 stays Russian, while the duplicate
    // warning box follows the chosen language.
    void theMessageStaysRussianWithTheEnglishInterface() {
        WindowFixture window;
        TForm1& form = window.Open();
        form.EngLangButton->click();
        ChooseGame(form, 1);
        Type(form, {"5"});
        QCOMPARE(window.Panel(4), "Число внесено в список...");
        Type(form, {"5"});
        QCOMPARE(window.services.log.last(),
                 "warning: Error: Dublicated digits is not allowed in this game type...");
    }
};

// Generates main(), which creates the application and runs every private slot, each _data slot
// feeding the slot of the same name.
QTEST_MAIN(NumberListTest)
#include "NumberListTest.moc"
