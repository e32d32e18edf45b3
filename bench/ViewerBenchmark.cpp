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
//   (d) the resident memory the open viewer adds, after it has been to the last line.
// The scratch folder is removed at the end. Figures are printed, nothing is asserted.

#include "app/TForm1.h"
#include "entry/GameTable.h"
#include "entry/GeneratorState.h"
#include "generate/Enumeration.h"
#include "resultfile/ResultFormat.h"
#include "support/FakePlatformServices.h"
#include "support/TempDir.h"
#include "viewer/ResultLines.h"
#include "viewer/ResultView.h"
#include "viewer/ResultViewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// Resident memory of this process in KiB, from /proc/self/status.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string field;
    while (status >> field)
        if (field == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    return 0;
}

double Milliseconds(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Counts the file with the viewer's reader alone, in the window's step size.
double CountWithReader(const QString& path, int64_t expected) {
    ResultLines lines;
    QElapsedTimer clock;
    clock.start();
    lines.Open(path);
    while (!lines.IndexStep(ResultView::StepBytes)) {
    }
    const double time = Milliseconds(clock);
    if (lines.LineCount() != expected)
        throw std::runtime_error("the reader counted " + std::to_string(lines.LineCount()) +
                                 " lines, not " + std::to_string(expected));
    return time;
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

// Takes the file out of the page cache, so the next read comes from the disk.
void DropFromCache(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

void Run(const fs::path& scratch) {
    const fs::path file = scratch / "peak5-40.txt";
    const QString path = QFile::decodeName(QByteArray::fromStdString(file.string()));
    int64_t lines = 0, bytes = 0;
    QElapsedTimer writing;
    writing.start();
    const QString lastLine = WriteLargeResult(file, lines, bytes);
    std::printf("wrote %lld lines, %lld bytes in %.1f s\n", static_cast<long long>(lines),
                static_cast<long long>(bytes), static_cast<double>(writing.elapsed()) / 1000.0);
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
    const bool countedAtFirstScreen = view->Counted();
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    while (!(view->Counted() && view->CurrentLine() == lines - 1))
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
}

} // namespace

int main(int argc, char** argv) {
    // The window needs no screen to be measured.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // The window reads and writes its settings file in the current directory: a folder of our
    // own, removed at the end with the large file in it.
    const TempDir scratch(TempDir::Enter::Yes);
    int status = 0;
    try {
        Run(scratch.Path());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        status = 1;
    }
    return status;
}
