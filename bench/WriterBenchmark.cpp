// How much the engine and the window add to the cost of writing a result file.
//
// A run opens, writes and closes the file once per line, so its time is mostly system
// calls. This program times the largest run there is (every 6 of 40, 3,838,380 lines)
// through the engine; through the window's start button, as a user starts it, with its
// progress dialog and the events it lets through; the same bytes written by a bare loop
// of open/write/close; and the enumeration with the line formatting alone. It prints
// engine time / bare time, window time / bare time and the peak memory around the runs.

#include "app/TForm1.h"
#include "entry/GameTable.h"
#include "entry/GeneratorState.h"
#include "generate/Enumeration.h"
#include "generate/Generation.h"
#include "generate/RunProgress.h"
#include "resultfile/ResultFormat.h"
#include "support/FakePlatformServices.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QRadioButton>
#include <QStringList>
#include <QToolButton>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int32_t Game = 2; // 6 of 40
constexpr int64_t LinesPerRun = 3838380;

fs::path scratch; // a folder of this program's own, removed at the end

QStringList AllNumbers() {
    QStringList list;
    for (int i = 1; i <= 40; ++i)
        list << QString::number(i);
    return list;
}

void SetUpGame(GeneratorState& state) {
    ApplyGame(state, *FindGame(Game));
    state.N = 40;
}

[[noreturn]] void Fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Runs a benchmark body; a failing file step marks that benchmark as failed, and its time is
// then left out of the comparison.
template <class Body> void Guarded(benchmark::State& bench, Body body) {
    try {
        body();
    } catch (const std::exception& error) {
        bench.SkipWithError(error.what());
    }
}

// The engine's run, as the start button hands it over once the list has been checked.
void EngineRun(benchmark::State& bench) {
    const fs::path path = scratch / "engine.txt";
    const QStringList list = AllNumbers();
    GeneratorState state;
    SetUpGame(state);
    state.ResultFileName = QFile::decodeName(QByteArray::fromStdString(path.string()));
    RunToTheEnd unwatched;
    Guarded(bench, [&] {
        for (auto _ : bench)
            RunGeneration(state, list, unwatched);
    });
    bench.counters["lines"] = static_cast<double>(LinesPerRun);
}

// The most memory the process has held so far, in MiB.
double PeakMemoryMiB() {
    struct rusage usage;
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The run as the user starts it: the window, its start button, the progress dialog that
// shows after a second and the events it lets through every few thousand lines.
void WindowRun(benchmark::State& bench) {
    FakePlatformServices services; // answers the save dialog and shows nothing
    services.saveDialogAnswers = {
        QFile::decodeName(QByteArray::fromStdString((scratch / "window.txt").string()))};
    TForm1 form(services);
    form.GameButton(Game)->click();
    form.ToolButton6->click(); // every number of the game
    for (auto _ : bench) {
        form.ToolButton4->click();
        if (services.log.last().startsWith("error: ")) {
            bench.SkipWithError(services.log.last().toStdString().c_str());
            break;
        }
    }
    bench.counters["lines"] = static_cast<double>(LinesPerRun);
    // The same after every repetition when nothing grows with the run.
    bench.counters["peakMiB"] = PeakMemoryMiB();
}

void AppendBytes(const char* path, const char* bytes, size_t count) {
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        Fail("open");
    if (::write(fd, bytes, count) != static_cast<ssize_t>(count))
        Fail("write");
    if (::close(fd) != 0)
        Fail("close");
}

// The same file written with nothing but the system calls: the floor the engine is held to.
// Lines are formatted in place by bumping two-digit fields, so formatting costs next to
// nothing here.
void BareOpenWriteClose(benchmark::State& bench) {
    const std::string path = (scratch / "bare.txt").string();
    GeneratorState state;
    SetUpGame(state);
    for (int32_t i = 1; i <= 40; ++i)
        state.Numbers[static_cast<size_t>(i)] = i;
    state.TotalCombinations = static_cast<int32_t>(LinesPerRun);
    const QByteArray header = ResultHeader(state);

    Guarded(bench, [&] {
        for (auto _ : bench) {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            if (fd < 0 || ::close(fd) != 0)
                Fail("create");
            AppendBytes(path.c_str(), header.constData(), static_cast<size_t>(header.size()));
            char line[] = "00 00 00 00 00 00 \r\n";
            const auto put = [&line](size_t slot, int value) {
                line[slot * 3] = static_cast<char>('0' + value / 10);
                line[slot * 3 + 1] = static_cast<char>('0' + value % 10);
            };
            for (int a = 1; a <= 35; ++a) {
                put(0, a);
                for (int b = a + 1; b <= 36; ++b) {
                    put(1, b);
                    for (int c = b + 1; c <= 37; ++c) {
                        put(2, c);
                        for (int d = c + 1; d <= 38; ++d) {
                            put(3, d);
                            for (int e = d + 1; e <= 39; ++e) {
                                put(4, e);
                                for (int f = e + 1; f <= 40; ++f) {
                                    put(5, f);
                                    AppendBytes(path.c_str(), line, sizeof line - 1);
                                }
                            }
                        }
                    }
                }
            }
        }
    });
    bench.counters["lines"] = static_cast<double>(LinesPerRun);
}

// The engine's enumeration and line formatting with the file taken away: what the engine
// spends besides system calls.
void EnumerateAndFormat(benchmark::State& bench) {
    GeneratorState state;
    SetUpGame(state);
    CopyListToNumbers(state, AllNumbers());
    int64_t bytes = 0;
    auto discard = [&state, &bytes] {
        char line[MaxCombinationLineBytes];
        const size_t length = FormatCombinationLine(state, line);
        benchmark::DoNotOptimize(line);
        bytes += static_cast<int64_t>(length);
    };
    for (auto _ : bench)
        MakeSubsets(state, 1, 1, discard);
    benchmark::DoNotOptimize(bytes);
    bench.counters["lines"] = static_cast<double>(LinesPerRun);
}

// Passes everything to the console and keeps the fastest repetition of each benchmark,
// which is the least disturbed by whatever else the machine was doing.
class FastestKeeper : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& run : reports) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            double& fastest = fastest_
                                  .try_emplace(run.run_name.function_name,
                                               std::numeric_limits<double>::infinity())
                                  .first->second;
            fastest = std::min(fastest, run.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(reports);
    }

    // Milliseconds; 0 when the benchmark did not run.
    double Fastest(const std::string& name) const {
        const auto found = fastest_.find(name);
        return found == fastest_.end() ? 0.0 : found->second;
    }

  private:
    std::map<std::string, double> fastest_;
};

bool SameContent(const fs::path& a, const fs::path& b) {
    std::ifstream first(a, std::ios::binary);
    std::ifstream second(b, std::ios::binary);
    return std::equal(std::istreambuf_iterator<char>(first), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(second), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char** argv) {
    // The window needs no screen to be measured.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The runs take their turns in a shuffled order, so a machine that slows down or speeds
    // up while they go does not favour whichever comes first. A flag given later wins.
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;

    // The window reads and writes its settings file in the current directory: a folder of our
    // own, removed at the end.
    const TempDir folder(TempDir::Enter::Yes);
    scratch = folder.Path();

    // One iteration is a whole run of several seconds; repetitions give a fastest of each.
    constexpr int Repetitions = 3;
    benchmark::RegisterBenchmark("EngineRun", EngineRun)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(Repetitions);
    benchmark::RegisterBenchmark("WindowRun", WindowRun)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(Repetitions);
    benchmark::RegisterBenchmark("BareOpenWriteClose", BareOpenWriteClose)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(Repetitions);
    benchmark::RegisterBenchmark("EnumerateAndFormat", EnumerateAndFormat)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);

    FastestKeeper reporter;
    int status = 0;
    try {
        const double memoryBefore = PeakMemoryMiB();
        benchmark::RunSpecifiedBenchmarks(&reporter);
        const double bare = reporter.Fastest("BareOpenWriteClose");
        // Each run must have written the bare loop's bytes, or its comparison means nothing.
        const auto compare = [&](const char* name, const char* file, const char* label) {
            const double time = reporter.Fastest(name);
            if (time <= 0 || bare <= 0)
                return;
            if (!SameContent(scratch / file, scratch / "bare.txt")) {
                std::fprintf(stderr, "the %s and the bare loop wrote different files\n", label);
                status = 1;
            }
            std::printf("fastest %s run %.0f ms, bare loop %.0f ms: %s / bare = %.3f\n", label,
                        time, bare, label, time / bare);
        };
        std::printf("\n");
        compare("EngineRun", "engine.txt", "engine");
        compare("WindowRun", "window.txt", "window");
        const double alone = reporter.Fastest("EnumerateAndFormat");
        if (alone > 0 && bare > 0)
            std::printf("enumeration and formatting alone: %.1f ms, %.2f%% of the bare loop\n",
                        alone, 100.0 * alone / bare);
        std::printf("peak memory: %.1f MiB before the runs, %.1f MiB after them\n", memoryBefore,
                    PeakMemoryMiB());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        status = 1;
    }

    benchmark::Shutdown();
    return status;
}
