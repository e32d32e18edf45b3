// The settings file's close against failures, kills, a second copy of the program and other
// users' files: every call that changes a file is failed, then killed, in turn, and the file
// must hold its old bytes or its new ones. The close runs in a process of its
// own (support/SettingsWriter.cpp, with support/FaultInjection.cpp linked in), so that any
// of its calls can fail or kill it, and so that it can run as another user.

#include "app/ProfileFile.h"
#include "shared/SystemCalls.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Our section between two of other programs, one of them with our keys' names in it.
std::string SettingsText(const std::string& language, const std::string& gameType) {
    return "; kept as it is\r\n[Before]\r\nLanguage=Ukrainian\r\nA = 1 ; x\r\n\r\n"
           "[Default]\r\nLanguage=" +
           language + "\r\nGametype=" + gameType + "\r\n[After]\nGametype=9\nB=2\n";
}

// How a process ended: its exit code, or the signal that ended it.
struct Ending {
    int exitCode = -1;
    int signal = 0;
};

// Starts the settings writer with the arguments, with `environment` added to ours; as user
// nobody through setpriv when `asNobody` names that user's copy (WriterForNobody).
pid_t StartWriter(const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment = {},
                  const std::string& asNobody = {}) {
    std::vector<std::string> words;
    if (!asNobody.empty())
        words = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", asNobody};
    else
        words = {TARVELIX_SETTINGS_WRITER};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables(environment);
    for (char** variable = environ; *variable; ++variable)
        variables.emplace_back(*variable);
    std::vector<char*> envp;
    envp.reserve(variables.size() + 1);
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    // Its "Unable to write to ./tarvelix.ini" at every failed point would bury the report.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        child = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

Ending WaitFor(pid_t child) {
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return {};
    if (WIFSIGNALED(status))
        return {-1, WTERMSIG(status)};
    return {WEXITSTATUS(status), 0};
}

Ending RunWriter(const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment = {},
                 const std::string& asNobody = {}) {
    return WaitFor(StartWriter(arguments, environment, asNobody));
}

constexpr uid_t Nobody = 65534;

// A copy of the settings writer that user nobody may run, in a folder that anybody may enter
// (the build folder may be out of that user's reach).
std::string WriterForNobody(const fs::path& top) {
    const fs::path writer = top / "settings_writer";
    fs::copy_file(TARVELIX_SETTINGS_WRITER, writer);
    if (::chmod(top.c_str(), 0755) != 0 || ::chmod(writer.c_str(), 0755) != 0)
        throw std::runtime_error("cannot let nobody run " + writer.string());
    return writer.string();
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t begin = 0; begin < text.size();) {
        const size_t end = text.find('\n', begin);
        lines.push_back(text.substr(begin, end - begin));
        begin = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// ---- Failing and killing the close at every call that changes a file -----------------------

struct SweepCase {
    const char* name;
    const char* mode; // "fail": the call fails with EIO; "kill": the process dies before it
    bool inPlace;     // a read-only folder, so user nobody writes the file in place
    std::string before;
    std::vector<std::string> settings;
    std::string after;
};

std::ostream& operator<<(std::ostream& out, const SweepCase& c) {
    return out << c.name;
}

class CloseFaultSweep : public testing::TestWithParam<SweepCase> {};

// The writer counts every call it makes that changes a file in the settings folder; then, for
// each of them in turn, a fresh copy of the old file is closed again with that call failing,
// or with the process killed just before it. The file must hold exactly the old bytes or
// exactly the new ones; a failure must be reported unless the new bytes are in; nothing but
// a killed close may leave a file behind; and a close tried again must write the new bytes.
// Where the file is written in place (a read-only folder), a crash between the write and the
// cut of a shrinking text can tear it, so there only failures are swept.
TEST_P(CloseFaultSweep, LeavesTheOldOrTheNewBytesAndARetryWritesTheNew) {
    const SweepCase& c = GetParam();
    if (c.inPlace && ::geteuid() != 0)
        GTEST_SKIP() << "needs root, to run the close as user nobody in a read-only folder";
    const bool kill = std::string(c.mode) == "kill";
    const TempDir scratch;
    const fs::path folder = fs::canonical(scratch.Path()) / "settings";
    const fs::path file = folder / "tarvelix.ini";
    const std::string asNobody = c.inPlace ? WriterForNobody(scratch.Path()) : "";
    std::vector<std::string> arguments = {folder.string(), "Default"};
    arguments.insert(arguments.end(), c.settings.begin(), c.settings.end());
    const auto freshCopy = [&] {
        fs::remove_all(folder);
        fs::create_directory(folder);
        WriteWholeFile(file, c.before);
        if (c.inPlace &&
            (::chown(folder.c_str(), Nobody, Nobody) != 0 ||
             ::chown(file.c_str(), Nobody, Nobody) != 0 || ::chmod(folder.c_str(), 0555) != 0))
            throw std::runtime_error("cannot give the settings folder to nobody");
    };
    const auto run = [&](const std::vector<std::string>& environment) {
        return RunWriter(arguments, environment, asNobody);
    };
    const std::string faultFolder = "TARVELIX_FAULT_FOLDER=" + folder.string();

    freshCopy();
    const fs::path log = scratch.Path() / "calls";
    WriteWholeFile(log, "");
    fs::permissions(log, fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                             ~fs::perms::others_exec);
    ASSERT_EQ(run({faultFolder, "TARVELIX_FAULT_LOG=" + log.string()}).exitCode, 0);
    ASSERT_TRUE(ReadWholeFile(file) == c.after);
    const std::vector<std::string> calls = Lines(ReadWholeFile(log));
    // Unless these were seen, the calls do not reach the fault injection and the sweep
    // proves nothing.
    std::vector<const char*> expectedCalls = {" pwrite ", " fdatasync "};
    if (!c.inPlace)
        expectedCalls.push_back(" rename ");
    for (const char* call : expectedCalls)
        ASSERT_TRUE(std::any_of(
            calls.begin(), calls.end(),
            [&](const std::string& line) { return line.find(call) != std::string::npos; }))
            << "no" << call << "call among " << calls.size();

    int old = 0, fresh = 0, torn = 0, reported = 0, leftBehind = 0;
    for (size_t point = 1; point <= calls.size(); ++point) {
        SCOPED_TRACE("at call " + calls[point - 1]);
        freshCopy();
        const Ending ending = run({faultFolder, "TARVELIX_FAULT_AT=" + std::to_string(point),
                                   std::string("TARVELIX_FAULT_MODE=") + c.mode});
        const std::string left = ReadWholeFile(file);
        old += left == c.before;
        fresh += left == c.after;
        torn += left != c.before && left != c.after;
        EXPECT_TRUE(left == c.before || left == c.after) << "torn:\n" << left;
        if (kill) {
            EXPECT_EQ(ending.signal, SIGKILL);
        } else {
            ASSERT_EQ(ending.signal, 0);
            reported += ending.exitCode == 1;
            if (ending.exitCode == 0)
                EXPECT_TRUE(left == c.after) << "a close that said it wrote left the old bytes";
            else
                EXPECT_EQ(ending.exitCode, 1);
            EXPECT_EQ(Names(folder), std::set<std::string>{"tarvelix.ini"});
        }

        EXPECT_EQ(run({}).exitCode, 0);
        EXPECT_TRUE(ReadWholeFile(file) == c.after) << "the retry left:\n" << ReadWholeFile(file);
        // A killed close cannot remove its new file; it is named after the settings file.
        for (const std::string& name : Names(folder))
            if (name != "tarvelix.ini") {
                EXPECT_TRUE(kill && name.starts_with("tarvelix.ini.")) << name;
                ++leftBehind;
            }
    }
    std::printf(
        "%s: %zu points, %d old, %d new, %d torn; %s %d\n", c.name, calls.size(), old, fresh, torn,
        kill ? "new files left by the kill:" : "failures reported:", kill ? leftBehind : reported);
}

const std::string Small = SettingsText("English", "2");
const std::string Large = SettingsText("Russian", "-2147483648");
const std::vector<std::string> ToLarge = {"Language=Russian", "Gametype=-2147483648"};
const std::vector<std::string> ToSmall = {"Language=English", "Gametype=2"};

INSTANTIATE_TEST_SUITE_P(
    Points, CloseFaultSweep,
    testing::Values(SweepCase{"FailGrowing", "fail", false, Small, ToLarge, Large},
                    SweepCase{"FailShrinking", "fail", false, Large, ToSmall, Small},
                    SweepCase{"KillGrowing", "kill", false, Small, ToLarge, Large},
                    SweepCase{"KillShrinking", "kill", false, Large, ToSmall, Small},
                    SweepCase{"FailGrowingInPlace", "fail", true, Small, ToLarge, Large},
                    SweepCase{"FailShrinkingInPlace", "fail", true, Large, ToSmall, Small}),
    [](const testing::TestParamInfo<SweepCase>& test) { return std::string(test.param.name); });

// Another program, one that takes no lock (an editor, say), adds a line to the file while the
// close runs, just before each of the close's calls in turn. Whether the line came before the
// new file took the old one's place or after, the close must not undo it: it reads the file
// again when it finds it changed. Only a line added between its last look and the rename,
// which no system call can make one step, is lost, and the file is still whole.
TEST(CloseTogether, AnEditByAProgramThatTakesNoLockIsNeverUndone) {
    const TempDir scratch;
    const fs::path folder = fs::canonical(scratch.Path());
    const fs::path file = folder / "tarvelix.ini";
    const std::vector<std::string> arguments = {folder.string(), "Default", ToLarge[0], ToLarge[1]};
    const std::string faultFolder = "TARVELIX_FAULT_FOLDER=" + folder.string();
    const fs::path log = scratch.Path() / "calls";
    WriteWholeFile(file, Small);
    ASSERT_EQ(RunWriter(arguments, {faultFolder, "TARVELIX_FAULT_LOG=" + log.string()}).exitCode,
              0);
    const std::vector<std::string> calls = Lines(ReadWholeFile(log));
    ASSERT_GT(calls.size(), 5u);
    for (size_t point = 1; point <= calls.size(); ++point) {
        SCOPED_TRACE("edited before call " + calls[point - 1]);
        WriteWholeFile(file, Small);
        EXPECT_EQ(RunWriter(arguments, {faultFolder, "TARVELIX_FAULT_AT=" + std::to_string(point),
                                        "TARVELIX_FAULT_MODE=edit"})
                      .exitCode,
                  0);
        const bool lastMoment = calls[point - 1].find(" rename ") != std::string::npos;
        EXPECT_TRUE(ReadWholeFile(file) == (lastMoment ? Large : Large + "; edited meanwhile\r\n"))
            << ReadWholeFile(file);
    }
}

// ---- Two copies of the program -------------------------------------------------------------

// The key that close number `close` of a copy of the program adds.
std::string KeyOf(const std::string& copy, int close) {
    return copy + std::to_string(close);
}

// Two copies close at once, again and again, each writing keys of its own, one per close. A
// close that read the file before the other's rename and renamed after it would drop the
// other's key for good. Every key must be there, each copy's in its own order, and the file
// must be exactly what writing them one after another, in the order found, gives.
TEST(CloseTogether, TwoCopiesKeepEachOthersKeysAndEveryOtherLine) {
    const TempDir scratch;
    const fs::path file = scratch.Path() / "tarvelix.ini";
    const std::string before = SettingsText("English", "2");
    WriteWholeFile(file, before);
    constexpr int Closes = 40;
    const std::vector<std::string> names = {"One", "Two"};
    std::vector<pid_t> copies;
    for (const std::string& copy : names) {
        std::vector<std::string> arguments = {"--one-by-one", scratch.Path().string(), "Default"};
        for (int close = 1; close <= Closes; ++close)
            arguments.push_back(KeyOf(copy, close) + "=1");
        copies.push_back(StartWriter(arguments));
    }
    for (const pid_t copy : copies)
        EXPECT_EQ(WaitFor(copy).exitCode, 0);

    const std::string after = ReadWholeFile(file);
    std::vector<std::pair<size_t, std::string>> found; // where each key is, and its name
    for (const std::string& copy : names)
        for (int close = 1; close <= Closes; ++close) {
            const std::string key = KeyOf(copy, close);
            const size_t at = after.find(key + "=1\r\n");
            EXPECT_NE(at, std::string::npos) << key << " is lost";
            found.emplace_back(at, key);
        }
    std::sort(found.begin(), found.end());
    std::string expected = before;
    for (const auto& [at, key] : found)
        expected = profile::WithValue(expected, "Default", key, "1");
    EXPECT_TRUE(after == expected) << after;
}

// A copy holding the lock keeps another's close waiting until it lets go; one that keeps it
// past the wait is taken to be stuck, and the close goes on without it.
TEST(CloseTogether, ACloseWaitsForTheLockAndTakesAStaleOneAfterTheWait) {
    const TempDir scratch;
    const fs::path file = scratch.Path() / "tarvelix.ini";
    WriteWholeFile(file, SettingsText("English", "2"));
    const Descriptor otherCopy(::open(scratch.Path().c_str(), O_RDONLY | O_DIRECTORY));
    ASSERT_EQ(::flock(otherCopy.Get(), LOCK_EX), 0);

    std::exception_ptr failure;
    std::thread closing([&] {
        try {
            ProfileFile(file.string()).WriteSection("Default", {{"Gametype", "3"}});
        } catch (...) {
            failure = std::current_exception();
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(ReadWholeFile(file) == SettingsText("English", "2"))
        << "the lock was not waited for";
    ::flock(otherCopy.Get(), LOCK_UN);
    closing.join();
    EXPECT_FALSE(failure);
    EXPECT_TRUE(ReadWholeFile(file) == SettingsText("English", "3"));

    ASSERT_EQ(::flock(otherCopy.Get(), LOCK_EX), 0);
    ProfileFile(file.string(), std::chrono::milliseconds(100))
        .WriteSection("Default", {{"Language", "Russian"}});
    EXPECT_TRUE(ReadWholeFile(file) == SettingsText("Russian", "3"));
}

// ---- Files that no new file can replace ----------------------------------------------------

void MakeFolder(const fs::path& folder, mode_t mode, uid_t owner) {
    fs::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), owner, owner), 0);
    ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
}

void MakeFile(const fs::path& file, mode_t mode, uid_t owner, gid_t group) {
    WriteWholeFile(file, SettingsText("English", "2"));
    ASSERT_EQ(::chown(file.c_str(), owner, group), 0);
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
}

struct OtherUserCase {
    const char* name;
    // Lays out, as root, the folder "home" that the close runs in, and "store" where a link
    // points, under a folder that anybody may enter.
    std::function<void(const fs::path& top)> layOut;
    const char* file; // the settings file itself, under top
    bool inPlace;     // written in place rather than replaced
};

std::ostream& operator<<(std::ostream& out, const OtherUserCase& c) {
    return out << c.name;
}

class CloseAsAnotherUser : public testing::TestWithParam<OtherUserCase> {};

// Run as user nobody, who cannot make a new file in a read-only folder, and cannot give one
// to another user or to a group of which it is not a member. Where the folder takes a new
// file and the file can keep its owner, the file is replaced; where not, it is written in
// place. Either way the new bytes are in, the file keeps its owner, group and bits, a link
// stays a link, and no other file is left.
TEST_P(CloseAsAnotherUser, WritesInPlaceWhereNoNewFileCanStandInForTheOld) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to give files to other users";
    const OtherUserCase& c = GetParam();
    const TempDir scratch;
    const fs::path& top = scratch.Path();
    const std::string writer = WriterForNobody(top);
    c.layOut(top);
    const fs::path home = top / "home";
    const fs::path file = top / c.file;
    const bool link = fs::is_symlink(home / "tarvelix.ini");
    struct stat before;
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    const std::set<std::string> homeNames = Names(home), fileNames = Names(file.parent_path());

    const Ending ending =
        RunWriter({home.string(), "Default", "Language=Russian", "Gametype=3"}, {}, writer);
    EXPECT_EQ(ending.exitCode, 0);
    EXPECT_TRUE(ReadWholeFile(file) == SettingsText("Russian", "3"));
    struct stat after;
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino == before.st_ino, c.inPlace);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(fs::is_symlink(home / "tarvelix.ini"), link);
    EXPECT_EQ(Names(home), homeNames);
    EXPECT_EQ(Names(file.parent_path()), fileNames);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CloseAsAnotherUser,
    testing::Values(OtherUserCase{"ReadOnlyFolder",
                                  [](const fs::path& top) {
                                      MakeFolder(top / "home", 0755, Nobody);
                                      MakeFile(top / "home/tarvelix.ini", 0644, Nobody, Nobody);
                                      ASSERT_EQ(::chmod((top / "home").c_str(), 0555), 0);
                                  },
                                  "home/tarvelix.ini", true},
                    OtherUserCase{"FileOfAnotherUser",
                                  [](const fs::path& top) {
                                      MakeFolder(top / "home", 0755, Nobody);
                                      MakeFile(top / "home/tarvelix.ini", 0666, 0, 0);
                                  },
                                  "home/tarvelix.ini", true},
                    OtherUserCase{"FileOfAGroupTheUserIsNotIn",
                                  [](const fs::path& top) {
                                      MakeFolder(top / "home", 0755, Nobody);
                                      MakeFile(top / "home/tarvelix.ini", 0664, Nobody, 0);
                                  },
                                  "home/tarvelix.ini", true},
                    OtherUserCase{"LinkToAFileInAReadOnlyFolder",
                                  [](const fs::path& top) {
                                      MakeFolder(top / "home", 0755, Nobody);
                                      MakeFolder(top / "store", 0755, Nobody);
                                      MakeFile(top / "store/tarvelix.ini", 0644, Nobody, Nobody);
                                      fs::create_symlink("../store/tarvelix.ini",
                                                         top / "home/tarvelix.ini");
                                      ASSERT_EQ(::chmod((top / "store").c_str(), 0555), 0);
                                  },
                                  "store/tarvelix.ini", true},
                    OtherUserCase{"LinkInAReadOnlyFolderToAFileInAWritableOne",
                                  [](const fs::path& top) {
                                      MakeFolder(top / "home", 0755, Nobody);
                                      MakeFolder(top / "store", 0755, Nobody);
                                      MakeFile(top / "store/tarvelix.ini", 0640, Nobody, Nobody);
                                      fs::create_symlink("../store/tarvelix.ini",
                                                         top / "home/tarvelix.ini");
                                      ASSERT_EQ(::chmod((top / "home").c_str(), 0555), 0);
                                  },
                                  "store/tarvelix.ini", false},
                    OtherUserCase{"OwnFileInOwnFolder",
                                  [](const fs::path& top) {
                                      MakeFolder(top / "home", 0755, Nobody);
                                      MakeFile(top / "home/tarvelix.ini", 0604, Nobody, Nobody);
                                  },
                                  "home/tarvelix.ini", false}),
    [](const testing::TestParamInfo<OtherUserCase>& test) { return std::string(test.param.name); });

} // namespace
