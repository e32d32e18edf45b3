// Language and game type survive a restart through the settings file in the current
// directory; odd files never stop the program.

#include "support/SmallDisk.h"
#include "support/WindowFixture.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTest>
#include <QToolButton>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
const fs::path SettingsFile = "tarvelix.ini";

QString LanguageButtons(const TForm1& form) {
    return QString(form.RusLangButton->isChecked() ? "ru" : "") +
           (form.EngLangButton->isChecked() ? "en" : "");
}

void CloseAndCheckItClosed(TForm1& form) {
    form.show();
    QVERIFY(form.close());
}
} // namespace

class SettingsTest : public QObject {
    Q_OBJECT

  private slots:
    void startUpAppliesTheFileAndCloseWritesItBack_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("languageButtons");
        QTest::addColumn<QString>("groupBoxCaption");
        QTest::addColumn<int>("game");
        QTest::addColumn<QByteArray>("after");

        const QString russian = " Выберите тип игры ";
        const QString english = " Choice game type ";
        QTest::newRow("no file") << QByteArray() << "ru" << russian << 0
                                 << QByteArray("[Default]\r\nLanguage=Russian\r\nGametype=0\r\n");
        QTest::newRow("English and 6 of 40")
            << QByteArray("[Default]\r\nLanguage=English\r\nGametype=2\r\n") << "en" << english << 2
            << QByteArray("[Default]\r\nLanguage=English\r\nGametype=2\r\n");
        QTest::newRow("unknown game code is kept")
            << QByteArray("[Default]\nLanguage=Russian\nGametype=7\n") << "ru" << russian << 0
            << QByteArray("[Default]\nLanguage=Russian\nGametype=7\n");
        QTest::newRow("hexadecimal game code")
            << QByteArray("[default]\r\nlanguage = English\r\ngametype = 0x2\r\n") << "en"
            << english << 2 << QByteArray("[default]\r\nlanguage=English\r\ngametype=2\r\n");
        QTest::newRow("quoted game code with a blank, last line without a line end")
            << QByteArray("[Default]\r\nLanguage=English\r\nGametype=\" 3\"") << "en" << english
            << 3 << QByteArray("[Default]\r\nLanguage=English\r\nGametype=3\r\n");
        QTest::newRow("game code with a plus sign")
            << QByteArray("[Default]\nGametype=+2\n") << "ru" << russian << 2
            << QByteArray("[Default]\nGametype=2\nLanguage=Russian\r\n");
        QTest::newRow("language in lower case is kept")
            << QByteArray("[Default]\r\nLanguage=english\r\nGametype=3\r\n") << "" << russian << 3
            << QByteArray("[Default]\r\nLanguage=english\r\nGametype=3\r\n");
        QTest::newRow("other lines and bytes stay as they were")
            << QByteArray("; mine\r\n[Other]\r\nA = 1 ; x\r\n[Default]\r\nLanguage=\xD0\xF3\xF1"
                          "\r\nGametype=junk\r\n\r\n")
            << "" << russian << 0
            << QByteArray("; mine\r\n[Other]\r\nA = 1 ; x\r\n[Default]\r\nLanguage=\xD0\xF3\xF1"
                          "\r\nGametype=0\r\n\r\n");
    }
    void startUpAppliesTheFileAndCloseWritesItBack() {
        QFETCH(QByteArray, before);
        QFETCH(QString, languageButtons);
        QFETCH(QString, groupBoxCaption);
        QFETCH(int, game);
        QFETCH(QByteArray, after);

        WindowFixture window;
        if (!before.isEmpty())
            WriteWholeFile(SettingsFile, before.toStdString());
        TForm1& form = window.Open();
        QCOMPARE(LanguageButtons(form), languageButtons);
        QCOMPARE(form.GroupBox1->title(), groupBoxCaption);
        QCOMPARE(CheckedGame(form), game);
        QCOMPARE(form.AddButton->isEnabled(), game != 0);
        QVERIFY(window.services.log.isEmpty());
        CloseAndCheckItClosed(form);
        QCOMPARE(QByteArray::fromStdString(ReadWholeFile(SettingsFile)), after);
    }

    void aSavedGameIsInForceAsIfJustChosen() {
        WindowFixture window;
        WriteWholeFile(SettingsFile, "[Default]\r\nLanguage=English\r\nGametype=2\r\n");
        TForm1& form = window.Open();
        QCOMPARE(window.Panel(0), "Тип игры : 6 из 40");
        QCOMPARE(window.Panel(1), "M = 6");
        QCOMPARE(window.Panel(2), "N = 0");
        QCOMPARE(window.Panel(3), QString());
        QCOMPARE(window.Panel(4), QString());
        QCOMPARE(form.RadioButton2->text(), "6 of 40");

        WindowFixture peak5;
        WriteWholeFile(SettingsFile, "[Default]\r\nGametype=3\r\n");
        TForm1& second = peak5.Open();
        second.InputEdit->setText("0");
        second.AddButton->click();
        QCOMPARE(second.ListBox1->count(), 1);
        QVERIFY(peak5.services.log.isEmpty());
    }

    void choicesSurviveARestart() {
        WindowFixture window;
        {
            TForm1& form = window.Open();
            form.EngLangButton->click();
            form.RadioButton3->click();
            CloseAndCheckItClosed(form);
        }
        TForm1& form = window.Open();
        QCOMPARE(LanguageButtons(form), "en");
        QCOMPARE(form.RadioButton3->text(), "Peak 5");
        QCOMPARE(CheckedGame(form), 3);
        QCOMPARE(ReadWholeFile(SettingsFile), "[Default]\r\nLanguage=English\r\nGametype=3\r\n");
    }

    void randomBytesNeverStopTheStart() {
        QRandomGenerator random(20261216);
        for (int round = 0; round < 50; ++round) {
            WindowFixture window;
            QByteArray bytes(random.bounded(1, 400), Qt::Uninitialized);
            for (char& byte : bytes)
                byte = static_cast<char>(random.bounded(256));
            if (round % 2 == 0)
                bytes.prepend("[Default]\nGametype=");
            WriteWholeFile(SettingsFile, bytes.toStdString());
            TForm1& form = window.Open();
            QVERIFY(window.services.log.isEmpty());
            CloseAndCheckItClosed(form);
        }
    }

    // Run on a 64 KiB file system of its own by support/on-small-disk.sh. The new text needs a
    // block more than the old one had, and the disk has none left.
    void aFullDiskLeavesTheSettingsFileWhole() {
        const fs::path disk = SmallDisk();
        if (disk.empty())
            QSKIP("needs the small disk of on-small-disk.sh");
        WindowFixture window;
        fs::current_path(disk);
        std::string other = "[Other]\r\n";
        while (other.size() < 4090)
            other += "Key=value\r\n";
        WriteWholeFile(SettingsFile, other);
        TForm1& form = window.Open();
        form.RadioButton2->click();
        FillUp(disk / "filler");

        form.show();
        QVERIFY(!form.close());
        QVERIFY(form.isVisible());
        QCOMPARE(window.services.TakeLog(),
                 QStringList({"error: Unable to write to ./tarvelix.ini."}));
        QVERIFY(ReadWholeFile(SettingsFile) == other);

        fs::remove(disk / "filler");
        QVERIFY(form.close());
        QVERIFY(ReadWholeFile(SettingsFile) ==
                other + "[Default]\r\nLanguage=Russian\r\nGametype=2\r\n");
        fs::remove(SettingsFile);
        fs::current_path(window.folder.Path());
    }

    // Anything but a regular file under the settings file's name reads as no file, at once,
    // and cannot be written, as a folder cannot: the window stays open. A FIFO's open would
    // wait for ever, and /dev/zero and /dev/full never end; the same holds when such a thing
    // takes the file's place while the window is open.
    void aSettingsFileThatIsNoFileGivesTheDefaultsAndCannotBeWritten_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("swappedIn");
        for (const QString kind : {"fifo", "fifo with settings in it", "link to /dev/zero",
                                   "link to /dev/full", "folder"}) {
            QTest::newRow(qPrintable(kind)) << kind << false;
            QTest::newRow(qPrintable(kind + ", swapped in while open")) << kind << true;
        }
    }
    void aSettingsFileThatIsNoFileGivesTheDefaultsAndCannotBeWritten() {
        QFETCH(QString, kind);
        QFETCH(bool, swappedIn);
        // Settings that the window must neither take from the FIFO nor write into it.
        const std::string inPipe = "[Default]\r\nLanguage=English\r\nGametype=3\r\n";
        int pipe = -1; // both ends, held by the test
        const auto putInPlace = [&] {
            if (kind.startsWith("fifo")) {
                QCOMPARE(::mkfifo(SettingsFile.c_str(), 0600), 0);
                if (kind == "fifo with settings in it") {
                    pipe = ::open(SettingsFile.c_str(), O_RDWR | O_NONBLOCK);
                    QCOMPARE(::write(pipe, inPipe.data(), inPipe.size()), ssize_t(inPipe.size()));
                }
            } else if (kind == "folder")
                fs::create_directory(SettingsFile);
            else
                fs::create_symlink(kind.mid(QString("link to ").size()).toStdString(),
                                   SettingsFile);
        };
        const std::string saved = "[Default]\r\nLanguage=English\r\nGametype=2\r\n";
        WindowFixture window;
        if (swappedIn)
            WriteWholeFile(SettingsFile, saved);
        else
            putInPlace();
        TForm1& form = window.Open();
        QCOMPARE(LanguageButtons(form), swappedIn ? "en" : "ru");
        QCOMPARE(CheckedGame(form), swappedIn ? 2 : 0);
        QVERIFY(window.services.log.isEmpty());
        if (swappedIn) {
            fs::remove(SettingsFile);
            putInPlace();
        }

        form.show();
        QVERIFY(!form.close());
        QVERIFY(form.isVisible());
        QCOMPARE(window.services.TakeLog(),
                 QStringList({"error: Unable to write to ./tarvelix.ini."}));
        const fs::file_status left = fs::symlink_status(SettingsFile);
        if (pipe >= 0) {
            char held[256];
            QCOMPARE(::read(pipe, held, sizeof held), ssize_t(inPipe.size()));
            QCOMPARE(std::string(held, inPipe.size()), inPipe);
            ::close(pipe);
        }
        QVERIFY(kind.startsWith("fifo") ? fs::is_fifo(left)
                : kind == "folder"      ? fs::is_directory(left) && fs::is_empty(SettingsFile)
                                        : fs::is_symlink(left));

        // Once a file can be written there again, the close goes through.
        fs::remove(SettingsFile);
        QVERIFY(form.close());
        QCOMPARE(ReadWholeFile(SettingsFile),
                 swappedIn ? saved : "[Default]\r\nLanguage=Russian\r\nGametype=0\r\n");
    }

    // A file that is there but cannot be read at start-up gives the defaults, as a missing
    // one does; the close then writes only what the user changed, since the values the file
    // holds were never seen and the defaults must not take their place. A file that cannot be
    // opened at all for reading is as good as unreadable, but only for an unprivileged user:
    // the build runs that row as one too.
    void aSettingsFileThatCouldNotBeReadKeepsWhatTheUserDidNotChange_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("game"); // chosen before the close; 0 for none
        QTest::addColumn<QByteArray>("after");
        const QByteArray saved =
            "[Other]\r\nA=1\r\n[Default]\r\nLanguage=English\r\nGametype=2\r\n";
        QTest::newRow("read fails, nothing changed") << "read fails" << 0 << saved;
        QTest::newRow("read fails, a game chosen")
            << "read fails" << 3
            << QByteArray("[Other]\r\nA=1\r\n[Default]\r\nLanguage=English\r\nGametype=3\r\n");
        QTest::newRow("no read permission, nothing changed") << "no read permission" << 0 << saved;
    }
    void aSettingsFileThatCouldNotBeReadKeepsWhatTheUserDidNotChange() {
        QFETCH(QString, how);
        QFETCH(int, game);
        QFETCH(QByteArray, after);
        const bool readFails = how == "read fails";
        if (!readFails && ::geteuid() == 0)
            QSKIP("needs an unprivileged user");
        const std::string saved =
            "[Other]\r\nA=1\r\n[Default]\r\nLanguage=English\r\nGametype=2\r\n";
        WindowFixture window;
        if (readFails) {
            // A regular file that opens, and whose first read fails with EIO.
            fs::create_symlink("/proc/self/mem", SettingsFile);
        } else {
            WriteWholeFile(SettingsFile, saved);
            fs::permissions(SettingsFile, fs::perms::owner_write);
        }
        TForm1& form = window.Open();
        QCOMPARE(LanguageButtons(form), "ru");
        QCOMPARE(CheckedGame(form), 0);
        QVERIFY(window.services.log.isEmpty());
        if (game != 0)
            ChooseGame(form, game);

        // The saved file can be read again by the time of the close.
        if (readFails) {
            fs::remove(SettingsFile);
            WriteWholeFile(SettingsFile, saved);
        } else {
            fs::permissions(SettingsFile, fs::perms::owner_read | fs::perms::owner_write);
        }
        CloseAndCheckItClosed(form);
        QCOMPARE(QByteArray::fromStdString(ReadWholeFile(SettingsFile)), after);
    }

    // No retry can ever write into a folder that is gone: the close reports it and goes on.
    void aDeletedSettingsFolderStillLetsTheWindowClose() {
        WindowFixture window;
        TForm1& form = window.Open();
        form.show();
        fs::remove_all(window.folder.Path());
        QVERIFY(form.close());
        QVERIFY(!form.isVisible());
        QCOMPARE(window.services.TakeLog(),
                 QStringList({"error: Unable to write to ./tarvelix.ini."}));
    }

    // Permission bits do not stop root: the build runs this one as an unprivileged user.
    void aSettingsFileThatCannotBeWrittenKeepsTheWindowOpen_data() {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("read-only file") << false;
        QTest::newRow("read-only folder") << true;
    }
    void aSettingsFileThatCannotBeWrittenKeepsTheWindowOpen() {
        QFETCH(bool, readOnlyFolder);
        if (::geteuid() == 0)
            QSKIP("needs an unprivileged user");
        WindowFixture window;
        const fs::path folder = window.folder.Path();
        if (!readOnlyFolder)
            WriteWholeFile(SettingsFile, "[Default]\r\nLanguage=Russian\r\n");
        TForm1& form = window.Open();
        form.RadioButton1->click();
        const fs::path locked = readOnlyFolder ? folder : folder / SettingsFile;
        const fs::perms before = fs::status(locked).permissions();
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);

        form.show();
        QVERIFY(!form.close());
        QVERIFY(form.isVisible());
        QCOMPARE(window.services.TakeLog(),
                 QStringList({"error: Unable to write to ./tarvelix.ini."}));
        QCOMPARE(CheckedGame(form), 1); // all state stays

        fs::permissions(locked, before);
        QVERIFY(form.close());
        QCOMPARE(ReadWholeFile(SettingsFile), "[Default]\r\nLanguage=Russian\r\nGametype=1\r\n");
    }
};

QTEST_MAIN(SettingsTest)
#include "SettingsTest.moc"
