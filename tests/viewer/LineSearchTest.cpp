// Finding a text in a file's lines for the viewer: where a match is found from any line, in
// either direction, whatever the reader's marks and the search's reads cut the file into, and
// what a file that changes under the search gives.

#include "viewer/LineSearch.h"
#include "shared/Windows1251.h"
#include "support/NumberedLines.h"
#include "support/TempDir.h"
#include "viewer/ResultLines.h"

#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

using Direction = LineSearch::Direction;
using State = LineSearch::State;

std::string Cp1251(const char* utf8) {
    return ToWindows1251(QString::fromUtf8(utf8)).toStdString();
}

// How the file is cut up: the reader's mark spacing, and how much the search reads at a time.
struct Cuts {
    int64_t linesPerMark;
    int64_t bytesPerMark;
    size_t chunkBytes;
};

class LineSearchFile : public testing::TestWithParam<Cuts> {
  protected:
    TempDir dir;
    const fs::path file = dir.Path() / "lines.txt";
    ResultLines lines{GetParam().linesPerMark, GetParam().bytesPerMark};
    LineSearch search{lines, GetParam().chunkBytes};

    void OpenWith(const std::string& bytes) {
        WriteWholeFile(file, bytes);
        lines.Open(QFile::decodeName(QByteArray::fromStdString(file.string())));
        while (!lines.IndexStep(size_t{1} << 30)) {
        }
    }

    // "line 4, column 2, length 3", "wrapped" after it when it went round, or the state.
    std::string Find(const char* text, int64_t from, Direction direction) {
        search.Start(QString::fromUtf8(text), from, direction);
        for (int guard = 0; search.Step(4096); ++guard)
            if (guard > 10000000)
                return "never ends";
        return Told();
    }

    std::string Told() const {
        switch (search.Now()) {
        case State::Found: {
            const LineSearch::Match& match = search.Found();
            return "line " + std::to_string(match.line) + ", column " +
                   std::to_string(match.column) + ", length " + std::to_string(match.length) +
                   (match.wrapped ? ", wrapped" : "");
        }
        case State::NotFound:
            return "not found";
        case State::FileChanged:
            return "file changed";
        default:
            return "still running";
        }
    }
};

// A small file of every kind of line: where each text is found from where, either way.
TEST_P(LineSearchFile, FindsTheNextMatchEitherWayAndGoesRound) {
    const std::string bytes = Cp1251("Тип игры - Пик 5\r\n"   // 0
                                     "first ab ab\r\n"        // 1
                                     "\r\n"                   // 2
                                     "Ёлка и ёж\n"            // 3: LF only
                                     "tub\there CR\r\n"       // 4
                                     "a\rb in the middle\r\n" // 5: a CR that ends no line
                                     "ab at the end: ab\r\n"  // 6
                                     "last, no line end ab"); // 7
    OpenWith(bytes);
    ASSERT_EQ(lines.LineCount(), 8);
    struct Case {
        const char* name;
        const char* text;
        int64_t from;
        Direction direction;
        std::string told;
    };
    const Case cases[] = {
        {"the next line", "ab", 0, Direction::Down, "line 1, column 6, length 2"},
        {"not the line it starts from", "ab", 1, Direction::Down, "line 6, column 0, length 2"},
        {"the last line, without a line end", "ab", 6, Direction::Down,
         "line 7, column 18, length 2"},
        {"round the end to the first line", "игры", 3, Direction::Down,
         "line 0, column 4, length 4, wrapped"},
        {"round the end to the line itself", "ёж", 3, Direction::Down,
         "line 3, column 7, length 2, wrapped"},
        {"up: the line before, its last match", "ab", 7, Direction::Up,
         "line 6, column 15, length 2"},
        {"up round the start to the last line", "no line end", 2, Direction::Up,
         "line 7, column 6, length 11, wrapped"},
        {"up round the start to the line itself", "first", 1, Direction::Up,
         "line 1, column 0, length 5, wrapped"},
        {"Cyrillic, any case", "ТИП иГРЫ", 5, Direction::Down,
         "line 0, column 0, length 8, wrapped"},
        {"Ё and ё are one letter", "ЁЛКА И ЁЖ", 0, Direction::Down, "line 3, column 0, length 9"},
        {"Latin, any case", "AB AT THE END", 0, Direction::Down, "line 6, column 0, length 13"},
        {"a line end is never part of a match", "CR", 3, Direction::Down,
         "line 4, column 9, length 2"},
        {"a CR typed in the text finds nothing", "a\rb", 0, Direction::Down, "not found"},
        {"a tab is a character", "tub\there", 0, Direction::Down, "line 4, column 0, length 8"},
        {"nowhere", "abc", 0, Direction::Down, "not found"},
        {"nowhere, up", "abc", 4, Direction::Up, "not found"},
        {"across a line end", "ab\nab", 0, Direction::Down, "not found"},
        {"a character Windows-1251 lacks", "ab\u65E5", 0, Direction::Down, "not found"},
        {"empty", "", 0, Direction::Down, "not found"},
        {"longer than any line", "first ab ab first ab ab", 0, Direction::Down, "not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Find(c.text, c.from, c.direction), c.told);
    }
}

// A file larger than the reader's byte marks, each line but the first saying its number:
// matches that straddle byte 1 MiB, sit at a mark, or are longer than any read.
TEST_P(LineSearchFile, FindsMatchesAcrossReadsAndMarks) {
    constexpr int64_t Count = 70000; // 1.19 MB
    // A first line of three bytes puts numbered line k at byte 3 + 17 k, so the text of
    // numbered line 61680 holds byte 1 MiB, and the reader's byte mark is the line after.
    OpenWith("x\r\n" + NumberedLines(Count));
    ASSERT_EQ(lines.LineCount(), Count + 1);
    const int64_t atOneMiB = ((int64_t{1} << 20) - 3) / 17;
    ASSERT_LT(3 + 17 * atOneMiB, int64_t{1} << 20);
    ASSERT_GT(3 + 17 * atOneMiB + 15, int64_t{1} << 20);
    const int64_t markByCount = ResultLines::DefaultLinesPerMark - 1; // numbered as a line
    const std::pair<const char*, int64_t> cases[] = {
        {"the line that holds byte 1 MiB", atOneMiB},
        {"the line after it, the first mark by bytes", atOneMiB + 1},
        {"the line of the first mark by count", markByCount},
        {"the line before it", markByCount - 1},
        {"the first numbered line", 0},
        {"the last line", Count - 1},
    };
    for (const auto& [name, numbered] : cases) {
        SCOPED_TRACE(name);
        const std::string text = NumberedLine(numbered);
        const int64_t line = numbered + 1;
        const std::string at = "line " + std::to_string(line) + ", column 0, length 15";
        // From well before and well after, so each search goes through many reads.
        const int64_t before = (line + Count + 1 - 10000) % (Count + 1);
        const int64_t after = (line + 10000) % (Count + 1);
        EXPECT_EQ(Find(text.c_str(), before, Direction::Down),
                  at + (before > line ? ", wrapped" : ""));
        EXPECT_EQ(Find(text.c_str(), after, Direction::Up), at + (after < line ? ", wrapped" : ""));
    }

    // Longer than what any two reads share: only a line long enough can hold it.
    std::string longLine(5000, 'x');
    longLine.replace(2345, 6, "needle");
    const std::string around = NumberedLines(2000);
    OpenWith(around + longLine + "\r\n" + around);
    EXPECT_EQ(Find(longLine.c_str(), 0, Direction::Down), "line 2000, column 0, length 5000");
    EXPECT_EQ(Find(longLine.c_str(), 4000, Direction::Up), "line 2000, column 0, length 5000");
    EXPECT_EQ(Find(longLine.substr(1).c_str(), 3000, Direction::Down),
              "line 2000, column 1, length 4999, wrapped");
    EXPECT_EQ(Find((longLine + "x").c_str(), 0, Direction::Down), "not found");
}

// The search waits at the end of the count, and goes on (and round) as the count does.
TEST_P(LineSearchFile, WaitsForTheCountAndGoesOnWithIt) {
    const std::string bytes = NumberedLines(20000);
    WriteWholeFile(file, bytes);
    lines.Open(QFile::decodeName(QByteArray::fromStdString(file.string())));
    lines.IndexStep(1000);
    ASSERT_FALSE(lines.Counted());
    search.Start(QString::fromStdString(NumberedLine(19990)), 0, Direction::Down);
    while (search.Step(4096) && !search.Waiting()) {
    }
    EXPECT_EQ(Told(), "still running");
    EXPECT_TRUE(search.Waiting());
    while (!lines.IndexStep(3000))
        search.Step(4096);
    while (search.Step(4096)) {
    }
    EXPECT_EQ(Told(), "line 19990, column 0, length 15");
}

// Another program cuts or rewrites the file while the search goes through it: the search ends
// with FileChanged rather than a line that no longer holds the text.
TEST_P(LineSearchFile, AFileThatChangesUnderTheSearchIsSaidToHaveChanged) {
    // The match lies past the first MiB, so the first step of any read size misses it.
    const std::string bytes = NumberedLines(100000);
    const std::string wanted = NumberedLine(90000);
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"cut before the match", [&] { fs::resize_file(file, bytes.size() / 2); }},
        {"emptied", [&] { WriteWholeFile(file, ""); }},
        {"rewritten with the match elsewhere",
         [&] { WriteWholeFile(file, "moved\r\n" + bytes.substr(0, bytes.size() - 7)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWith(bytes);
        search.Start(QString::fromStdString(wanted), 0, Direction::Down);
        search.Step(4096);
        ASSERT_EQ(Told(), "still running");
        c.change();
        while (search.Step(4096)) {
        }
        EXPECT_EQ(Told(), "file changed");
    }
}

INSTANTIATE_TEST_SUITE_P(ReadsAndMarks, LineSearchFile,
                         testing::Values(Cuts{ResultLines::DefaultLinesPerMark,
                                              ResultLines::DefaultBytesPerMark,
                                              LineSearch::DefaultChunkBytes},
                                         Cuts{1, 1, 7}, Cuts{3, 40, 13}, Cuts{4096, 1 << 20, 4093}),
                         [](const testing::TestParamInfo<Cuts>& info) {
                             return "marksEvery" + std::to_string(info.param.linesPerMark) +
                                    "LinesAnd" + std::to_string(info.param.bytesPerMark) +
                                    "BytesReads" + std::to_string(info.param.chunkBytes);
                         });

} // namespace
