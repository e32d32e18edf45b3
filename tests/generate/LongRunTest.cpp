// What a long run offers besides its lines: asking whether to go on every few thousand
// lines, stopping between two lines, and knowing the file's size before it is written.

#include "entry/GameTable.h"
#include "entry/GeneratorState.h"
#include "generate/Generation.h"
#include "generate/RunProgress.h"
#include "resultfile/DiskRoom.h"
#include "shared/InOutFailure.h"
#include "support/ResultFileFolder.h"
#include "support/RunGame.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Says how far the run got each time it asks, and stops it once stopAt lines are in.
struct StopAt : RunProgress {
    int64_t stopAt;
    std::vector<int64_t> asked;

    explicit StopAt(int64_t lines) : stopAt(lines) {}
    bool Continue(int64_t linesWritten) override {
        asked.push_back(linesWritten);
        return linesWritten < stopAt;
    }
};

class LongRun : public ResultFileFolder {};

} // namespace

// 5 of 36 with 20 numbers: 15,504 lines of 17 bytes.
TEST_F(LongRun, StopsBetweenTwoLinesAndKeepsAnExactPrefixOfTheFullFile) {
    const QStringList list = Numbers(1, 20);
    StopAt never(1 << 30);
    ASSERT_TRUE(RunGame(state, 1, list, file, never));
    EXPECT_EQ(never.asked, (std::vector<int64_t>{4096, 8192, 12288})) << "asked every 4096 lines";
    const std::string full = ReadWholeFile(filePath);
    const size_t header = full.size() - size_t{15504} * 17;

    StopAt stop(8192);
    EXPECT_FALSE(RunGame(state, 1, list, file, stop));
    EXPECT_EQ(stop.asked, (std::vector<int64_t>{4096, 8192}));
    EXPECT_TRUE(ReadWholeFile(filePath) ==
                full.substr(0, header + size_t{8192} * 17)); // too long to print
    EXPECT_FALSE(state.ResultFile.IsOpen());

    // Nothing of the stopped run lingers in the state: the next run writes the whole file.
    StopAt again(1 << 30);
    EXPECT_TRUE(RunGame(state, 1, list, file, again));
    EXPECT_TRUE(ReadWholeFile(filePath) == full);
}

TEST_F(LongRun, KnowsTheFileSizeBeforeWritingIt) {
    struct Case {
        const char* what;
        int32_t game;
        QStringList list;
    };
    const Case cases[] = {
        {"the worked example", 1, {"3", "7", "12", "25", "31", "36"}},
        {"leading zeros and one-digit numbers", 1, {"007", "1", "20", "03", "36", "9"}},
        {"6 of 40 with twelve numbers", 2, Numbers(29, 40)},
        {"Peak 5 with one zero", 3, {"0"}},
        {"Peak 5 with numbers left from another game", 3, {"0", "7", "40"}},
        {"Peak 5 with an empty list", 3, {}},
        {"no game in force", 0, Numbers(1, 6)},
        {"fewer numbers than a line holds", 2, Numbers(1, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrepareRun(state, c.game, c.list, file);
        const uint64_t expected = ResultFileSize(state, c.list);
        StopAt never(1 << 30);
        ASSERT_TRUE(RunGame(state, c.game, c.list, file, never));
        EXPECT_EQ(expected, fs::file_size(filePath));
    }
}

TEST(DiskRoom, RefusesOnlyWhatCannotFit) {
    TempDir dir;
    const QString file = dir.FilePath("result.txt");
    EXPECT_NO_THROW(CheckRoomFor(file, 0));
    EXPECT_NO_THROW(CheckRoomFor(file, 1 << 20));
    try {
        CheckRoomFor(file, uint64_t{1} << 62);
        ADD_FAILURE() << "an exabyte file fitted";
    } catch (const InOutFailure& failure) {
        EXPECT_EQ(failure.Code(), 101);
        EXPECT_STREQ(failure.what(), "Disk full");
    }
    // Where the room cannot be told, the file's own steps say what is wrong.
    EXPECT_NO_THROW(CheckRoomFor(dir.FilePath("missing/result.txt"), uint64_t{1} << 62));
    // A device takes what is written to it without room in any folder.
    EXPECT_NO_THROW(CheckRoomFor("/dev/null", uint64_t{1} << 62));
}

// Run on a 1 MiB file system by support/on-small-disk.sh.
TEST(SmallDisk, CountsTheRoomTheOldFileGivesBack) {
    const fs::path disk = SmallDisk();
    if (disk.empty())
        GTEST_SKIP() << "needs the small disk of on-small-disk.sh";
    const fs::path old = disk / "old.txt";
    WriteWholeFile(old, std::string(size_t{600} * 1024, 'x'));
    const auto name = [](const fs::path& path) { return QString::fromStdString(path.string()); };
    EXPECT_NO_THROW(CheckRoomFor(name(old), uint64_t{900} * 1024))
        << "emptying the old file frees its room";
    EXPECT_THROW(CheckRoomFor(name(disk / "new.txt"), uint64_t{900} * 1024), InOutFailure);
    fs::remove(old);
}
