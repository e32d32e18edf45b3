// What a large settings file costs the window: the time it adds to start-up (the window's
// FormCreate reads the file) and to close (FormClose writes it), and the memory it takes.
//
// Each shape of file is read and written by a real window, offscreen, with the tests'
// recording platform services. A 1 KiB file is the baseline; the 200 MiB files hold the
// program's section either first, before 200 MiB of another program's keys, or last, after
// them, or its two keys come last in a section of 200 MiB of keys. Every close writes a game
// code other than the one the file holds, so every close writes: a whole new file, flushed to
// the disk and renamed over the old one. The yardsticks are the time `cat` takes to read the
// same file, cached, into /dev/null (for the start-up), and the time `cp` takes to copy it
// plus an fdatasync of the copy (for the close); for the 1 KiB file, a new file of that size
// written and flushed with fdatasync.

#include "app/TForm1.h"
#include "support/FakePlatformServices.h"
#include "support/TempDir.h"

#include <QApplication>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

int repetitions = 5; // the first argument changes it
constexpr uint64_t LargeBytes = 200ull << 20;
const fs::path SettingsFile = "tarvelix.ini";

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A field of /proc/self/status in MiB: VmRSS now, VmHWM the most since the last reset.
double StatusMiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string name;
    while (status >> name) {
        if (name == std::string(field) + ":") {
            double kib = 0;
            status >> kib;
            return kib / 1024.0;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

// Starts the peak over from what the process holds now, so the next peak is the step's own.
void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// About `bytes` bytes of ordinary key lines under a section line.
std::string Section(const char* sectionLine, uint64_t bytes) {
    std::string text = sectionLine;
    text.reserve(bytes + 64);
    char line[64];
    for (uint64_t key = 0; text.size() < bytes; ++key) {
        const int length = std::snprintf(line, sizeof line, "Note%llu=some remark or other\r\n",
                                         static_cast<unsigned long long>(key));
        text.append(line, static_cast<size_t>(length));
    }
    return text;
}

void WriteFile(const fs::path& path, const std::string& first, const std::string& second) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << first << second;
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    // Written back before anything is timed, so no write-back of it runs meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ::fsync(fd);
    ::close(fd);
}

// The fastest and the median of `cat file > /dev/null`, in milliseconds.
std::pair<double, double> CatTime(const fs::path& file) {
    std::vector<double> times;
    for (int i = 0; i < repetitions + 1; ++i) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        const std::string path = file.string();
        char* argv[] = {const_cast<char*>("cat"), const_cast<char*>(path.c_str()), nullptr};
        const Clock::time_point start = Clock::now();
        pid_t child;
        if (posix_spawnp(&child, "cat", &actions, nullptr, argv, environ) != 0)
            throw std::runtime_error("cannot start cat");
        int status = 0;
        ::waitpid(child, &status, 0);
        const double time = MillisecondsSince(start);
        posix_spawn_file_actions_destroy(&actions);
        if (i > 0) // the first only brings the file into the cache
            times.push_back(time);
    }
    return {*std::min_element(times.begin(), times.end()), Median(times)};
}

// The fastest and the median of `cp file copy` followed by an fdatasync of the copy, in
// milliseconds: what any program that writes a copy of the file safely has to pay.
std::pair<double, double> CopyAndSyncTime(const fs::path& file) {
    const fs::path copy = file.string() + ".copy";
    std::vector<double> times;
    for (int i = 0; i < repetitions + 1; ++i) {
        const std::string from = file.string(), to = copy.string();
        char* argv[] = {const_cast<char*>("cp"), const_cast<char*>(from.c_str()),
                        const_cast<char*>(to.c_str()), nullptr};
        const Clock::time_point start = Clock::now();
        pid_t child;
        if (posix_spawnp(&child, "cp", nullptr, nullptr, argv, environ) != 0)
            throw std::runtime_error("cannot start cp");
        int status = 0;
        ::waitpid(child, &status, 0);
        const int fd = ::open(copy.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fdatasync(fd) != 0)
            throw std::runtime_error("cannot sync the copy");
        ::close(fd);
        const double time = MillisecondsSince(start);
        fs::remove(copy);
        if (i > 0)
            times.push_back(time);
    }
    return {*std::min_element(times.begin(), times.end()), Median(times)};
}

// The median of writing a new file of `bytes` bytes and flushing it with fdatasync, in
// milliseconds: the least that a close that makes its write last has to pay.
double NewFileAndSyncTime(uint64_t bytes) {
    const std::string text(bytes, 'x');
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        const Clock::time_point start = Clock::now();
        const int fd = ::open("synced", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(bytes) ||
            ::fdatasync(fd) != 0)
            throw std::runtime_error("cannot write and sync a small file");
        ::close(fd);
        times.push_back(MillisecondsSince(start));
        fs::remove("synced");
    }
    return Median(times);
}

struct Figures {
    std::vector<double> startUp, close;
    double startUpPeakMiB = 0, closePeakMiB = 0; // above what the process held before
};

// Opens and closes the window on the settings file that is there, repetitions times.
Figures OpenAndClose() {
    Figures figures;
    for (int i = 0; i < repetitions; ++i) {
        FakePlatformServices services;
        double before = StatusMiB("VmRSS");
        ResetPeakMemory();
        Clock::time_point start = Clock::now();
        auto form = std::make_unique<TForm1>(services);
        figures.startUp.push_back(MillisecondsSince(start));
        figures.startUpPeakMiB = std::max(figures.startUpPeakMiB, StatusMiB("VmHWM") - before);

        // Codes of two lengths in turn, so every close has a change to write.
        form->State.GameType = i % 2 == 0 ? 12 : 2;
        form->show();
        before = StatusMiB("VmRSS");
        ResetPeakMemory();
        start = Clock::now();
        const bool closed = form->close();
        figures.close.push_back(MillisecondsSince(start));
        figures.closePeakMiB = std::max(figures.closePeakMiB, StatusMiB("VmHWM") - before);
        if (!closed || !services.log.isEmpty())
            throw std::runtime_error("the close failed: " + services.log.join(", ").toStdString());
    }
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1)
        repetitions = std::max(1, std::atoi(argv[1]));

    // The window's settings file is in the current directory: a folder of our own, removed
    // at the end.
    const TempDir scratch(TempDir::Enter::Yes);

    int status = 0;
    try {
        const std::string ours = "[Default]\r\nLanguage=English\r\nGametype=2\r\n";
        struct Shape {
            const char* name;
            std::string first, second;
        };
        std::vector<Shape> shapes;
        const std::string keys = "Language=English\r\nGametype=2\r\n";
        const uint64_t rest = LargeBytes - ours.size();
        shapes.push_back({"1 KiB", ours, Section("[Notes]\r\n", 1024 - ours.size())});
        shapes.push_back({"200 MiB, ours first", ours, Section("[Notes]\r\n", rest)});
        shapes.push_back({"200 MiB, ours last", Section("[Notes]\r\n", rest), ours});
        shapes.push_back({"200 MiB, in our section", Section("[Default]\r\n", rest), keys});

        std::printf("%-24s %12s %12s %12s %12s %14s %12s\n", "settings file", "start ms",
                    "close ms", "+start ms", "+close ms", "start peak MiB", "close peak MiB");
        double baseStart = 0, baseClose = 0;
        double largest = 0;
        for (const Shape& shape : shapes) {
            WriteFile(SettingsFile, shape.first, shape.second);
            const double mib = static_cast<double>(fs::file_size(SettingsFile)) / (1 << 20);
            largest = std::max(largest, mib);
            const Figures figures = OpenAndClose();
            const double start = Median(figures.startUp), close = Median(figures.close);
            if (&shape == &shapes.front()) {
                baseStart = start;
                baseClose = close;
            }
            std::printf("%-24s %12.2f %12.2f %12.2f %12.2f %14.1f %12.1f\n", shape.name, start,
                        close, start - baseStart, close - baseClose, figures.startUpPeakMiB,
                        figures.closePeakMiB);
            if (mib > 1) {
                const auto [fastest, median] = CatTime(SettingsFile);
                const auto [copyFastest, copyMedian] = CopyAndSyncTime(SettingsFile);
                std::printf("%-24s cat: fastest %.1f ms, median %.1f ms; extra start / cat "
                            "median %.2f\n",
                            "", fastest, median, (start - baseStart) / median);
                std::printf("%-24s cp + fdatasync: fastest %.1f ms, median %.1f ms; close / "
                            "cp + fdatasync median %.2f\n",
                            "", copyFastest, copyMedian, close / copyMedian);
                std::printf("%-24s peak / size: start %.2f, close %.2f\n", "",
                            figures.startUpPeakMiB / mib, figures.closePeakMiB / mib);
            } else {
                std::printf("%-24s a new file of that size written and fdatasync'd: %.2f ms\n", "",
                            NewFileAndSyncTime(fs::file_size(SettingsFile)));
            }
            fs::remove(SettingsFile);
        }
        std::printf("medians of %d; a peak is what the step held above the process before it\n",
                    repetitions);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        status = 1;
    }
    return status;
}
