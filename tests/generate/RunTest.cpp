// The start button end to end: the list, the file choice, the result file on disk and the
// viewer, and how a refusal or a failure leaves things.

#include "resultfile/Windows1251.h"
#include "support/WindowFixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
const fs::path Fixtures = TARVELIX_FIXTURES;

std::string Cp1251(const char* utf8) {
    return ToWindows1251(QString::fromUtf8(utf8)).toStdString();
}

const QStringList SixNumbers{"3", "7", "12", "25", "31", "36"};
} // namespace

class RunTest : public QObject {
    Q_OBJECT

private slots:
    void theWorkedExampleComesOutByteForByte() {
        WindowFixture window;
        TForm1& form = window.Open();
        const QString path = window.folder.FilePath("result.txt");
        window.services.saveDialogAnswers = {path};
        ChooseGame(form, 1);
        Type(form, SixNumbers);
        window.services.log.clear();

        form.ToolButton4->click();
        QCOMPARE(ReadWholeFile(path.toStdString()), ReadWholeFile(Fixtures / "FiveOf36.txt"));
        QCOMPARE(window.services.TakeLog(), QStringList({"save dialog: ", "open: " + path}));
        QCOMPARE(window.Panel(4), "Закончено...");
        QCOMPARE(form.SaveDialog1.Title, "Созранение результатов...");

        // The English interface writes the same bytes, into the same file, without asking.
        form.EngLangButton->click();
        form.ToolButton4->click();
        QCOMPARE(ReadWholeFile(path.toStdString()), ReadWholeFile(Fixtures / "FiveOf36.txt"));
        QCOMPARE(window.services.TakeLog(), QStringList({"open: " + path}));
    }

    void aCancelledFirstDialogWritesDefRes() {
        WindowFixture window;
        TForm1& form = window.Open();
        ChooseGame(form, 3);
        Type(form, {"0"});
        form.ToolButton4->click();
        QCOMPARE(ReadWholeFile(window.folder.Path() / "def_res.txt"),
                 ReadWholeFile(Fixtures / "Pick5SingleZero.txt"));
        QCOMPARE(window.services.TakeLog(), QStringList({"save dialog: ", "open: def_res.txt"}));
    }

    void choosingAFileOnlyNamesIt() {
        WindowFixture window;
        TForm1& form = window.Open();
        const QString chosen = window.folder.FilePath("chosen.txt");

        form.ToolButton2->click(); // nothing chosen yet: nothing to show, no message
        window.services.saveDialogAnswers = {chosen, std::nullopt};
        form.ToolButton1->click();
        QCOMPARE(form.State.ResultFileName, chosen);
        QVERIFY(!fs::exists(chosen.toStdString()));
        form.ToolButton1->click(); // a cancel keeps the earlier choice
        QCOMPARE(form.State.ResultFileName, chosen);
        form.ToolButton2->click(); // asks for the file even before it exists
        QCOMPARE(window.services.TakeLog(),
                 QStringList({"open: ", "save dialog: ", "save dialog: " + chosen,
                              "open: " + chosen}));
    }

    void aSecondRunReplacesTheWholeFile() {
        WindowFixture window;
        TForm1& form = window.Open();
        ChooseGame(form, 1);
        Type(form, SixNumbers);
        form.ToolButton4->click();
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
    void aRunWithNothingToWriteLeavesAnEmptyFileAndOpensIt() {
        QFETCH(int, game);
        WindowFixture window;
        TForm1& form = window.Open();
        if (game != 0)
            ChooseGame(form, game);
        WriteWholeFile(window.folder.Path() / "def_res.txt", "an earlier run");
        form.ToolButton4->click();
        QCOMPARE(ReadWholeFile(window.folder.Path() / "def_res.txt"), std::string());
        QCOMPARE(window.services.log.last(), "open: def_res.txt");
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

    void aListTooLongForTheRunIsRefusedBeforeTheFile() {
        WindowFixture window;
        TForm1& form = window.Open();
        ChooseGame(form, 1);
        Type(form, {"1"});
        ChooseGame(form, 2);
        form.ToolButton6->click(); // 41 entries: the switch let 1 in again
        QCOMPARE(form.ListBox1->count(), 41);
        WriteWholeFile(window.folder.Path() / "def_res.txt", "kept");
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
        QTest::newRow("missing folder") << "missing/result.txt" << "Invalid filename.";
        QTest::newRow("a folder") << "." << "File access denied.";
        QTest::newRow("full disk") << "/dev/full" << "Disk full.";
    }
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
        QCOMPARE(window.services.TakeLog(),
                 QStringList({"save dialog: ", "error: " + message}));
        QCOMPARE(window.Panel(4), "Число внесено в список...");
        QCOMPARE(form.State.ResultFileName, target); // the next run tries the same path
        QVERIFY(!fs::exists(window.folder.Path() / "missing"));
    }

    void aFileDeletedDuringTheRunStopsIt() {
        WindowFixture window;
        TForm1& form = window.Open();
        const fs::path target = window.folder.Path() / "result.txt";
        window.services.saveDialogAnswers = {QString::fromStdString(target.string())};
        ChooseGame(form, 2);
        form.ToolButton6->click(); // 3,838,380 lines: far more than it takes to delete it

        // Another program removes the file once the run has written a little.
        std::atomic<bool> deleted = false;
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
        other.join();
        QVERIFY(deleted);
        QCOMPARE(window.services.TakeLog(), QStringList({"save dialog: ", "error: File not found."}));
        QVERIFY(!fs::exists(target)); // never created again
        QCOMPARE(window.Panel(4), QString());
    }

    // Permission bits do not stop root: the build runs this one as an unprivileged user.
    void aReadOnlyTargetStaysUnchanged_data() {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("read-only file") << false;
        QTest::newRow("new file in a read-only folder") << true;
    }
    void aReadOnlyTargetStaysUnchanged() {
        QFETCH(bool, readOnlyFolder);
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
        if (readOnlyFolder)
            QVERIFY(!fs::exists(target));
        else
            QCOMPARE(ReadWholeFile(target), "an earlier run");
        QVERIFY(form.State.ResultFileName.endsWith("result.txt"));
        QCOMPARE(window.Panel(4), "Число внесено в список...");
        fs::permissions(folder, fs::perms::owner_all); // so the folder can be removed
    }
};

QTEST_MAIN(RunTest)
#include "RunTest.moc"
