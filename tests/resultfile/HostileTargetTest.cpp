// Result files that fight back: a FIFO, a process file-size limit, a disk that fills up
// mid-run. None may hang the writer or kill the program, and the file may only ever hold
// the header and whole lines. Whatever could hang runs in a forked child that an alarm ends.

#include "entry/GameTable.h"
#include "entry/GeneratorState.h"
#include "generate/Enumeration.h"
#include "generate/Generation.h"
#include "resultfile/DiskRoom.h"
#include "resultfile/ResultWriter.h"
#include "shared/FileSignals.h"
#include "shared/InOutFailure.h"
#include "support/ResultFileFolder.h"
#include "support/RunGame.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr size_t LineBytes = 20; // "01 02 03 04 05 06 \r\n"

// "6 из 40" with the list, up to the point where lines are written: the file emptied, and no
// room asked for, so the writer itself meets whatever the file system or the limit does.
void StartSixOf40(GeneratorState& state, const QStringList& list, const QString& file) {
    PrepareRun(state, 2, list, file);
    state.HeaderWritten = false;
    EmptyResultFile(state);
    CopyListToNumbers(state, list);
}

// Every line through WriteToFile, as a run writes them; afterLine(n) runs after line n.
void WriteEveryLine(GeneratorState& state, const std::function<void(int)>& afterLine = {}) {
    state.TotalCombinations = CombinationCount(state);
    int lines = 0;
    auto writeToFile = [&] {
        WriteToFile(state);
        if (afterLine)
            afterLine(++lines);
    };
    MakeSubsets(state, 1, 1, writeToFile);
}

// The file a whole run of the list writes where nothing goes wrong.
std::string WholeRun(const QStringList& list) {
    const TempDir folder;
    GeneratorState state;
    RunGame(state, 2, list, folder.FilePath("whole.txt"));
    return ReadWholeFile(folder.Path() / "whole.txt");
}

// Runs body in a forked child and gives what it returned, or the code of the InOutFailure
// it threw; -SIGALRM when it had to be stopped after `seconds`, so a hang fails the test
// instead of blocking it.
int InChild(const std::function<int()>& body, unsigned seconds = 30) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(seconds);
        int code = 250;
        try {
            code = body();
        } catch (const InOutFailure& failure) {
            code = failure.Code();
        } catch (...) {
            code = 251;
        }
        ::_exit(code);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// ---- A FIFO as the result file -------------------------------------------------------------

enum class Reader { None, LeavesWhileTheWriterWaits, NeverReads, ReadsSlowly };

// The other end of the FIFO, in the child that writes: opened before the run, if at all.
class FifoReader {
  public:
    FifoReader(const fs::path& fifo, Reader how) : writer_(::getpid()) {
        if (how == Reader::None)
            return;
        fd_ = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (how == Reader::LeavesWhileTheWriterWaits)
            thread_ = std::thread([this] {
                WaitUntilTheWriterWaits();
                ::close(std::exchange(fd_, -1));
            });
        if (how == Reader::ReadsSlowly)
            thread_ = std::thread([this] { ReadSlowly(); });
    }

    // Everything read, once the run is over.
    std::string Finish() {
        done_ = true;
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            ::close(fd_);
        return received_;
    }

  private:
    // The writer has filled the pipe and sits in poll(), waiting for room.
    void WaitUntilTheWriterWaits() const {
        const std::string path = "/proc/self/task/" + std::to_string(writer_) + "/syscall";
        for (;;) {
            long call = -1;
            std::ifstream(path) >> call;
            if (call == SYS_poll || call == SYS_ppoll)
                return;
            ::usleep(1000);
        }
    }

    // 4 KiB every 20 ms: far slower than the writer, so the pipe fills and the writer waits.
    void ReadSlowly() {
        char block[4096];
        for (;;) {
            const ssize_t got = ::read(fd_, block, sizeof block);
            if (got > 0)
                received_.append(block, static_cast<size_t>(got));
            else if (done_)
                return;
            ::usleep(got > 0 ? 20000 : 1000);
        }
    }

    pid_t writer_;
    int fd_ = -1;
    std::thread thread_;
    std::atomic<bool> done_ = false;
    std::string received_;
};

struct FifoCase {
    const char* name;
    Reader reader;
    int code; // of the failure, 0 when the run goes through
};

std::ostream& operator<<(std::ostream& out, const FifoCase& c) {
    return out << c.name;
}

class FifoTarget : public ResultFileFolder, public testing::WithParamInterface<FifoCase> {};

TEST_P(FifoTarget, NeverHangsAndFailsOnlyAsItsReaderMakesIt) {
    const FifoCase& c = GetParam();
    ASSERT_EQ(::mkfifo(filePath.c_str(), 0600), 0);
    const QStringList list = Numbers(1, 15); // 5005 lines, more than a pipe holds
    const std::string whole = WholeRun(list);
    const int result = InChild([&] {
        KeepFileSignalsAsErrors(); // as the program does: no death by SIGPIPE
        FifoReader reader(filePath, c.reader);
        int code = 0;
        try {
            StartSixOf40(state, list, file);
            WriteEveryLine(state);
        } catch (const InOutFailure& failure) {
            code = failure.Code();
        }
        const std::string received = reader.Finish();
        if (c.reader == Reader::ReadsSlowly && received != whole)
            return 252;
        return code;
    });
    EXPECT_EQ(result, c.code) << "252: the reader got other bytes; " << -SIGALRM << ": a hang";
    EXPECT_TRUE(fs::is_fifo(filePath));
}

INSTANTIATE_TEST_SUITE_P(
    Readers, FifoTarget,
    testing::Values(
        // Opening does not wait for a reader: ENXIO at once, "I/O error 6".
        FifoCase{"NoReader", Reader::None, 6},
        // A broken pipe is a failure like any other, "I/O error 32", not a SIGPIPE death.
        FifoCase{"ReaderGoneWhileTheWriterWaits", Reader::LeavesWhileTheWriterWaits, 32},
        // A reader that takes nothing is waited for a few seconds, then "I/O error 11".
        FifoCase{"ReaderThatNeverReads", Reader::NeverReads, 11},
        // A reader that keeps taking, however slowly, gets every byte of the run.
        FifoCase{"SlowReader", Reader::ReadsSlowly, 0}),
    [](const testing::TestParamInfo<FifoCase>& test) { return std::string(test.param.name); });

// ---- The process's file-size limit ---------------------------------------------------------

struct LimitCase {
    const char* name;
    bool roomChecked; // the run first asks for room, as the start button does
    uint64_t (*limit)(uint64_t wholeSize, uint64_t headerSize);
    int code;
    // How much of the whole run's file is left; nothing when the old file must be untouched.
    std::optional<uint64_t> (*kept)(uint64_t wholeSize, uint64_t headerSize);
};

std::ostream& operator<<(std::ostream& out, const LimitCase& c) {
    return out << c.name;
}

class FileSizeLimit : public ResultFileFolder, public testing::WithParamInterface<LimitCase> {};

TEST_P(FileSizeLimit, IsRefusedUpFrontOrCutBackToWholeLines) {
    const LimitCase& c = GetParam();
    const QStringList list = Numbers(1, 12); // 924 lines
    const std::string whole = WholeRun(list);
    const uint64_t header = HeaderLength(whole);
    WriteWholeFile(filePath, "earlier result\r\n");
    const rlim_t limit = c.limit(whole.size(), header);
    const int result = InChild([&] {
        KeepFileSignalsAsErrors(); // EFBIG rather than death by SIGXFSZ
        const struct rlimit fileSize = {limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
            return 253;
        if (c.roomChecked) { // as the start button starts a run: room asked for first
            PrepareRun(state, 2, list, file);
            StartRun(state, list);
        } else {
            StartSixOf40(state, list, file);
        }
        WriteEveryLine(state);
        return 0;
    });
    EXPECT_EQ(result, c.code);
    const std::string content = ReadWholeFile(filePath);
    if (const std::optional<uint64_t> kept = c.kept(whole.size(), header))
        EXPECT_TRUE(content == whole.substr(0, *kept)) << "kept " << content.size() << " bytes";
    else
        EXPECT_EQ(content, "earlier result\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Limits, FileSizeLimit,
    testing::Values(
        LimitCase{"OneByteShortIsRefusedBeforeTheOldFileIsTouched", true,
                  [](uint64_t size, uint64_t) { return size - 1; }, 101,
                  [](uint64_t, uint64_t) { return std::optional<uint64_t>(); }},
        LimitCase{"ExactlyTheRunsSizeLetsItThrough", true,
                  [](uint64_t size, uint64_t) { return size; }, 0,
                  [](uint64_t size, uint64_t) { return std::optional<uint64_t>(size); }},
        LimitCase{"ALimitInsideALineKeepsTheLinesBeforeIt", false,
                  [](uint64_t, uint64_t header) { return header + 100 * LineBytes + 7; }, 101,
                  [](uint64_t, uint64_t header) {
                      return std::optional<uint64_t>(header + 100 * LineBytes);
                  }},
        LimitCase{"ALimitInsideTheHeaderKeepsNothing", false,
                  [](uint64_t, uint64_t) { return uint64_t{10}; }, 101,
                  [](uint64_t, uint64_t) { return std::optional<uint64_t>(0); }}),
    [](const testing::TestParamInfo<LimitCase>& test) { return std::string(test.param.name); });

// ---- A disk that another program fills mid-run ----------------------------------------------

// Run on a small file system of its own by support/on-small-disk.sh. After line 10 the disk
// is filled to its last block; the lines go on into the room left in the file's last page
// until one does not fit whole.
TEST(SmallDisk, ADiskFilledMidRunLeavesWholeLinesOnly) {
    const fs::path disk = SmallDisk();
    if (disk.empty())
        GTEST_SKIP() << "needs the small disk of on-small-disk.sh";
    const QStringList list = Numbers(1, 12);
    const std::string whole = WholeRun(list);
    const fs::path target = disk / "result.txt";
    GeneratorState state;
    StartSixOf40(state, list, QString::fromStdString(target.string()));
    try {
        WriteEveryLine(state, [&](int line) {
            if (line == 10)
                FillUp(disk / "filler");
        });
        ADD_FAILURE() << "the run went through on a full disk";
    } catch (const InOutFailure& failure) {
        EXPECT_EQ(failure.Code(), 101);
    }
    const std::string kept = ReadWholeFile(target);
    const size_t header = HeaderLength(whole);
    EXPECT_TRUE(kept == whole.substr(0, kept.size())) << "kept " << kept.size() << " bytes";
    EXPECT_EQ((kept.size() - header) % LineBytes, 0u) << "a torn line";
    // The line that failed would have reached into a page the disk no longer had.
    EXPECT_GT(kept.size() + LineBytes, static_cast<size_t>(::sysconf(_SC_PAGESIZE)));
    fs::remove(disk / "filler");
    fs::remove(target);
}

} // namespace
