// The start button end to end: the list, the file choice, the result file on disk and the
// viewer that shows it, and how a refusal or a failure leaves things.

#include "shared/Windows1251.h"
#include "support/Numbers.h"
#include "support/SmallDisk.h"
#include "support/ViewerSteps.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Folder of the expected result files, given to the build as a define.
const fs::path Fixtures = TARVELIX_FIXTURES;

// The expected Russian header text is compared as Windows-1251 bytes, the encoding the result file
// holds it in.
std::string Cp1251(const char* utf8) {
    return ToWindows1251(QString::fromUtf8(utf8)).toStdString();
}

// The header of a full 6 of 40 run.
std::string SixOf40Header() {
    // Game line, then every listed number followed by a space, then the count C(40, 6) = 3838380,
    // with CRLF line ends.
    std::string header = Cp1251("Тип игры - 6 из 40\r\nВведены цифры: ");
    for (int i = 1; i <= 40; ++i)
        header += std::to_string(i) + ' ';
    return header + Cp1251("\r\nКоличество комбинаций - 3838380\r\n");
}

// The first `count` lines of a full 6 of 40 run, worked out apart from the program: each
// choice of six follows the last by raising the rightmost number that can still grow and
// restarting the ones after it.
std::string FirstSixOf40Lines(int64_t count) {
    // Each line writes every number as two digits and a space, then CRLF: 6 * 3 + 2 = 20 bytes,
    // matching the line size the stop test divides by.
    int choice[6] = {1, 2, 3, 4, 5, 6};
    std::string lines;
    for (int64_t line = 0; line < count; ++line) {
        for (const int number : choice) {
            lines += static_cast<char>('0' + number / 10);
            lines += static_cast<char>('0' + number % 10);
            lines += ' ';
        }
        lines += "\r\n";
        // Slot k can rise to 35 + k, so slot 5 tops out at 40 and slot 0 at 35. For example,
        // {1,2,3,4,5,40} raises slot 4 to 6 and restarts slot 5 at 7.
        int slot = 5;
        while (slot >= 0 && choice[slot] == 35 + slot)
            --slot;
        // Past the last choice {35,...,40} no slot can grow, so the loop ends even if count asks
        // for more lines.
        if (slot < 0)
            break;
        ++choice[slot];
        for (int next = slot + 1; next < 6; ++next)
            choice[next] = choice[next - 1] + 1;
    }
    return lines;
}

// Notes which of the windows it watches a modal window blocks, as Qt tells each of them.
struct BlockedWatch : QObject {
    QSet<QObject*> blocked;
    // Installs itself as event filter on each watched window, so only those windows are recorded.
    explicit BlockedWatch(std::initializer_list<QObject*> windows) {
        for (QObject* window : windows)
            window->installEventFilter(this);
    }
    // Returns false so the blocked and unblocked events still reach the window itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowBlocked)
            blocked.insert(watched);
        else if (event->type() == QEvent::WindowUnblocked)
            blocked.remove(watched);
        return false;
    }
};

// Notices a progress dialog the moment it shows, so a test can tell that none appeared.
struct ProgressDialogWatch : QObject {
    bool seen = false;
    // Filters the whole application, so a dialog shown and closed between checks is still caught;
    // once set, seen stays true.
    ProgressDialogWatch() { qApp->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        seen = seen || (event->type() == QEvent::Show &&
                        qobject_cast<QProgressDialog*>(watched) != nullptr);
        return false;
    }
};
} // namespace

// End-to-end Qt Test cases for the start button (ToolButton4). The fake services answer save
// dialogs from saveDialogAnswers and log beeps, dialogs and boxes.
class RunTest : public QObject {
    Q_OBJECT

  private slots:
    // 5 of 36 with six numbers, compared byte for byte with the fixture. The first run asks the
    // save dialog once; later runs reuse the stored path.
    void theWorkedExampleComesOutByteForByte() {
        WindowFixture window;
        TForm1& form = window.Open();
        const QString path = window.folder.FilePath("result.txt");
        // The text logged after "save dialog: " is the name the dialog opens with, empty on the
        // first ask.
        window.services.saveDialogAnswers = {path};
        ChooseGame(form, 1);
        Type(form, SixNumbers);
        window.services.log.clear();

        form.ToolButton4->click();
        QCOMPARE(ReadWholeFile(path.toStdString()), ReadWholeFile(Fixtures / "FiveOf36.txt"));
        QCOMPARE(window.services.TakeLog(), QStringList({"save dialog: "}));
        // 3 header lines plus C(6, 5) = 6 combinations give the 9 lines the viewer counts.
        QCOMPARE(ShownFile(form), path + ", 9 lines");
        QCOMPARE(window.Panel(4), "Закончено...");
        QCOMPARE(form.SaveDialog1.Title, "Созранение результатов...");

        // The English interface writes the same bytes, into the same file, without asking.
        form.EngLangButton->click();
        form.Viewer->close();
        form.ToolButton4->click();
        QCOMPARE(ReadWholeFile(path.toStdString()), ReadWholeFile(Fixtures / "FiveOf36.txt"));
        // An empty log: the stored name is reused and no dialog appears.
        QCOMPARE(window.services.TakeLog(), QStringList());
        QCOMPARE(ShownFile(form), path + ", 9 lines");
    }

    // The cancelled dialog still lets the run go, into def_res.txt in the fixture folder. Peak 5
    // with one 0 writes 3 header lines and 1^5 = 1 line.
    void aCancelledFirstDialogWritesDefRes() {
        WindowFixture window;
        TForm1& form = window.Open();
        ChooseGame(form, 3);
        Type(form, {"0"});
        form.ToolButton4->click();
        QCOMPARE(ReadWholeFile(window.folder.Path() / "def_res.txt"),
                 ReadWholeFile(Fixtures / "Pick5SingleZero.txt"));
        QCOMPARE(window.services.TakeLog(), QStringList({"save dialog: "}));
        QCOMPARE(ShownFile(form), "def_res.txt, 4 lines");
    }

    // ToolButton1 only stores a chosen name without creating the file. ToolButton2 shows nothing,
    // silently, for an unset name or a file that does not exist.
    void choosingAFileOnlyNamesIt() {
        WindowFixture window;
        TForm1& form = window.Open();
        const QString chosen = window.folder.FilePath("chosen.txt");

        form.ToolButton2->click(); // nothing chosen yet: nothing to show, no message
        QCOMPARE(ShownFile(form), QString());
        // Two answers queued: a path for the first click, then a cancel for the second.
        window.services.saveDialogAnswers = {chosen, std::nullopt};
        form.ToolButton1->click();
        QCOMPARE(form.State.ResultFileName, chosen);
        QVERIFY(!fs::exists(chosen.toStdString()));
        form.ToolButton1->click(); // a cancel keeps the earlier choice
        QCOMPARE(form.State.ResultFileName, chosen);
        form.ToolButton2->click(); // the file does not exist yet: nothing to show, no message
        QCOMPARE(ShownFile(form), QString());
        // The second ask opens on the earlier choice.
        QCOMPARE(window.services.TakeLog(),
                 QStringList({"save dialog: ", "save dialog: " + chosen}));
    }

    // The second run reuses def_res.txt without asking and rewrites it from the start. Five
    // numbers left give C(5, 5) = 1 line.
    void aSecondRunReplacesTheWholeFile() {
        WindowFixture window;
        TForm1& form = window.Open();
        ChooseGame(form, 1);
        Type(form, SixNumbers);
        form.ToolButton4->click();
        // Row 5 is the last of the six numbers, so five remain.
        form.ListBox1->setCurrentRow(5);
        form.DeleteButton->click();
        form.ToolButton4->click();
        const std::string expected = Cp1251("Тип игры - 5 из 36\r\n"
                                            "Введены цифры: 3 7 12 25 31 \r\n"
                                            "Количество комбинаций - 1\r\n"
                                            "03 07 12 25 31 \r\n");
        QCOMPARE(ReadWholeFile(window.folder.Path() / "def_res.txt"), expected);
        QCOMPARE(window.services.log.count("save dialog: "), 1);
    }

    // Entries are written from their integer value: "007" shows as 7 in the header and as the
    // two-digit 07 in each line.
    void numbersAreWrittenFromTheirValue() {
        WindowFixture window;
        TForm1& form = window.Open();
        ChooseGame(form, 3);
        Type(form, {"007"});
        form.ToolButton4->click();
        const std::string expected = Cp1251("Тип игры - Пик 5\r\n"
                                            "Введены цифры: 7 \r\n"
                                            "Количество комбинаций - 1\r\n"
                                            "07 07 07 07 07 \r\n");
        QCOMPARE(ReadWholeFile(window.folder.Path() / "def_res.txt"), expected);
    }

    void aRunWithNothingToWriteLeavesAnEmptyFileAndOpensIt_data() {
        QTest::addColumn<int>("game");
        QTest::newRow("no game") << 0;
        QTest::newRow("Peak 5 with an empty list") << 3;
    }
    // With no game, or Peak 5 with nothing listed, the run empties the earlier file and opens it
    // with 0 lines. The name it took stays, so the second run asks no dialog.
    void aRunWithNothingToWriteLeavesAnEmptyFileAndOpensIt() {
        QFETCH(int, game);
        WindowFixture window;
        TForm1& form = window.Open();
        if (game != 0)
            ChooseGame(form, game);
        WriteWholeFile(window.folder.Path() / "def_res.txt", "an earlier run");
        form.ToolButton4->click();
        QCOMPARE(ReadWholeFile(window.folder.Path() / "def_res.txt"), std::string());
        QCOMPARE(window.services.log, QStringList({"save dialog: "}));
        QCOMPARE(ShownFile(form), "def_res.txt, 0 lines");
        QCOMPARE(window.Panel(4), "Закончено...");
        form.ToolButton4->click(); // and the next run to the same file goes through
        QCOMPARE(window.services.log.count("save dialog: "), 1);
    }

    void tooFewNumbersTouchNothing_data() {
        QTest::addColumn<int>("game");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("warning");
        QTest::newRow("four for 5 of 36")
            << 1 << QStringList{"1", "2", "3", "4"}
            << "Ошибка: Для данного типа игры необходимо ввести не менее 5 чисел...";
        QTest::newRow("five for 6 of 40")
            << 2 << QStringList{"1", "2", "3", "4", "5"}
            << "Ошибка: Для данного типа игры необходимо ввести не менее 6 чисел...";
    }
    // Too few numbers are refused before any dialog: a beep and a warning, no stored name, no
    // file, and panel 4 keeps the add message.
    void tooFewNumbersTouchNothing() {
        QFETCH(int, game);
        QFETCH(QStringList, numbers);
        QFETCH(QString, warning);
        WindowFixture window;
        TForm1& form = window.Open();
        ChooseGame(form, game);
        Type(form, numbers);
        window.services.log.clear();
        form.ToolButton4->click();
        QCOMPARE(window.services.TakeLog(), QStringList({"beep", "warning: " + warning}));
        QVERIFY(form.State.ResultFileName.isEmpty());
        QVERIFY(!fs::exists(window.folder.Path() / "def_res.txt"));
        QCOMPARE(window.Panel(4), "Число внесено в список...");
    }

    // 41 entries, possible only through the game switch, are refused before the file is opened.
    void aListTooLongForTheRunIsRefusedBeforeTheFile() {
        WindowFixture window;
        TForm1& form = window.Open();
        ChooseGame(form, 1);
        Type(form, {"1"});
        ChooseGame(form, 2);
        form.ToolButton6->click(); // 41 entries: the switch let 1 in again
        QCOMPARE(form.ListBox1->count(), 41);
        WriteWholeFile(window.folder.Path() / "def_res.txt", "kept");
        // Setting the name directly skips the dialog, so the unchanged "kept" proves the refusal
        // comes before the file is touched.
        form.State.ResultFileName = "def_res.txt";
        window.services.log.clear();
        form.ToolButton4->click();
        QCOMPARE(window.services.TakeLog(),
                 QStringList({"beep", "warning: Ошибка: Для запуска в списке должно быть не "
                                      "более 40 чисел..."}));
        QCOMPARE(ReadWholeFile(window.folder.Path() / "def_res.txt"), "kept");
    }

    void aFileThatCannotBeWrittenEndsTheRun_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing folder") << "missing/result.txt"
                                        << "Invalid filename.";
        QTest::newRow("a folder") << "."
                                  << "File access denied.";
        QTest::newRow("full disk") << "/dev/full"
                                   << "Disk full.";
    }
    // After each failure the path stays as the name, nothing is shown, panel 4 keeps the add
    // message, and no missing folder is created.
    void aFileThatCannotBeWrittenEndsTheRun() {
        QFETCH(QString, target);
        QFETCH(QString, message);
        WindowFixture window;
        TForm1& form = window.Open();
        window.services.saveDialogAnswers = {target};
        ChooseGame(form, 1);
        Type(form, SixNumbers);
        window.services.log.clear();
        form.ToolButton4->click();
        QCOMPARE(window.services.TakeLog(), QStringList({"save dialog: ", "error: " + message}));
        QCOMPARE(ShownFile(form), QString());
        QCOMPARE(window.Panel(4), "Число внесено в список...");
        QCOMPARE(form.State.ResultFileName, target); // the next run tries the same path
        QVERIFY(!fs::exists(window.folder.Path() / "missing"));
    }

    // A second thread removes the file mid-run. The run ends with File not found, does not create
    // the file again and empties panel 4.
    void aFileDeletedDuringTheRunStopsIt() {
        WindowFixture window;
        TForm1& form = window.Open();
        const fs::path target = window.folder.Path() / "result.txt";
        window.services.saveDialogAnswers = {QString::fromStdString(target.string())};
        ChooseGame(form, 2);
        form.ToolButton6->click(); // 3,838,380 lines: far more than it takes to delete it

        // Another program removes the file once the run has written a little.
        std::atomic<bool> deleted = false;
        // file_size with an error_code returns a huge value when the file is absent, so remove
        // decides: it succeeds only once the file exists. The thread tries every millisecond, up
        // to 20000 times.
        std::thread other([&] {
            for (int tries = 0; tries < 20000 && !deleted; ++tries) {
                std::error_code ignored;
                if (fs::file_size(target, ignored) > 1000 && fs::remove(target, ignored))
                    deleted = true;
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        window.services.log.clear();
        form.ToolButton4->click();
        // Joined after the click, which returns only when the run has ended.
        other.join();
        QVERIFY(deleted);
        QCOMPARE(window.services.TakeLog(),
                 QStringList({"save dialog: ", "error: File not found."}));
        QCOMPARE(ShownFile(form), QString());
        QVERIFY(!fs::exists(target)); // never created again
        QCOMPARE(window.Panel(4), QString());
    }

    // A run that lasts shows its progress and can be stopped three ways; what is in the file
    // then is the start of the full run's file, line for line.
    void stoppingALongRunKeepsAnExactPrefix_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("english");
        QTest::newRow("the Stop button") << "button" << false;
        QTest::newRow("Escape, English interface") << "escape" << true;
        QTest::newRow("the dialog's close button") << "close" << false;
    }
    void stoppingALongRunKeepsAnExactPrefix() {
        QFETCH(QString, how);
        QFETCH(bool, english);
        WindowFixture window;
        TForm1& form = window.Open();
        if (english)
            form.EngLangButton->click();
        const QString path = window.folder.FilePath("result.txt");
        window.services.saveDialogAnswers = {path};
        ChooseGame(form, 2);
        form.ToolButton6->click(); // all 40 numbers: 3,838,380 lines, far longer than a second
        window.services.log.clear();

        QString title, label, stopText;
        bool windowBlocked = false, closeRefused = false, maximisable = true;
        QRect placed;
        QTimer poll;
        // Fires inside the run's modal loop. At the first visible dialog it stops polling, records
        // title, label, button text, modality, flags and placement, tries to close the main
        // window, then stops the run the row's way.
        connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = form.findChild<QProgressDialog*>();
            if (!dialog || !dialog->isVisible())
                return;
            poll.stop();
            title = dialog->windowTitle();
            label = dialog->labelText();
            stopText = dialog->findChild<QPushButton*>()->text();
            windowBlocked = QApplication::activeModalWidget() == dialog;
            maximisable = dialog->windowFlags() & Qt::WindowMaximizeButtonHint;
            placed = dialog->frameGeometry();
            // close() returns false when the main window refuses to close while the run goes on.
            closeRefused = !form.close();
            if (how == "button")
                QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
            else if (how == "escape")
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                dialog->close();
        });
        // Started before the click, since the click does not return until the run ends.
        poll.start(10);
        form.ToolButton4->click();

        QCOMPARE(title, "Tarvelix");
        // The label gives the lines written so far, the total C(40, 6) and the file name without
        // its folder.
        const QRegularExpression expectedLabel(
            english ? "^Written \\d+ of 3838380 combinations\nresult.txt$"
                    : "^Записано \\d+ из 3838380 комбинаций\nresult.txt$");
        QVERIFY2(expectedLabel.match(label).hasMatch(), qPrintable(label));
        QCOMPARE(stopText, english ? "Stop" : "Прервать");
        QVERIFY(windowBlocked);
        QVERIFY(closeRefused);
        QVERIFY(!maximisable);
        // Over the middle of the window, like the warning boxes, and wholly on the screen.
        QVERIFY2((placed.center() - form.frameGeometry().center()).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("dialog at %1,%2 %3x%4")
                                .arg(placed.x())
                                .arg(placed.y())
                                .arg(placed.width())
                                .arg(placed.height())));
        QVERIFY(form.screen()->availableGeometry().contains(placed));

        const std::string bytes = ReadWholeFile(path.toStdString());
        const std::string header = SixOf40Header();
        QCOMPARE(bytes.substr(0, header.size()), header);
        const size_t body = bytes.size() - header.size();
        // The body is whole 20-byte lines only, because the run stops between lines.
        QCOMPARE(body % 20, size_t{0}); // never half a line
        const int64_t lines = static_cast<int64_t>(body / 20);
        QVERIFY(lines > 0 && lines < 3838380);
        // Compared with lines built apart from the program, so the prefix is exact line for line.
        QVERIFY(bytes.substr(header.size()) == FirstSixOf40Lines(lines));

        // The stopped message is Russian in both interfaces, as the English row shows.
        QCOMPARE(window.Panel(4), "Прервано...");
        QCOMPARE(window.services.TakeLog(), QStringList({"save dialog: "}));
        QCOMPARE(ShownFile(form), QString()); // nothing opened
        // The dialog is gone, and the list, game and file name are as they were before the run.
        QVERIFY(!form.findChild<QProgressDialog*>());
        QCOMPARE(Entries(form), Numbers(1, 40));
        QCOMPARE(CheckedGame(form), 2);
        QCOMPARE(form.State.ResultFileName, path);

        // The next run works as usual, into the same file.
        form.ToolButton5->click();
        ChooseGame(form, 1);
        Type(form, SixNumbers);
        form.ToolButton4->click();
        QCOMPARE(ReadWholeFile(path.toStdString()), ReadWholeFile(Fixtures / "FiveOf36.txt"));
        QCOMPARE(window.services.TakeLog(), QStringList());
        QCOMPARE(ShownFile(form), path + ", 9 lines");
        QCOMPARE(window.Panel(4), "Закончено...");
    }

    // The progress window keeps input from the main window only: the viewer takes its keys
    // while the run writes, keeps its place and grows with the file; after a run that did
    // not finish it says that the file is incomplete, until the next run.
    void theViewerFollowsARunAndStaysUsable_data() {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("said");
        QTest::newRow("stopped") << "stop"
                                 << "Запуск прерван, файл неполон: строк %1 из 3\u00A0838\u00A0383";
        QTest::newRow("failed: the file deleted")
            << "delete"
            << "Запуск не удался, файл неполон: строк %1 из 3\u00A0838\u00A0383";
    }
    void theViewerFollowsARunAndStaysUsable() {
        QFETCH(QString, end);
        QFETCH(QString, said);
        WindowFixture window;
        TForm1& form = window.Open();
        const QString path = window.folder.FilePath("result.txt");
        window.services.saveDialogAnswers = {path};
        ChooseGame(form, 1);
        Type(form, SixNumbers);
        form.ToolButton4->click(); // 9 lines, in the viewer
        ResultViewer* viewer = form.Viewer;
        ResultView* view = viewer->View();
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->CurrentLine(), 5);
        form.ToolButton5->click();
        ChooseGame(form, 2);
        form.ToolButton6->click(); // 3,838,380 lines, far longer than a second

        // Records which of the two windows the modal progress dialog blocks.
        BlockedWatch watch{&form, viewer};
        bool placeKept = false, keysTaken = false, grew = false;
        // viewerBlocked starts true, so a poll that never reaches its check fails the test.
        bool mainBlocked = false, viewerBlocked = true;
        int64_t seen = -1;
        QElapsedTimer clock;
        clock.start();
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = form.findChild<QProgressDialog*>();
            if (!dialog || !dialog->isVisible())
                return;
            // First visible poll: checks the place and the blocking. It waits until the viewer
            // holds at least 100 lines, then sends Down through the window handle and records the
            // count.
            if (seen < 0) {
                placeKept = view->CurrentLine() == 5;
                mainBlocked = watch.blocked.contains(&form);
                viewerBlocked = watch.blocked.contains(viewer);
                // Once the viewer has seen some of the new lines, a key as the desktop
                // delivers it, which a blocked window never gets.
                if (view->LineCount() < 100)
                    return;
                QTest::keyClick(viewer->windowHandle(), Qt::Key_Down);
                keysTaken = view->CurrentLine() == 6;
                seen = view->LineCount();
                return;
            }
            // Later polls wait, at most until 20 s after the clock started, for the count to rise
            // past seen, then end the run the row's way.
            grew = view->LineCount() > seen;
            if (!grew && clock.elapsed() < 20000)
                return;
            poll.stop();
            // cancel() stops the run; removing the file instead makes it fail.
            if (end == "stop")
                dialog->cancel();
            else
                fs::remove(path.toStdString());
        });
        poll.start(20);
        window.services.log.clear();
        form.ToolButton4->click();

        QVERIFY(mainBlocked);
        QVERIFY(!viewerBlocked);
        QVERIFY(placeKept);
        QVERIFY(keysTaken);
        QVERIFY(grew);
        QCOMPARE(window.services.TakeLog(),
                 end == "stop" ? QStringList() : QStringList{"error: File not found."});
        WaitForCount(view);
        // The viewer's count is formatted with Russian digit grouping, against the full 3838383
        // lines: 3 header lines plus 3838380.
        QCOMPARE(Label(viewer, "IncompleteLabel"),
                 said.arg(QLocale(QLocale::Russian).toString(view->LineCount())));
        if (end == "stop")
            QCOMPARE(view->CurrentLine(), 6);

        // The next run: the file is whole again, and the place, on line 7 of 9, stays.
        form.ToolButton5->click();
        ChooseGame(form, 1);
        Type(form, SixNumbers);
        form.ToolButton4->click();
        QCOMPARE(Label(viewer, "IncompleteLabel"), QString());
        QCOMPARE(view->LineCount(), 9);
        QCOMPARE(view->CurrentLine(), end == "stop" ? 6 : 0);
        QCOMPARE(ShownFile(form), path + ", 9 lines");
    }

    // C(16, 6) = 8008 lines passes the first progress check at 4096 lines, yet no progress dialog
    // ever shows.
    void aShortRunShowsNoDialogAtAll() {
        WindowFixture window;
        TForm1& form = window.Open();
        ProgressDialogWatch watch;
        ChooseGame(form, 2);
        Type(form, Numbers(1, 16)); // 8,008 lines: past the first check, well within a second
        form.ToolButton4->click();
        QCOMPARE(window.Panel(4), "Закончено...");
        QVERIFY(!watch.seen);
    }

    // Run on a 1 MiB file system of its own by support/on-small-disk.sh.
    void aRunThatCannotFitLeavesTheOldFileAndTheDisk() {
        const fs::path disk = SmallDisk();
        if (disk.empty())
            QSKIP("needs the small disk of on-small-disk.sh");
        WindowFixture window;
        TForm1& form = window.Open();
        const fs::path target = disk / "result.txt";
        WriteWholeFile(target, "an earlier result\r\n");
        window.services.saveDialogAnswers = {QString::fromStdString(target.string())};
        ChooseGame(form, 2);
        form.ToolButton6->click(); // 76 MB of lines
        const QString panel4 = window.Panel(4);
        window.services.log.clear();
        const uint64_t free = FreeBytes(disk);

        form.ToolButton4->click();
        QCOMPARE(window.services.TakeLog(), QStringList({"save dialog: ", "error: Disk full."}));
        QCOMPARE(ReadWholeFile(target), "an earlier result\r\n");
        // Equal free space shows that nothing was written and then freed.
        QCOMPARE(FreeBytes(disk), free);
        QCOMPARE(ShownFile(form), QString());
        QCOMPARE(window.Panel(4), panel4);

        // A run that fits goes through on the same disk.
        form.ToolButton5->click();
        ChooseGame(form, 1);
        Type(form, SixNumbers);
        form.ToolButton4->click();
        QCOMPARE(ReadWholeFile(target), ReadWholeFile(Fixtures / "FiveOf36.txt"));
        fs::remove(target);
    }

    // Permission bits do not stop root: the build runs this one as an unprivileged user.
    void aReadOnlyTargetStaysUnchanged_data() {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("read-only file") << false;
        QTest::newRow("new file in a read-only folder") << true;
    }
    // A read-only file or a new file in a read-only folder both give access denied. The old
    // contents, or the absence of a file, remain, and the path stays as the name.
    void aReadOnlyTargetStaysUnchanged() {
        QFETCH(bool, readOnlyFolder);
        // Root ignores permission bits, so the case is skipped under effective user id 0.
        if (::geteuid() == 0)
            QSKIP("needs an unprivileged user");
        WindowFixture window;
        TForm1& form = window.Open();
        const fs::path folder = window.folder.Path() / "results";
        const fs::path target = folder / "result.txt";
        fs::create_directory(folder);
        if (!readOnlyFolder)
            WriteWholeFile(target, "an earlier run");
        fs::permissions(readOnlyFolder ? folder : target,
                        fs::perms::owner_read | fs::perms::owner_exec);
        window.services.saveDialogAnswers = {QString::fromStdString(target.string())};
        ChooseGame(form, 1);
        Type(form, SixNumbers);
        window.services.log.clear();
        form.ToolButton4->click();
        QCOMPARE(window.services.TakeLog(),
                 QStringList({"save dialog: ", "error: File access denied."}));
        QCOMPARE(ShownFile(form), QString());
        if (readOnlyFolder)
            QVERIFY(!fs::exists(target));
        else
            QCOMPARE(ReadWholeFile(target), "an earlier run");
        QVERIFY(form.State.ResultFileName.endsWith("result.txt"));
        QCOMPARE(window.Panel(4), "Число внесено в список...");
        fs::permissions(folder, fs::perms::owner_all); // so the folder can be removed
    }
};

// Generates main(), which creates the application and runs every private slot, each _data slot
// feeding its namesake.
QTEST_MAIN(RunTest)
#include "RunTest.moc"
