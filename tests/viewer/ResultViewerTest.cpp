// The result viewer as the user meets it: after a run and from ToolButton2, with the keys
// and the mouse of any list, the clipboard, its two ways out to the desktop, both interface
// languages, and a file that changes or is large.

#include "viewer/ResultViewer.h"
#include "shared/Windows1251.h"
#include "support/NumberedLines.h"
#include "support/SmallSizes.h"
#include "support/ViewerSteps.h"
#include "support/WindowFixture.h"
#include "viewer/ResultView.h"
#include "viewer/WatchedLines.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {
const fs::path Fixtures = TARVELIX_FIXTURES;

QString LineCountText(const ResultViewer* viewer) {
    return Label(viewer, "LineCountLabel");
}

// Counts the events of one type that an object gets.
class EventCounter : public QObject {
  public:
    EventCounter(QObject* watched, QEvent::Type type) : type_(type) {
        watched->installEventFilter(this);
    }
    int Count() const { return count_; }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count_ += event->type() == type_ ? 1 : 0;
        return false;
    }

  private:
    QEvent::Type type_;
    int count_ = 0;
};

// Line k of a large file: as long as a line of a run, and different from every other line.
QString LargeLine(int64_t k) {
    return QString::fromStdString(NumberedLine(k));
}

// Where the keys leave the first line on screen: anywhere that shows the current line.
constexpr int CurrentOnScreen = -1;
} // namespace

class ResultViewerTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { QGuiApplication::clipboard()->setText("left from before"); }

    // What the viewer paints and what Ctrl+A, Ctrl+C puts on the clipboard, for our file and
    // for foreign ones.
    void showsAndCopiesAnyFile_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("count");
        QTest::newRow("a 5 из 36 run, CR LF")
            << "FiveOf36.txt"
            << QStringList{"Тип игры - 5 из 36",
                           "Введены цифры: 3 7 12 25 31 36 ",
                           "Количество комбинаций - 6",
                           "03 07 12 25 31 ",
                           "03 07 12 25 36 ",
                           "03 07 12 31 36 ",
                           "03 07 25 31 36 ",
                           "03 12 25 31 36 ",
                           "07 12 25 31 36 "}
            << "Тип игры - 5 из 36\nВведены цифры: 3 7 12 25 31 36 \nКоличество комбинаций - 6\n"
               "03 07 12 25 31 \n03 07 12 25 36 \n03 07 12 31 36 \n03 07 25 31 36 \n"
               "03 12 25 31 36 \n07 12 25 31 36 \n"
            << "Строк: 9";
        const QString digits = QString("0123456789").repeated(30);
        QTest::newRow("foreign: LF, a tab, an undefined byte, a long line, no last line end")
            << "ForeignLf.txt"
            << QStringList{"Список", "tab     here", "", "Ошибка \uFFFD конец", digits, "последняя"}
            << "Список\ntab\there\n\nОшибка \uFFFD конец\n" + digits + "\nпоследняя\n"
            << "Строк: 6";
        QTest::newRow("empty") << "" << QStringList() << "left from before"
                               << "Строк: 0";
    }
    void showsAndCopiesAnyFile() {
        QFETCH(QString, fixture);
        QFETCH(QStringList, shown);
        QFETCH(QString, copied);
        QFETCH(QString, count);
        WindowFixture window;
        TForm1& form = window.Open();
        const fs::path file = window.folder.Path() / "shown.txt";
        WriteWholeFile(file,
                       fixture.isEmpty() ? "" : ReadWholeFile(Fixtures / fixture.toStdString()));

        ResultViewer* viewer = OpenViewer(form, window.folder.FilePath("shown.txt"));
        QVERIFY(viewer && viewer->isVisible());
        ResultView* view = viewer->View();
        WaitForCount(view);
        QCOMPARE(view->ShownLines(), shown);
        QCOMPARE(LineCountText(viewer), count);
        QVERIFY(Activate(viewer));
        QCOMPARE(QApplication::focusWidget(), view);
        QTest::keySequence(view, QKeySequence::SelectAll);
        QTest::keySequence(view, QKeySequence::Copy);
        QCOMPARE(Clipboard(), copied);
        QVERIFY(window.services.log.isEmpty()); // nothing went to the desktop
    }

    // A list's keys and clicks on 100 numbered lines: where the current line ends up, what is
    // selected (the copied text says it) and where the view is: the keys keep the current line
    // on screen, the wheel and Ctrl+A leave the view where they put it.
    void keysAndClicksSelectLines_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("current"); // from 1
        QTest::addColumn<QString>("copied");
        QTest::addColumn<int>("top"); // the first line on screen, from 0
        QTest::newRow("opens on line 1") << "" << 1 << "line 1\n" << CurrentOnScreen;
        QTest::newRow("Down, Down, Up") << "Down Down Up" << 2 << "line 2\n" << CurrentOnScreen;
        QTest::newRow("Shift+Down extends")
            << "Down Shift+Down Shift+Down" << 4 << "line 2\nline 3\nline 4\n"
            << CurrentOnScreen;
        QTest::newRow("Shift+Up past the anchor turns round")
            << "Down Down Shift+Down Shift+Up Shift+Up Shift+Up" << 1 << "line 1\nline 2\nline 3\n"
            << CurrentOnScreen;
        QTest::newRow("a plain key drops the selection")
            << "Shift+Down Shift+Down Down" << 4 << "line 4\n"
            << CurrentOnScreen;
        QTest::newRow("Ctrl+End, Shift+Up")
            << "Ctrl+End Shift+Up Shift+Up" << 98 << "line 98\nline 99\nline 100\n"
            << CurrentOnScreen;
        QTest::newRow("Ctrl+End, Ctrl+Home") << "Ctrl+End Ctrl+Home" << 1 << "line 1\n"
                                             << CurrentOnScreen;
        QTest::newRow("Shift+Ctrl+Home from the end selects all")
            << "Ctrl+End Shift+Ctrl+Home" << 1 << QString::fromStdString(ShortLines(100, "\n"))
            << CurrentOnScreen;
        QTest::newRow("Ctrl+A") << "Down Ctrl+A" << 100
                                << QString::fromStdString(ShortLines(100, "\n")) << 0;
        QTest::newRow("PgDn, PgUp come back") << "PgDown PgDown PgUp PgUp" << 1 << "line 1\n"
                                              << CurrentOnScreen;
        QTest::newRow("Up and PgUp stop at the first line") << "Up PgUp" << 1 << "line 1\n"
                                                            << CurrentOnScreen;
        QTest::newRow("Down and PgDn stop at the last line")
            << "Ctrl+End Down PgDown" << 100 << "line 100\n"
            << CurrentOnScreen;
        QTest::newRow("a click") << "Click:4" << 5 << "line 5\n" << CurrentOnScreen;
        QTest::newRow("Shift+click extends")
            << "Click:4 Shift+Click:1" << 2 << "line 2\nline 3\nline 4\nline 5\n"
            << CurrentOnScreen;
        QTest::newRow("Shift+PgDn, Shift+PgUp")
            << "Click:2 Shift+PgDown Shift+PgUp" << 3 << "line 3\n"
            << CurrentOnScreen;
        QTest::newRow("the wheel scrolls, the current line stays")
            << "Down Wheel:-3" << 2 << "line 2\n"
            << 9;
    }
    void keysAndClicksSelectLines() {
        QFETCH(QString, steps);
        QFETCH(int, current);
        QFETCH(QString, copied);
        QFETCH(int, top);
        WindowFixture window;
        TForm1& form = window.Open();
        WriteWholeFile(window.folder.Path() / "lines.txt", ShortLines(100, "\r\n"));
        ResultViewer* viewer = OpenViewer(form, window.folder.FilePath("lines.txt"));
        ResultView* view = viewer->View();
        viewer->resize(400, 300); // a page of fewer than 100 lines
        WaitForCount(view);
        QVERIFY(Activate(viewer));
        QVERIFY(view->ShownLines().size() < 50);
        for (const QString& step : steps.split(' ', Qt::SkipEmptyParts))
            Do(view, step);
        QTest::keySequence(view, QKeySequence::Copy);
        QCOMPARE(view->CurrentLine() + 1, current);
        QCOMPARE(Clipboard(), copied);
        if (top == CurrentOnScreen) {
            QVERIFY(view->CurrentLine() >= view->TopLine());
            QVERIFY(view->CurrentLine() < view->TopLine() + view->ShownLines().size());
        } else {
            QCOMPARE(view->TopLine(), top);
        }
        // What is painted at a row is the line of that number.
        for (int row = 0; row < view->ShownLines().size(); ++row)
            QCOMPARE(view->ShownLines()[row],
                     QStringLiteral("line %1").arg(view->TopLine() + row + 1));
    }

    // A file large to the viewer's reader (its marks, steps and slices as small as a file of
    // gigabytes has them large): the first lines show at once, and any line k shows at row k,
    // near the start, at the marks of the count, in the middle and at the end.
    void aLargeFileShowsEachLineAtItsRow() {
        WindowFixture window;
        TForm1& form = window.Open();
        constexpr int64_t Lines = 6000; // 100 KB, far more than the first step counts
        WriteWholeFile(window.folder.Path() / "small.txt", ShortLines(3, "\r\n"));
        WriteWholeFile(window.folder.Path() / "large.txt", NumberedLines(Lines));
        // Active on another file first, so that Ctrl+End comes before the count has ended.
        ResultViewer* viewer =
            OpenViewer(form, window.services, window.folder.FilePath("small.txt"), SmallSizes);
        QVERIFY(Activate(viewer));

        OpenViewer(form, window.folder.FilePath("large.txt"));
        ResultView* view = viewer->View();
        QVERIFY(!viewer->Lines().Counted()); // only the first screen is counted before it shows
        QCOMPARE(view->ShownLines().first(), LargeLine(0));
        QVERIFY(LineCountText(viewer).endsWith(QChar(0x2026)));

        // Ctrl+End before the count ends goes down with it to the very last line.
        Do(view, "Ctrl+End");
        QVERIFY(!viewer->Lines().Counted());
        WaitForCount(view);
        QCOMPARE(view->LineCount(), Lines);
        QCOMPARE(view->CurrentLine(), Lines - 1);
        QCOMPARE(view->ShownLines().last(), LargeLine(Lines - 1));
        QCOMPARE(LineCountText(viewer), "Строк: 6\u00A0000"); // grouped for reading

        QScrollBar* bar = view->verticalScrollBar();
        const int64_t mark = SmallSizes.linesPerMark;
        for (const int64_t top : {mark - 1, mark, Lines / 2 + 1, int64_t{1}}) {
            bar->setValue(static_cast<int>(top));
            QCOMPARE(view->TopLine(), top);
            const QStringList shown = view->ShownLines();
            for (int row = 0; row < shown.size(); ++row)
                QCOMPARE(shown[row], LargeLine(top + row));
        }
        bar->setValue(bar->maximum());
        QCOMPARE(view->ShownLines().last(), LargeLine(Lines - 1));
        Do(view, "Ctrl+Home");
        Do(view, "PgDown");
        Do(view, "Shift+Down");
        QTest::keySequence(view, QKeySequence::Copy);
        const int64_t first = view->SelectionFirst();
        QCOMPARE(Clipboard(), LargeLine(first) + "\n" + LargeLine(first + 1) + "\n");
    }

    // The only line wider than the view lies in the row that the horizontal scroll bar covers
    // once it shows: the view settles, and then does nothing until the file changes.
    void aWideLineUnderTheScrollBarLeavesTheViewIdle() {
        WindowFixture window;
        TForm1& form = window.Open();
        const fs::path file = window.folder.Path() / "wide.txt";
        WriteWholeFile(file, ShortLines(60, "\n"));
        ResultViewer* viewer = OpenViewer(form, window.folder.FilePath("wide.txt"));
        ResultView* view = viewer->View();
        WaitForCount(view);
        QVERIFY(!view->horizontalScrollBar()->isVisible());
        // The row that shows without the bar and not with it: line 31 at the viewer's size.
        const int lineHeight = view->fontMetrics().lineSpacing();
        const int height = view->viewport()->height();
        const int barHeight = view->horizontalScrollBar()->sizeHint().height();
        const int row = (height - barHeight + lineHeight - 1) / lineHeight;
        QVERIFY2(row * lineHeight < height, "the bar covers no row at this size");
        WriteWholeFile(file, ShortLines(row, "\n") + std::string(300, 'x') + "\n" +
                                 ShortLines(60 - row - 1, "\n"));

        form.ToolButton2->click(); // the file read anew
        EventCounter resizes(view->viewport(), QEvent::Resize);
        EventCounter paints(view->viewport(), QEvent::Paint);
        QTest::qWait(1000);
        const int settled = resizes.Count() + paints.Count();
        QTest::qWait(2 * WatchedLines::WatchMilliseconds + 500);
        QCOMPARE(resizes.Count() + paints.Count(), settled);
        QCOMPARE(view->ShownLines().value(row).size(), 300);

        // One line down, the wide line is wholly on screen, and the bar shows to reach it.
        Do(view, "Wheel:-1");
        QTRY_VERIFY(view->horizontalScrollBar()->isVisible());
    }

    // A new run empties and refills the file under an open viewer, and another program may
    // cut or replace it: the viewer shows what the file holds now.
    void followsTheFileUnderIt() {
        WindowFixture window;
        TForm1& form = window.Open();
        const QString path = window.folder.FilePath("result.txt");
        window.services.saveDialogAnswers = {path};
        ChooseGame(form, 1);
        Type(form, SixNumbers);
        form.ToolButton4->click();
        ResultViewer* viewer = form.Viewer;
        ResultView* view = viewer->View();
        QCOMPARE(view->ShownLines().size(), 9);
        Do(view, "Ctrl+End");

        // A run of one combination: the viewer shows it from its first line.
        form.ListBox1->setCurrentRow(5);
        form.DeleteButton->click();
        form.ToolButton4->click();
        QCOMPARE(view->ShownLines(),
                 QStringList({"Тип игры - 5 из 36", "Введены цифры: 3 7 12 25 31 ",
                              "Количество комбинаций - 1", "03 07 12 25 31 "}));
        QCOMPARE(view->CurrentLine(), 0);

        // Cut by another program: seen at the next look, without a crash or old bytes.
        Do(view, "Ctrl+End");
        fs::resize_file(path.toStdString(), 25);
        QTRY_COMPARE(view->ShownLines(), QStringList({"Тип игры - 5 из 36", "Введе"}));
        QCOMPARE(view->CurrentLine(), 1);
        // Replaced by another file.
        WriteWholeFile(window.folder.Path() / "other.txt", "another\nfile\nhere\n");
        fs::rename(window.folder.Path() / "other.txt", path.toStdString());
        QTRY_COMPARE(view->ShownLines(), QStringList({"another", "file", "here"}));
        QCOMPARE(LineCountText(viewer), "Строк: 3");
        // Deleted.
        fs::remove(path.toStdString());
        QTRY_COMPARE(view->ShownLines(), QStringList());
        QCOMPARE(LineCountText(viewer), "Строк: 0");
        QVERIFY(window.services.log.count() == 1); // the first run's save dialog, nothing else
    }

    // The run's last step and ToolButton2 open the one viewer, not the desktop; the desktop's
    // editor and file manager are the viewer's two actions.
    void opensInsteadOfTheDesktopWhichIsOneClickAway() {
        WindowFixture window;
        TForm1& form = window.Open();
        form.show();
        form.ToolButton2->click(); // no file chosen: nothing to show, no message
        QVERIFY(!form.Viewer);
        form.State.ResultFileName = window.folder.FilePath("missing.txt");
        form.ToolButton2->click(); // a file that is not there: the same
        QVERIFY(!form.Viewer);
        form.State.ResultFileName.clear();

        const QString path = window.folder.FilePath("result.txt");
        window.services.saveDialogAnswers = {path};
        ChooseGame(form, 1);
        Type(form, SixNumbers);
        window.services.log.clear();
        form.ToolButton4->click();
        ResultViewer* viewer = form.Viewer;
        QVERIFY(viewer && viewer->isVisible());
        QCOMPARE(viewer->Path(), path);
        QCOMPARE(viewer->windowTitle(), "result.txt - Tarvelix");
        QVERIFY(!viewer->isModal());
        QCOMPARE(viewer->parentWidget(), &form);
        QCOMPARE(window.services.TakeLog(), QStringList({"save dialog: "}));
        // Over the middle of the main window and wholly on the screen, wherever the desktop
        // would have put a window of its size.
        const QRect placed = viewer->frameGeometry();
        QVERIFY((placed.center() - form.frameGeometry().center()).manhattanLength() <= 2);
        QVERIFY(form.screen()->availableGeometry().contains(placed));

        // Opening again: the same window, in front, the file read anew from line 1.
        QVERIFY(Activate(viewer));
        Do(viewer->View(), "Ctrl+End");
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.ToolButton2->click();
        QCOMPARE(form.Viewer, viewer);
        QCOMPARE(form.findChildren<ResultViewer*>().size(), 1);
        QVERIFY(QTest::qWaitForWindowActive(viewer));
        QCOMPARE(QApplication::focusWidget(), viewer->View());
        QCOMPARE(viewer->View()->CurrentLine(), 0);

        viewer->findChild<QToolButton*>("OpenInEditorButton")->click();
        viewer->findChild<QToolButton*>("ShowInFolderButton")->click();
        QTest::keySequence(viewer->View(), QKeySequence(Qt::CTRL | Qt::Key_E));
        QCOMPARE(window.services.TakeLog(),
                 QStringList({"open: " + path, "show in folder: " + path, "open: " + path}));

        QTest::keyClick(viewer->View(), Qt::Key_Escape);
        QVERIFY(!viewer->isVisible());
        QVERIFY(viewer->View()->ShownLines().isEmpty()); // a closed viewer lets the file go
        form.ToolButton2->click();
        QVERIFY(viewer->isVisible());
        QCOMPARE(viewer->View()->ShownLines().size(), 9);

        // It closes with the main window.
        QVERIFY(form.close());
        QVERIFY(!viewer->isVisible());
    }

    // Its texts follow the interface language, from the settings at start-up and with the
    // flags; any value other than exactly "English" shows the Russian ones.
    void textsFollowTheInterfaceLanguage_data() {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<bool>("english");
        QTest::newRow("Russian") << "Russian" << false;
        QTest::newRow("English") << "English" << true;
        QTest::newRow("an unknown value") << "english" << false;
    }
    void textsFollowTheInterfaceLanguage() {
        QFETCH(QString, saved);
        QFETCH(bool, english);
        WindowFixture window;
        WriteWholeFile("tarvelix.ini", "[Default]\r\nLanguage=" + saved.toStdString() + "\r\n");
        WriteWholeFile(window.folder.Path() / "result.txt",
                       ReadWholeFile(Fixtures / "FiveOf36.txt"));
        TForm1& form = window.Open();
        ResultViewer* viewer = OpenViewer(form, "result.txt");
        WaitForCount(viewer->View());

        const auto texts = [viewer] {
            QStringList texts;
            for (const char* name : {"OpenInEditorButton", "ShowInFolderButton"}) {
                const auto* button = viewer->findChild<QToolButton*>(name);
                texts << button->text() << button->accessibleName();
            }
            return texts << LineCountText(viewer);
        };
        const QStringList russian{"Открыть в текстовом редакторе", "Открыть в текстовом редакторе",
                                  "Показать в папке", "Показать в папке", "Строк: 9"};
        const QStringList inEnglish{"Open in text editor", "Open in text editor", "Show in folder",
                                    "Show in folder", "Lines: 9"};
        QCOMPARE(texts(), english ? inEnglish : russian);
        QCOMPARE(viewer->findChild<QAction*>("OpenInEditorAction")->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_E));
        form.EngLangButton->click();
        QCOMPARE(texts(), inEnglish);
        form.RusLangButton->click();
        QCOMPARE(texts(), russian);
        // The lines themselves never switch: the file is Russian.
        QCOMPARE(viewer->View()->ShownLines().first(), "Тип игры - 5 из 36");
    }

    // The find and go-to bars follow a switch while they are open, as the viewer does.
    void theBarsFollowTheInterfaceLanguage() {
        WindowFixture window;
        WriteWholeFile(window.folder.Path() / "result.txt",
                       ReadWholeFile(Fixtures / "FiveOf36.txt"));
        TForm1& form = window.Open();
        ResultViewer* viewer = OpenViewer(form, "result.txt");
        WaitForCount(viewer->View());
        viewer->findChild<QAction*>("FindAction")->trigger();
        viewer->findChild<QAction*>("GoToLineAction")->trigger();
        const auto texts = [viewer] {
            return QStringList{viewer->findChild<QToolButton*>("FindNextButton")->text(),
                               Label(viewer, "GoToRange")};
        };
        QCOMPARE(texts(), (QStringList{"Следующее", "Перейти к строке (1–9):"}));
        form.EngLangButton->click();
        QCOMPARE(texts(), (QStringList{"Next", "Go to line (1–9):"}));
        form.RusLangButton->click();
        QCOMPARE(texts(), (QStringList{"Следующее", "Перейти к строке (1–9):"}));
    }

    // Every command has a key, which works from the lines and from the find field alike, and
    // its tooltip says which, in the language in force.
    void everyCommandHasAKeyShownInItsTooltip_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("russian");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("outcome"); // a bar shown, or what goes to the desktop
        QTest::newRow("find") << "FindAction"
                              << "Ctrl+F"
                              << "Найти (Ctrl+F)"
                              << "Find (Ctrl+F)"
                              << "FindBar";
        QTest::newRow("find next, nothing to find yet") << "FindNextAction"
                                                        << "F3"
                                                        << "Найти следующее (F3)"
                                                        << "Find next (F3)"
                                                        << "FindBar";
        QTest::newRow("find previous") << "FindPreviousAction"
                                       << "Shift+F3"
                                       << "Найти предыдущее (Shift+F3)"
                                       << "Find previous (Shift+F3)"
                                       << "FindBar";
        QTest::newRow("go to line") << "GoToLineAction"
                                    << "Ctrl+G"
                                    << "Перейти к строке (Ctrl+G)"
                                    << "Go to line (Ctrl+G)"
                                    << "GoToLineBar";
        QTest::newRow("open in editor") << "OpenInEditorAction"
                                        << "Ctrl+E"
                                        << "Открыть в текстовом редакторе (Ctrl+E)"
                                        << "Open in text editor (Ctrl+E)"
                                        << "open: ";
        QTest::newRow("show in folder") << "ShowInFolderAction"
                                        << "Ctrl+Shift+O"
                                        << "Показать в папке (Ctrl+Shift+O)"
                                        << "Show in folder (Ctrl+Shift+O)"
                                        << "show in folder: ";
    }
    void everyCommandHasAKeyShownInItsTooltip() {
        QFETCH(QString, action);
        QFETCH(QString, key);
        QFETCH(QString, russian);
        QFETCH(QString, english);
        QFETCH(QString, outcome);
        WindowFixture window;
        TForm1& form = window.Open();
        const QString path = window.folder.FilePath("shown.txt");
        WriteWholeFile(path.toStdString(), ReadWholeFile(Fixtures / "FiveOf36.txt"));
        ResultViewer* viewer = OpenViewer(form, path);
        QVERIFY(Activate(viewer));
        const auto* command = viewer->findChild<QAction*>(action);
        QCOMPARE(command->toolTip(), russian);
        form.EngLangButton->click();
        QCOMPARE(command->toolTip(), english);

        for (const bool fromTheField : {false, true}) {
            auto* bar = viewer->findChild<QWidget*>(outcome);
            if (bar)
                bar->hide();
            QWidget* focus = viewer->View();
            if (fromTheField) {
                Do(viewer->View(), "Ctrl+F");
                focus = viewer->findChild<QWidget*>("FindField");
                if (bar == focus->parentWidget())
                    bar->hide();
            }
            window.services.log.clear();
            Do(focus, key);
            if (bar) {
                QVERIFY(bar->isVisible());
                QVERIFY(bar->isAncestorOf(QApplication::focusWidget()));
            } else {
                QCOMPARE(window.services.TakeLog(), QStringList{outcome + path});
            }
        }
    }

    // The status line: the count and the selection, grouped for reading, and what the last
    // copy did, in the language in force.
    void theStatusLineSaysTheSelectionAndWhatACopyDid() {
        WindowFixture window;
        TForm1& form = window.Open();
        WriteWholeFile(window.folder.Path() / "lines.txt", ShortLines(1500, "\r\n"));
        ResultViewer* viewer = OpenViewer(form, window.folder.FilePath("lines.txt"));
        WaitForCount(viewer->View());
        QVERIFY(Activate(viewer));
        const auto status = [viewer] {
            return QStringList{Label(viewer, "LineCountLabel"), Label(viewer, "SelectionLabel"),
                               Label(viewer, "MessageLabel")};
        };
        QCOMPARE(status(), QStringList({"Строк: 1\u00A0500", "Выделено: 1", ""}));
        Do(viewer->View(), "Down");
        Do(viewer->View(), "Shift+Down");
        Do(viewer->View(), "Shift+Down");
        QCOMPARE(status(), QStringList({"Строк: 1\u00A0500", "Выделено: 3", ""}));
        Do(viewer->View(), "Ctrl+C");
        QCOMPARE(Clipboard(), "line 2\nline 3\nline 4\n");
        QCOMPARE(status(),
                 QStringList({"Строк: 1\u00A0500", "Выделено: 3", "Скопировано строк: 3"}));
        form.EngLangButton->click();
        QCOMPARE(status(), QStringList({"Lines: 1,500", "Selected: 3", "Lines copied: 3"}));
        Do(viewer->View(), "Ctrl+A");
        QCOMPARE(status(), QStringList({"Lines: 1,500", "Selected: 1,500", ""}));
        QVERIFY(window.services.log.isEmpty());
    }

    // A copy that cannot be made says why, besides the beep, and the clipboard keeps what it
    // had rather than passing off the old text as the copy.
    void aRefusedCopySaysWhy_data() {
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("said");
        QTest::newRow("over 128 MiB") << "large"
                                      << "Не скопировано: больше 128 МиБ буфер обмена не примет";
        QTest::newRow("the file cut under the selection")
            << "cut"
            << "Не скопировано: файл изменился, выделите строки снова";
    }
    void aRefusedCopySaysWhy() {
        QFETCH(QString, why);
        QFETCH(QString, said);
        WindowFixture window;
        TForm1& form = window.Open();
        const fs::path file = window.folder.Path() / "lines.txt";
        if (why == "large") {
            // One line of zeros, a little over the limit, that takes no room on the disk.
            WriteWholeFile(file, "");
            fs::resize_file(file, ResultView::MaxCopyBytes + 1);
        } else {
            WriteWholeFile(file, ShortLines(100, "\r\n"));
        }
        ResultViewer* viewer = OpenViewer(form, window.folder.FilePath("lines.txt"));
        WaitForCount(viewer->View());
        QVERIFY(Activate(viewer));
        Do(viewer->View(), "Ctrl+A");
        if (why == "cut")
            fs::resize_file(file, 10);
        window.services.log.clear();
        Do(viewer->View(), "Ctrl+C");
        QCOMPARE(window.services.TakeLog(), QStringList{"beep"});
        QCOMPARE(Label(viewer, "MessageLabel"), said);
        QCOMPARE(Clipboard(), "left from before");
    }

    // With lines selected, the current one is drawn as the style draws a list's current item,
    // so the end that Shift moves shows: in Fusion, which the GTK theme uses as well, light
    // and dark.
    void theCurrentLineStandsOutInTheSelection_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("Fusion") << false;
        QTest::newRow("Fusion, dark") << true;
    }
    void theCurrentLineStandsOutInTheSelection() {
        QFETCH(bool, dark);
        QApplication::setStyle(QStringLiteral("Fusion"));
        WindowFixture window;
        TForm1& form = window.Open();
        std::string same;
        for (int line = 0; line < 20; ++line)
            same += "the same\r\n";
        WriteWholeFile(window.folder.Path() / "same.txt", same);
        ResultViewer* viewer = OpenViewer(form, window.folder.FilePath("same.txt"));
        if (dark) {
            QPalette colours(QColor(0x35, 0x35, 0x35));
            colours.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
            colours.setColor(QPalette::Text, Qt::white);
            colours.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
            colours.setColor(QPalette::HighlightedText, Qt::white);
            viewer->setPalette(colours);
        }
        ResultView* view = viewer->View();
        WaitForCount(view);
        QVERIFY(Activate(viewer));
        Do(view, "Shift+Down");
        Do(view, "Shift+Down");
        const QImage image = view->viewport()->grab().toImage();
        // The right half of a row: past the line numbers and the text, the selection alone.
        const int height = view->fontMetrics().lineSpacing();
        const auto row = [&](int row) {
            return image.copy(image.width() / 2, row * height, image.width() / 2 - 1, height);
        };
        QCOMPARE(row(0), row(1));  // two selected lines, neither current
        QVERIFY(row(2) != row(1)); // the current one
        QVERIFY(row(3) != row(2)); // and a line not selected
    }
};

QTEST_MAIN(ResultViewerTest)
#include "ResultViewerTest.moc"
