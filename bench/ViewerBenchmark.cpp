// How fast the result viewer opens the largest file a run can write, and what it costs.
//
// Writes the file of a "Пик 5" run with 40 numbers in the list (102,400,003 lines, 1.7 GB)
// in the result format into a scratch folder, then measures, through ToolButton2 of the
// window as a user opens it:
//   (a) the time until the first screen is painted;
//   (b) the time until Ctrl+End, pressed at once, shows the last line;
//   (c) the time to count every line, by the reader alone and by `wc -l` on the same file in
//       the same run, the file in the page cache; once more with the file dropped from the
//       cache first, which is the disk's speed rather than ours;
//   (d) the resident memory the open viewer adds, after it has been to the last line;
//   (e) a text that is nowhere in the file, looked for through all of it: by the search
//       alone and by `grep -c -F` of the same bytes on the same cached file, and through
//       the find bar;
//   (f) Ctrl+F from line 1 to a combination near the end, through the find bar;
//   (g) Ctrl+G to lines across the counted file, each until it is painted;
//   (h) the resident memory a copy of 87 MB of lines takes while the program holds the
//       clipboard, and at its peak while it is made.
//   (i) what a look at the unchanged file costs, which the viewer takes every
//       WatchedLines::WatchMilliseconds.
// The scratch folder is removed at the end. Figures are printed, nothing is asserted.
//
// Usage: viewer_benchmark [file]. With a file named, the large file is kept there between
// runs: written when it is not there yet (or not of the expected size), used as it is
// otherwise.

#include "app/TForm1.h"
#include "entry/GameTable.h"
#include "entry/GeneratorState.h"
#include "generate/Enumeration.h"
#include "resultfile/ResultFormat.h"
#include "shared/Windows1251.h"
#include "support/FakePlatformServices.h"
#include "support/TempDir.h"
#include "support/ViewerSteps.h"
#include "viewer/LineSearch.h"
#include "viewer/ResultLines.h"
#include "viewer/ResultView.h"
#include "viewer/ResultViewer.h"
#include "viewer/TimeSlices.h"
#include "viewer/WatchedLines.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int32_t Peak5Game = 3;
constexpr int32_t ListSize = 40;

// The file a "Пик 5" run of the numbers 1 to 40 writes, byte for byte, written in large
// pieces rather than line by line. Returns its last line as the viewer shows it.
QString WriteLargeResult(const fs::path& path, int64_t& lines, int64_t& bytes) {
    GeneratorState state;
    ApplyGame(state, *FindGame(Peak5Game));
    state.N = ListSize;
    for (int32_t i = 1; i <= ListSize; ++i)
        state.Numbers[static_cast<size_t>(i)] = i;
    state.TotalCombinations = ListSize * ListSize * ListSize * ListSize * ListSize;

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const QByteArray header = ResultHeader(state);
    out.write(header.constData(), header.size());
    std::vector<char> buffer;
    buffer.reserve(size_t{4} << 20);
    char line[MaxCombinationLineBytes];
    size_t length = 0;
    auto writeLine = [&] {
        length = FormatCombinationLine(state, line);
        buffer.insert(buffer.end(), line, line + length);
        if (buffer.size() + MaxCombinationLineBytes > buffer.capacity()) {
            out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            buffer.clear();
        }
    };
    Peak5(state, 1, writeLine);
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    lines = 3 + int64_t{state.TotalCombinations};
    bytes = static_cast<int64_t>(fs::file_size(path));
    return QString::fromLatin1(line, static_cast<int>(length) - 2); // without its CR LF
}

// The file of WriteLargeResult at `path`: the one there when it has the size that file has,
// or written anew. Returns its last line, as WriteLargeResult does.
QString ReuseOrWrite(const fs::path& path, int64_t& lines, int64_t& bytes, bool& written) {
    constexpr int64_t Lines = 3 + int64_t{ListSize} * ListSize * ListSize * ListSize * ListSize;
    constexpr int64_t Bytes = 1740800181;
    std::error_code missing;
    written = static_cast<int64_t>(fs::file_size(path, missing)) != Bytes || missing;
    if (written)
        return WriteLargeResult(path, lines, bytes);
    lines = Lines;
    bytes = Bytes;
    return QStringLiteral("40 40 40 40 40 ");
}

// Resident memory of this process in KiB, from /proc/self/status: now (VmRSS), or at its
// peak (VmHWM) since the start or since ResetPeakMemory().
long ResidentKiB(const char* field = "VmRSS:") {
    std::ifstream status("/proc/self/status");
    std::string name;
    while (status >> name)
        if (name == field) {
            long kib = 0;
            status >> kib;
            return kib;
        }
    return 0;
}

void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

double Milliseconds(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Opens the file and counts all of it, in the window's step size.
void CountAll(ResultLines& lines, const QString& path) {
    lines.Open(path);
    while (!lines.IndexStep(TimeSlices::StepBytes)) {
    }
}

// Counts the file with the viewer's reader alone, in the window's step size.
double CountWithReader(const QString& path, int64_t expected) {
    ResultLines lines;
    QElapsedTimer clock;
    clock.start();
    CountAll(lines, path);
    const double time = Milliseconds(clock);
    if (lines.LineCount() != expected)
        throw std::runtime_error("the reader counted " + std::to_string(lines.LineCount()) +
                                 " lines, not " + std::to_string(expected));
    return time;
}

// The time of one look at the counted, unchanged file, in microseconds: the fastest of three
// turns of 10,000 looks, and the same for a file of /proc, whose bytes the kernel makes anew
// for every read.
double LookMicroseconds(const QString& path) {
    ResultLines lines;
    CountAll(lines, path);
    constexpr int Looks = 10000;
    double fastest = 1e300;
    for (int turn = 0; turn < 3; ++turn) {
        QElapsedTimer clock;
        clock.start();
        for (int look = 0; look < Looks; ++look)
            if (lines.Refresh() != ResultLines::Change::None)
                throw std::runtime_error("a look found the unchanged file " + path.toStdString() +
                                         " changed");
        fastest = std::min(fastest, static_cast<double>(clock.nsecsElapsed()) / 1e3 / Looks);
    }
    return fastest;
}

double CountWithWc(const QString& path, int64_t expected) {
    QProcess wc;
    QElapsedTimer clock;
    clock.start();
    wc.start(QStringLiteral("wc"), {QStringLiteral("-l"), path});
    if (!wc.waitForFinished(-1) || wc.exitCode() != 0)
        throw std::runtime_error("wc -l failed");
    const double time = Milliseconds(clock);
    // wc counts line feeds, which are all lines here: every line of the file ends in one.
    if (wc.readAllStandardOutput().split(' ').first().toLongLong() != expected)
        throw std::runtime_error("wc -l counted otherwise");
    return time;
}

// Looks for `text` from line 1 round the whole file with the viewer's search alone, in the
// lines of a file counted beforehand (CountAll). Milliseconds, fastest of three.
double FindWithSearch(ResultLines& lines, const QString& text) {
    double fastest = 1e300;
    for (int turn = 0; turn < 3; ++turn) {
        LineSearch search(lines);
        QElapsedTimer clock;
        clock.start();
        search.Start(text, 0, LineSearch::Direction::Down);
        while (search.Step(size_t{1} << 30)) {
        }
        fastest = std::min(fastest, Milliseconds(clock));
        if (search.Now() != LineSearch::State::NotFound)
            throw std::runtime_error("the search found what is not in the file");
    }
    return fastest;
}

// grep -c -F on the same bytes (the text in Windows-1251, from a pattern file), in the C
// locale, where grep is fastest. Milliseconds, fastest of three.
double FindWithGrep(const QString& path, const QString& text, const fs::path& scratch) {
    const fs::path pattern = scratch / "pattern.txt";
    std::ofstream(pattern, std::ios::binary) << ToWindows1251(text).toStdString() << '\n';
    double fastest = 1e300;
    for (int turn = 0; turn < 3; ++turn) {
        QProcess grep;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        grep.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        grep.start(QStringLiteral("grep"),
                   {QStringLiteral("-c"), QStringLiteral("-F"), QStringLiteral("-f"),
                    QFile::decodeName(QByteArray::fromStdString(pattern.string())), path});
        if (!grep.waitForFinished(-1) || grep.readAllStandardOutput().trimmed() != "0")
            throw std::runtime_error("grep -c -F did not count 0 lines");
        fastest = std::min(fastest, Milliseconds(clock));
    }
    return fastest;
}

// Ctrl+F, the text, Enter in the viewer, until the search has ended and the window is
// painted. Milliseconds; what the bar says.
double FindInViewer(ResultViewer* viewer, const QString& text, QString& said) {
    ResultView* view = viewer->View();
    QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
    auto* field = viewer->findChild<QLineEdit*>(QStringLiteral("FindField"));
    field->clear();
    field->insert(text); // as an input method puts in letters that are no keys of their own
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(field, Qt::Key_Return);
    while (viewer->Lines().Finding())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    viewer->repaint();
    const double time = Milliseconds(clock);
    said = Label(viewer, "FindFeedback");
    QTest::keyClick(field, Qt::Key_Escape);
    return time;
}

// Ctrl+G, the line's number (from 1), Enter, until the line is painted. Milliseconds.
double GoToInViewer(ResultViewer* viewer, int64_t line) {
    ResultView* view = viewer->View();
    QTest::keyClick(view, Qt::Key_G, Qt::ControlModifier);
    auto* field = viewer->findChild<QLineEdit*>(QStringLiteral("GoToField"));
    field->clear();
    QTest::keyClicks(field, QString::number(line));
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(field, Qt::Key_Return);
    viewer->repaint();
    const double time = Milliseconds(clock);
    if (view->CurrentLine() != line - 1)
        throw std::runtime_error("Ctrl+G went to another line");
    return time;
}

// Takes the file out of the page cache, so the next read comes from the disk.
void DropFromCache(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

void Run(const fs::path& file) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(file.string()));
    int64_t lines = 0, bytes = 0;
    QElapsedTimer writing;
    writing.start();
    bool written = false;
    const QString lastLine = ReuseOrWrite(file, lines, bytes, written);
    std::printf("%s %lld lines, %lld bytes in %.1f s\n", written ? "wrote" : "kept",
                static_cast<long long>(lines), static_cast<long long>(bytes),
                static_cast<double>(writing.elapsed()) / 1000.0);
    CountWithWc(path, lines); // brings the whole file into the page cache

    // The window as a user has it, with nothing shown yet.
    FakePlatformServices services;
    TForm1 form(services);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        throw std::runtime_error("the window was not shown");
    QCoreApplication::processEvents();
    const long residentBefore = ResidentKiB();

    // (a) and (b): ToolButton2, the first screen painted, Ctrl+End at once.
    form.State.ResultFileName = path;
    QElapsedTimer clock;
    clock.start();
    form.ToolButton2->click();
    ResultViewer* viewer = form.Viewer;
    ResultView* view = viewer->View();
    view->viewport()->repaint();
    const double firstScreen = Milliseconds(clock);
    if (view->ShownLines().isEmpty() || !view->ShownLines().first().startsWith("Тип игры"))
        throw std::runtime_error("the first screen is not the file's first lines");
    const bool countedAtFirstScreen = viewer->Lines().Counted();
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    while (!(viewer->Lines().Counted() && view->CurrentLine() == lines - 1))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    view->viewport()->repaint();
    const double lastLineShown = Milliseconds(clock);
    if (view->ShownLines().last() != lastLine)
        throw std::runtime_error("the last line shown is not the file's last line");

    // A few more places, so the memory below is that of a viewer that has been used.
    QScrollBar* bar = view->verticalScrollBar();
    for (const int at : {bar->maximum() / 2, bar->maximum() / 3, 0, bar->maximum()}) {
        bar->setValue(at);
        view->viewport()->repaint();
    }
    QCoreApplication::processEvents();
    const long residentAfter = ResidentKiB();

    // (e): a miss through the whole file, the search alone against grep, and in the window.
    const QString misses[] = {QStringLiteral("Не найдено"), QStringLiteral("40 40 40 40 41")};
    double searchMiss[2], grepMiss[2], viewerMiss[2];
    QString saidMiss[2];
    {
        ResultLines counted; // for both texts; gone before the memory is read below
        CountAll(counted, path);
        for (int i = 0; i < 2; ++i) {
            searchMiss[i] = FindWithSearch(counted, misses[i]);
            grepMiss[i] = FindWithGrep(path, misses[i], fs::current_path());
            viewerMiss[i] = FindInViewer(viewer, misses[i], saidMiss[i]);
        }
    }
    const long residentFinding = ResidentKiB();

    // (f): from line 1 to a combination near the end.
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    QString saidHit;
    const double nearTheEnd = FindInViewer(viewer, QStringLiteral("40 40 40 39 01"), saidHit);
    const bool hitRight =
        view->CurrentLine() == lines - 80 && view->SelectionFirst() == view->SelectionLast();

    // (g): lines across the file, the middle and the end among them.
    std::vector<int64_t> wanted = {lines / 2, lines, 1, lines - 1000, lines / 3};
    std::mt19937_64 random(20261217);
    for (int i = 0; i < 10; ++i)
        wanted.push_back(static_cast<int64_t>(random() % static_cast<uint64_t>(lines)) + 1);
    std::vector<double> goTo;
    goTo.reserve(wanted.size());
    for (const int64_t line : wanted)
        goTo.push_back(GoToInViewer(viewer, line));
    std::sort(goTo.begin(), goTo.end());

    // (h): the first 5,120,003 lines, 87 MB, copied; the clipboard is the program's own.
    view->SelectLines(0, 5120002);
    QCoreApplication::processEvents();
    const long residentBeforeCopy = ResidentKiB();
    ResetPeakMemory();
    QElapsedTimer copying;
    copying.start();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    const double copyTime = Milliseconds(copying);
    const long peakCopy = ResidentKiB("VmHWM:");
    const long residentCopied = ResidentKiB();
    const QString copiedSaid = Label(viewer, "MessageLabel");

    // (c): the reader alone against wc -l, three turns each, the file cached.
    double reader = 1e300, wc = 1e300;
    for (int turn = 0; turn < 3; ++turn) {
        reader = std::min(reader, CountWithReader(path, lines));
        wc = std::min(wc, CountWithWc(path, lines));
    }
    double readerCold = 1e300, wcCold = 1e300;
    for (int turn = 0; turn < 2; ++turn) {
        DropFromCache(file);
        readerCold = std::min(readerCold, CountWithReader(path, lines));
        DropFromCache(file);
        wcCold = std::min(wcCold, CountWithWc(path, lines));
    }

    std::printf("(a) first screen painted after ToolButton2: %.1f ms (counted by then: %s)\n",
                firstScreen, countedAtFirstScreen ? "all" : "the first screen");
    std::printf("(b) Ctrl+End pressed at once, last line painted: %.0f ms after ToolButton2\n",
                lastLineShown);
    const double look = LookMicroseconds(path);
    const double procLook = LookMicroseconds(QStringLiteral("/proc/self/limits"));

    std::printf("(c) counting %lld lines, file cached, fastest of 3: reader %.0f ms, wc -l %.0f "
                "ms, reader / wc = %.2f\n",
                static_cast<long long>(lines), reader, wc, reader / wc);
    std::printf("    the same with the file dropped from the page cache first, fastest of 2: "
                "reader %.0f ms, wc -l %.0f ms\n",
                readerCold, wcCold);
    std::printf("(d) resident memory: %.1f MiB with the window alone, %.1f MiB with the viewer "
                "open at the last line: %.1f MiB added\n",
                static_cast<double>(residentBefore) / 1024.0,
                static_cast<double>(residentAfter) / 1024.0,
                static_cast<double>(residentAfter - residentBefore) / 1024.0);
    for (int i = 0; i < 2; ++i)
        std::printf("(e) \"%s\", nowhere in the file, fastest of 3: search %.0f ms, grep -c -F "
                    "%.0f ms, search / grep = %.2f; through the find bar %.0f ms (\"%s\")\n",
                    qPrintable(misses[i]), searchMiss[i], grepMiss[i], searchMiss[i] / grepMiss[i],
                    viewerMiss[i], qPrintable(saidMiss[i]));
    std::printf("    resident memory after the searches: %.1f MiB (%.1f MiB before them)\n",
                static_cast<double>(residentFinding) / 1024.0,
                static_cast<double>(residentAfter) / 1024.0);
    std::printf("(f) Ctrl+F from line 1 to \"40 40 40 39 01\", line %lld: %.0f ms, %s\n",
                static_cast<long long>(lines - 79), nearTheEnd,
                hitRight ? "the right line, alone selected" : "THE WRONG LINE");
    std::printf("(g) Ctrl+G to %zu lines (the middle, the last, the first, random ones), "
                "until painted: median %.1f ms, slowest %.1f ms\n",
                goTo.size(), goTo[goTo.size() / 2], goTo.back());
    std::printf("(h) Ctrl+C on 5,120,003 lines (87 MB): %.0f ms (\"%s\"); resident memory "
                "%.1f MiB more while the clipboard holds it, %.1f MiB more at the peak\n",
                copyTime, qPrintable(copiedSaid),
                static_cast<double>(residentCopied - residentBeforeCopy) / 1024.0,
                static_cast<double>(peakCopy - residentBeforeCopy) / 1024.0);
    std::printf("(i) a look at the unchanged file: %.1f us, %.4f %% of a core at one look every "
                "%d ms; at /proc/self/limits: %.1f us\n",
                look, look / (WatchedLines::WatchMilliseconds * 1e3) * 100,
                WatchedLines::WatchMilliseconds, procLook);
}

} // namespace

int main(int argc, char** argv) {
    // The window needs no screen to be measured.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // The window reads and writes its settings file in the current directory: a folder of our
    // own, removed at the end with the large file in it unless one was named.
    const fs::path kept = argc > 1 ? fs::absolute(argv[1]) : fs::path();
    const TempDir scratch(TempDir::Enter::Yes);
    int status = 0;
    try {
        Run(kept.empty() ? scratch.Path() / "peak5-40.txt" : kept);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        status = 1;
    }
    return status;
}
