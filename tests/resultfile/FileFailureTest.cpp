#include "entry/GameTable.h"
#include "entry/GeneratorState.h"
#include "generate/Enumeration.h"
#include "generate/Generation.h"
#include "resultfile/ResultWriter.h"
#include "shared/InOutFailure.h"
#include "support/ResultFileFolder.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path Fixtures = TARVELIX_FIXTURES;
const QStringList FixtureList = {"3", "7", "12", "25", "31", "36"}; // FiveOf36.txt, game 1

// Sets up a game-1 run of the fixture's list up to the point where lines are written.
void StartFixtureRun(GeneratorState& state, const QString& file) {
    PrepareRun(state, 1, FixtureList, file);
    StartRun(state, FixtureList);
}

// Runs the statement and checks it throws InOutFailure with this code and message.
void ExpectFailure(const std::function<void()>& statement, int code, const char* message) {
    try {
        statement();
        ADD_FAILURE() << "no InOutFailure, expected code " << code;
    } catch (const InOutFailure& failure) {
        EXPECT_EQ(failure.Code(), code);
        EXPECT_STREQ(failure.what(), message);
    }
}

TEST(InOutMessage, KnownCodesHaveTextsAndTheRestAreNumbered) {
    struct Case {
        int code;
        const char* message;
    };
    const Case cases[] = {
        {2, "File not found"},
        {3, "Invalid filename"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {100, "Read beyond end of file"},
        {101, "Disk full"},
        {106, "Invalid numeric input"},
        {32, "I/O error 32"},
        {1117, "I/O error 1117"},
        {102, "I/O error 102"},
        {103, "I/O error 103"},
        {0, "I/O error 0"},
        {-1, "I/O error -1"},
        {2147483647, "I/O error 2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        char buffer[32];
        EXPECT_STREQ(InOutMessage(c.code, buffer), c.message);
        const InOutFailure failure(c.code);
        EXPECT_EQ(failure.Code(), c.code);
        EXPECT_STREQ(failure.what(), c.message);
    }
}

TEST(InOutCode, SystemErrorsMapToTheProgramsCodes) {
    struct Case {
        int errnum;
        FileStep step;
        int code;
    };
    const Case cases[] = {
        // A missing entry is a bad folder while creating, a vanished file afterwards.
        {ENOENT, FileStep::Create, 3},
        {ENOENT, FileStep::Append, 2},
        {ENOENT, FileStep::Write, 2},
        {ENOENT, FileStep::Close, 2},
        {ENOTDIR, FileStep::Create, 3},
        {ENAMETOOLONG, FileStep::Create, 3},
        {ELOOP, FileStep::Append, 3},
        {EMFILE, FileStep::Create, 4},
        {ENFILE, FileStep::Append, 4},
        {EACCES, FileStep::Create, 5},
        {EACCES, FileStep::Append, 5},
        {EPERM, FileStep::Create, 5},
        {EROFS, FileStep::Create, 5},
        {EISDIR, FileStep::Create, 5},
        {ETXTBSY, FileStep::Create, 5},
        {ENOSPC, FileStep::Write, 101},
        {EDQUOT, FileStep::Write, 101},
        {EFBIG, FileStep::Write, 101},
        {EBUSY, FileStep::Create, 32},
        // errno 5 is EIO, which must not read as code 5, access denied.
        {EIO, FileStep::Write, 1117},
        {EIO, FileStep::Close, 1117},
        {EINVAL, FileStep::Create, EINVAL},
        {EXDEV, FileStep::Append, EXDEV},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "errno " << c.errnum << ", step " << static_cast<int>(c.step));
        EXPECT_EQ(InOutCode(c.errnum, c.step), c.code);
    }
}

class FileFailure : public ResultFileFolder {};

TEST_F(FileFailure, CreatingInAMissingFolderCreatesNothing) {
    state.ResultFileName = dir.FilePath("missing/result.txt");
    ExpectFailure([&] { EmptyResultFile(state); }, 3, "Invalid filename");
    EXPECT_FALSE(fs::exists(dir.Path() / "missing"));
    EXPECT_FALSE(state.ResultFile.IsOpen());
}

TEST_F(FileFailure, ATargetThatIsAFolderIsRefused) {
    fs::create_directory(filePath);
    const fs::path inside = filePath / "kept.txt";
    WriteWholeFile(inside, "kept");
    state.ResultFileName = file;
    ExpectFailure([&] { EmptyResultFile(state); }, 5, "File access denied");
    EXPECT_TRUE(fs::is_directory(filePath));
    EXPECT_EQ(ReadWholeFile(inside), "kept");
}

// A run writes line by line through this sink, which can do something to the file after a
// given number of lines, the way another program might while the run goes on.
struct InterferingSink {
    GeneratorState& state;
    int linesBeforeInterfering;
    std::function<void()> interfere;
    int linesWritten = 0;

    // Drives the enumeration the way GenerateCombinations does, count included.
    void RunFiveOf36() {
        state.TotalCombinations = 6;
        MakeSubsets(state, 1, 1, *this);
    }

    void operator()() {
        if (linesWritten == linesBeforeInterfering)
            interfere();
        WriteToFile(state);
        ++linesWritten;
    }
};

// The bytes of the fixture up to the end of its header and first `lines` combination lines.
std::string FixtureUpToLine(int lines) {
    const std::string fixture = ReadWholeFile(Fixtures / "FiveOf36.txt");
    size_t end = 0;
    for (int line = 0; line < 3 + lines; ++line)
        end = fixture.find("\r\n", end) + 2;
    return fixture.substr(0, end);
}

TEST_F(FileFailure, AFileMovedAwayMidRunIsNotRecreatedAndKeepsItsLines) {
    StartFixtureRun(state, file);
    const fs::path movedPath = dir.Path() / "moved.txt";
    InterferingSink sink{state, 2, [&] { fs::rename(filePath, movedPath); }};
    ExpectFailure([&] { sink.RunFiveOf36(); }, 2, "File not found");
    EXPECT_EQ(sink.linesWritten, 2);
    EXPECT_FALSE(fs::exists(filePath));
    // Each line was closed as soon as it was written, so what came before is all there.
    EXPECT_EQ(ReadWholeFile(movedPath), FixtureUpToLine(2));
    EXPECT_FALSE(state.ResultFile.IsOpen());
}

TEST_F(FileFailure, AFileDeletedMidRunIsNotRecreated) {
    for (int linesBefore : {0, 3}) { // 0: the header is the first append to fail
        SCOPED_TRACE(testing::Message() << "deleted after " << linesBefore << " lines");
        StartFixtureRun(state, file);
        InterferingSink sink{state, linesBefore, [&] { fs::remove(filePath); }};
        ExpectFailure([&] { sink.RunFiveOf36(); }, 2, "File not found");
        EXPECT_EQ(sink.linesWritten, linesBefore);
        EXPECT_FALSE(fs::exists(filePath));
    }
}

bool HaveDevFull() {
    return fs::is_character_file("/dev/full");
}

TEST_F(FileFailure, AFullDiskFailsTheWriteNotTheCreation) {
    if (!HaveDevFull())
        GTEST_SKIP() << "no /dev/full here";
    StartFixtureRun(state, "/dev/full"); // creating succeeds: only writing finds the disk full
    ExpectFailure([&] { GenerateCombinations(state); }, 101, "Disk full");
    EXPECT_FALSE(state.ResultFile.IsOpen()) << "a failed write must not leave the file open";
}

TEST_F(FileFailure, ADiskFillingUpMidRunKeepsTheLinesWrittenBefore) {
    if (!HaveDevFull())
        GTEST_SKIP() << "no /dev/full here";
    StartFixtureRun(state, file);
    InterferingSink sink{state, 3, [&] { state.ResultFile.Bind("/dev/full"); }};
    ExpectFailure([&] { sink.RunFiveOf36(); }, 101, "Disk full");
    EXPECT_EQ(sink.linesWritten, 3);
    EXPECT_EQ(ReadWholeFile(filePath), FixtureUpToLine(3));
    EXPECT_FALSE(state.ResultFile.IsOpen());
}

// Permission bits do not stop root, so the run drops to "nobody" in a forked child. It exits
// with the failure's code, 0 when nothing failed, 200 or 201 when it could not be set up and
// 202 for any other exception.
[[noreturn]] void EmptyAsNobody(const QString& file, const fs::path& filePath) {
    constexpr uid_t Nobody = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setresgid(Nobody, Nobody, Nobody) != 0 ||
        ::setresuid(Nobody, Nobody, Nobody) != 0)
        ::_exit(200);
    // Reading must work, or a refusal could come from a folder on the way rather than from
    // the file's own permission.
    if (::access(filePath.c_str(), R_OK) != 0)
        ::_exit(201);
    GeneratorState state;
    state.ResultFileName = file;
    try {
        EmptyResultFile(state);
    } catch (const InOutFailure& failure) {
        ::_exit(failure.Code());
    } catch (...) {
        ::_exit(202);
    }
    ::_exit(0);
}

TEST_F(FileFailure, AReadOnlyFileIsRefusedAndLeftAsItWas) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a child as another user";
    fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    WriteWholeFile(filePath, "earlier result\r\n");
    fs::permissions(filePath,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1) << "fork failed";
    if (child == 0)
        EmptyAsNobody(file, filePath);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // A container without a usable "nobody", or a temporary folder nobody may enter, says
    // nothing about the engine.
    if (WEXITSTATUS(status) == 200)
        GTEST_SKIP() << "cannot switch to user 65534 here";
    if (WEXITSTATUS(status) == 201)
        GTEST_SKIP() << "user 65534 cannot reach " << dir.Path();
    EXPECT_EQ(WEXITSTATUS(status), 5);
    EXPECT_EQ(ReadWholeFile(filePath), "earlier result\r\n");
}

} // namespace
