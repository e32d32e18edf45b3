// Reading a text file line by line for the viewer: any file, any size, and a file that
// changes while it is shown.

#include "viewer/ResultLines.h"
#include "shared/Windows1251.h"
#include "support/NumberedLines.h"
#include "support/TempDir.h"
#include "viewer/CopiedText.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path Fixtures = TARVELIX_FIXTURES;

QString Name(const fs::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

QString Cp1251(const std::string& bytes) {
    return FromWindows1251(bytes.data(), bytes.size());
}

// The lines of some bytes worked out the plain way: split at every LF, one CR before it
// dropped, a last line without LF kept, nothing for no bytes.
std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!last && !line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

QString Joined(const std::vector<std::string>& lines) {
    QString text;
    for (const std::string& line : lines)
        text += Cp1251(line) + u'\n';
    return text;
}

void CountAll(ResultLines& lines, size_t step = size_t{1} << 30) {
    for (int guard = 0; !lines.IndexStep(step); ++guard)
        ASSERT_LT(guard, 100000000) << "the count never ends";
}

// Every line as shown, read in the order given.
QStringList Shown(ResultLines& lines, const std::vector<int64_t>& order) {
    QStringList shown;
    for (const int64_t line : order)
        shown << lines.ShownLine(line).text;
    return shown;
}

std::vector<int64_t> Upwards(int64_t count) {
    std::vector<int64_t> order(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i)
        order[static_cast<size_t>(i)] = i;
    return order;
}

// How far apart the marks of the index are: as the viewer has them, and so close that a small
// file crosses every kind of mark (a mark at every line; marks by count and by bytes in turn).
struct MarkSpacing {
    int64_t lines;
    int64_t bytes;
};

class ResultLinesFile : public testing::TestWithParam<MarkSpacing> {
  protected:
    TempDir dir;
    const fs::path file = dir.Path() / "result.txt";
    ResultLines lines{GetParam().lines, GetParam().bytes};

    void OpenWith(const std::string& bytes) {
        WriteWholeFile(file, bytes);
        lines.Open(Name(file));
    }
};

// The small files the viewer is made for, and the foreign ones it must take as well.
TEST_P(ResultLinesFile, ShowsAndCopiesSmallFiles) {
    struct Case {
        const char* name;
        std::string bytes;
        QStringList shown;
        QString copied;
    };
    const std::string ours = ReadWholeFile(Fixtures / "FiveOf36.txt");
    const std::string foreign = ReadWholeFile(Fixtures / "ForeignLf.txt");
    const QString digits = QString("0123456789").repeated(30);
    const Case cases[] = {
        {"ours, CR LF",
         ours,
         {QString::fromUtf8("Тип игры - 5 из 36"),
          QString::fromUtf8("Введены цифры: 3 7 12 25 31 36 "),
          QString::fromUtf8("Количество комбинаций - 6"), "03 07 12 25 31 ", "03 07 12 25 36 ",
          "03 07 12 31 36 ", "03 07 25 31 36 ", "03 12 25 31 36 ", "07 12 25 31 36 "},
         QString::fromUtf8("Тип игры - 5 из 36\nВведены цифры: 3 7 12 25 31 36 \n"
                           "Количество комбинаций - 6\n03 07 12 25 31 \n03 07 12 25 36 \n"
                           "03 07 12 31 36 \n03 07 25 31 36 \n03 12 25 31 36 \n07 12 25 31 36 \n")},
        {"foreign, LF, no line end at the end",
         foreign,
         {QString::fromUtf8("Список"), "tab\there", "", QString::fromUtf8("Ошибка \uFFFD конец"),
          digits, QString::fromUtf8("последняя")},
         QString::fromUtf8("Список\ntab\there\n\nОшибка \uFFFD конец\n") + digits +
             QString::fromUtf8("\nпоследняя\n")},
        {"empty", "", {}, QString()},
        {"one line end only", "\r\n", {""}, "\n"},
        {"a CR that ends no line", "a\rb\r\r\nc\r", {"a\rb\r", "c\r"}, "a\rb\r\nc\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWith(c.bytes);
        CountAll(lines);
        ASSERT_EQ(lines.LineCount(), c.shown.size());
        EXPECT_EQ(Shown(lines, Upwards(lines.LineCount())), c.shown);
        if (lines.LineCount() > 0) {
            EXPECT_EQ(lines.CopyText(0, lines.LineCount() - 1, 1 << 20), c.copied);
        }
    }
}

// A file of every shape at once, counted in steps of every size that could trip a block
// or buffer edge, read in three orders: each line as the plain split has it.
TEST_P(ResultLinesFile, CountsAndReadsAnyFileInStepsOfAnySize) {
    std::mt19937 random(20261217);
    std::string bytes;
    const std::string alphabet = std::string("0123456789 abc\t\r\x98") +
                                 ToWindows1251(QString::fromUtf8("Тип игры ёЁ")).toStdString();
    for (int line = 0; line < 3 * ResultLines::DefaultLinesPerMark + 77; ++line) {
        size_t length = random() % 40;
        if (line % 997 == 0)
            length = 3000 + random() % 20000; // longer than is shown
        if (line == 5000)
            length = 3 * ResultLines::DefaultBytesPerMark; // a line past several byte marks
        for (size_t i = 0; i < length; ++i)
            bytes += alphabet[random() % alphabet.size()];
        bytes += random() % 2 ? "\r\n" : "\n";
    }
    bytes += "no line end";
    const std::vector<std::string> expected = SplitLines(bytes);
    OpenWith(bytes);

    std::vector<int64_t> upwards = Upwards(static_cast<int64_t>(expected.size()));
    std::vector<int64_t> downwards(upwards.rbegin(), upwards.rend());
    std::vector<int64_t> shuffled = upwards;
    std::shuffle(shuffled.begin(), shuffled.end(), random);

    for (const size_t step : {size_t{1} << 30, size_t{1} << 20, size_t{65536}, size_t{4097},
                              size_t{65}, size_t{64}, size_t{63}}) {
        SCOPED_TRACE(step);
        lines.Open(Name(file));
        CountAll(lines, step);
        ASSERT_EQ(lines.LineCount(), static_cast<int64_t>(expected.size()));
        for (const auto* order : {&upwards, &downwards, &shuffled}) {
            for (const int64_t line : *order) {
                const std::string& want = expected[static_cast<size_t>(line)];
                const ResultLines::Line shown = lines.ShownLine(line);
                ASSERT_EQ(shown.text, Cp1251(want.substr(0, ResultLines::ShownLineBytes)))
                    << "line " << line;
                ASSERT_EQ(shown.cut, want.size() > ResultLines::ShownLineBytes) << "line " << line;
            }
        }
    }
    // Copying takes long lines whole.
    EXPECT_EQ(lines.CopyText(4990, 5010, size_t{1} << 30),
              Joined({expected.begin() + 4990, expected.begin() + 5011}));
}

// While a file is counted its complete lines can already be read; the last line without a
// line end counts once the whole file has been read.
TEST_P(ResultLinesFile, LinesCanBeReadBeforeTheCountEnds) {
    std::string bytes;
    for (int line = 0; line < 100000; ++line)
        bytes += std::to_string(line) + "\r\n";
    OpenWith(bytes + "tail");
    EXPECT_FALSE(lines.IndexStep(bytes.size() / 2));
    const int64_t known = lines.LineCount();
    EXPECT_GT(known, 40000);
    EXPECT_LT(known, 60000);
    EXPECT_EQ(lines.ShownLine(known - 1).text, QString::number(known - 1));
    EXPECT_EQ(lines.ShownLine(known).text, QString()); // not counted yet
    EXPECT_TRUE(lines.IndexStep(bytes.size()));
    EXPECT_EQ(lines.LineCount(), 100001);
    EXPECT_EQ(lines.ShownLine(100000).text, "tail");
}

// What happens to a file under an open viewer, and what the viewer shows next.
TEST_P(ResultLinesFile, FollowsTheFileWhenItChanges) {
    struct Case {
        const char* name;
        std::string before;
        std::function<void(const fs::path&)> change;
        ResultLines::Change seen;
        QStringList after;
    };
    const auto write = [](const std::string& bytes) {
        return [bytes](const fs::path& path) { WriteWholeFile(path, bytes); };
    };
    const auto append = [](const std::string& bytes) {
        return [bytes](const fs::path& path) { WriteWholeFile(path, ReadWholeFile(path) + bytes); };
    };
    const Case cases[] = {
        {"a new run empties and refills it",
         "one\r\ntwo\r\nthree\r\n",
         write("four\r\nfive\r\n"),
         ResultLines::Change::StartedOver,
         {"four", "five"}},
        {"rewritten to the same size",
         "aaaa\nbbbb\n",
         write("cc\ndd\neee\n"),
         ResultLines::Change::StartedOver,
         {"cc", "dd", "eee"}},
        {"rewritten to the same size within one tick of a coarse clock",
         "aaaa\nbbbb\n",
         [](const fs::path& path) {
             const auto time = fs::last_write_time(path);
             WriteWholeFile(path, "cc\ndd\neee\n");
             fs::last_write_time(path, time);
         },
         ResultLines::Change::StartedOver,
         {"cc", "dd", "eee"}},
        {"a run writes on",
         "one\r\n",
         append("two\r\n"),
         ResultLines::Change::Grew,
         {"one", "two"}},
        {"the last line gets its end",
         "one\ntw",
         append("o\nthree"),
         ResultLines::Change::Grew,
         {"one", "two", "three"}},
        {"cut",
         "one\ntwo\nthree\n",
         [](const fs::path& path) { fs::resize_file(path, 5); },
         ResultLines::Change::StartedOver,
         {"one", "t"}},
        {"replaced by another file",
         "old\n",
         [](const fs::path& path) {
             WriteWholeFile(path.string() + ".new", "new\nfile\n");
             fs::rename(path.string() + ".new", path);
         },
         ResultLines::Change::StartedOver,
         {"new", "file"}},
        {"deleted",
         "old\n",
         [](const fs::path& path) { fs::remove(path); },
         ResultLines::Change::StartedOver,
         {}},
        {"only touched",
         "same\n",
         [](const fs::path& path) {
             fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
         },
         ResultLines::Change::None,
         {"same"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWith(c.before);
        CountAll(lines);
        lines.ShownLine(lines.LineCount() - 1);
        c.change(file);
        EXPECT_EQ(lines.Refresh(), c.seen);
        CountAll(lines);
        EXPECT_EQ(Shown(lines, Upwards(lines.LineCount())), c.after);
        EXPECT_EQ(lines.Refresh(), ResultLines::Change::None);
    }
}

// Another program cuts the file between two looks: what is read then is nothing, never
// bytes from the wrong place, and the next look starts over.
TEST_P(ResultLinesFile, AFileCutBetweenTwoLooksReadsAsNothing) {
    std::string bytes;
    for (int line = 0; line < 50000; ++line)
        bytes += "line " + std::to_string(line) + "\n";
    OpenWith(bytes);
    CountAll(lines);
    ASSERT_EQ(lines.ShownLine(49999).text, "line 49999");

    fs::resize_file(file, bytes.size() / 2);
    EXPECT_EQ(lines.ShownLine(49998).text, QString());
    EXPECT_EQ(lines.CopyText(0, 49999, size_t{1} << 30), std::nullopt);
    // Refilled with lines of another length: the mark before line 30000 now falls inside a
    // line, which shows as nothing rather than as a line from somewhere else.
    std::string refilled;
    for (int line = 0; line < 60000; ++line)
        refilled += "row " + std::to_string(line) + "\n";
    WriteWholeFile(file, refilled);
    EXPECT_EQ(lines.ShownLine(30000).text, QString());

    EXPECT_EQ(lines.Refresh(), ResultLines::Change::StartedOver);
    CountAll(lines);
    EXPECT_EQ(lines.LineCount(), 60000);
    EXPECT_EQ(lines.ShownLine(30000).text, "row 30000");
}

// Where the index or the last read says a line starts, it is read only after the byte before it
// is seen to be a line feed in the same read: after a change that no look has seen yet, a line
// shows as nothing (and the next look starts over) or as what now starts at that place.
TEST_P(ResultLinesFile, ALineIsReadOnlyWhereTheFileStillHasItsStart) {
    // The line after the last one read lay past the count: the file then changed again.
    OpenWith("one\ntw");
    CountAll(lines);
    WriteWholeFile(file, "one\ntwo\nthree\n");
    EXPECT_EQ(lines.ShownLine(1).text, "two");
    EXPECT_EQ(lines.CopyText(0, 1, 1 << 20), "one\ntwo\n"); // as shown
    WriteWholeFile(file, "one\ntwXX\nY\n");
    EXPECT_EQ(lines.Refresh(), ResultLines::Change::Grew);
    CountAll(lines);
    EXPECT_EQ(Shown(lines, {2, 1, 0}), QStringList({"Y", "twXX", "one"}));
    EXPECT_FALSE(lines.Stale());

    // Emptied and refilled at once with longer lines: the marks, and the line after the last
    // one read, now fall inside lines.
    std::string numbered;
    for (int line = 0; line < 4101; ++line)
        numbered += "line " + std::to_string(line) + "\n";
    OpenWith(numbered);
    CountAll(lines);
    ASSERT_EQ(lines.ShownLine(4095).text, "line 4095");
    std::string longer;
    for (int line = 0; line < 4101; ++line)
        longer += "a longer line " + std::to_string(line) + "\n";
    WriteWholeFile(file, longer);
    EXPECT_EQ(Shown(lines, {4096, 4100}), QStringList({"", ""}));
    EXPECT_TRUE(lines.Stale());
    EXPECT_EQ(lines.CopyText(4096, 4097, 1 << 20), std::nullopt);
    EXPECT_EQ(lines.Refresh(), ResultLines::Change::StartedOver);
    CountAll(lines);
    EXPECT_EQ(Shown(lines, {4096, 4100}),
              QStringList({"a longer line 4096", "a longer line 4100"}));

    // Rewritten so that a line no longer ends where the count has it end: the read that finds
    // that says so at once, rather than leave it to the next look.
    OpenWith("aaa\nbbb\nccc\n");
    CountAll(lines);
    ASSERT_EQ(lines.ShownLine(0).text, "aaa");
    WriteWholeFile(file, "aaa\nbbbbbbbbbb");
    EXPECT_EQ(lines.ShownLine(1).text, QString());
    EXPECT_TRUE(lines.Stale());

    // Changed and changed back between two looks, with a line read meanwhile: the look finds
    // the file as counted, and the lines after the one read are found by the index again,
    // not where the changed file had them.
    OpenWith("aaa\nabaa\n\n\n");
    CountAll(lines);
    WriteWholeFile(file, "aaa\nabb\nbbbbb\n");
    EXPECT_EQ(lines.ShownLine(1).text, "abb");
    WriteWholeFile(file, "aaa\nabaa\n\n\n");
    EXPECT_EQ(lines.Refresh(), ResultLines::Change::None);
    EXPECT_EQ(Shown(lines, {2, 3, 1}), QStringList({"", "", "abaa"}));
    EXPECT_FALSE(lines.Stale());

    // Rewritten between two steps of the count: counted anew, not half and half.
    OpenWith(numbered);
    EXPECT_FALSE(lines.IndexStep(numbered.size() / 2 + 3));
    WriteWholeFile(file, longer);
    CountAll(lines);
    EXPECT_EQ(lines.LineCount(), 4101);
    EXPECT_EQ(Shown(lines, {0, 2050, 4100}),
              QStringList({"a longer line 0", "a longer line 2050", "a longer line 4100"}));
}

// The lines of each of `paths` as a plain read of them gives them: files of the system whose
// size says nothing of what they hold (0, or a page for a few bytes). Each is counted once, in
// a step or two, and a look at an unchanged one finds nothing to do.
void ReadsToTheEnd(ResultLines& lines, const std::vector<const char*>& paths) {
    int read = 0;
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        if (!fs::exists(path))
            continue;
        ++read;
        lines.Open(Name(path));
        for (int step = 0; step < 10 && !lines.IndexStep(size_t{1} << 20); ++step) {
        }
        ASSERT_TRUE(lines.Counted()) << "counted for ever";
        const std::vector<std::string> expected = SplitLines(ReadWholeFile(path));
        ASSERT_FALSE(expected.empty());
        ASSERT_EQ(lines.LineCount(), static_cast<int64_t>(expected.size()));
        for (size_t line = 0; line < expected.size(); ++line)
            EXPECT_EQ(lines.ShownLine(static_cast<int64_t>(line)).text, Cp1251(expected[line]));
        for (int look = 0; look < 3; ++look) {
            EXPECT_EQ(lines.Refresh(), ResultLines::Change::None);
            EXPECT_TRUE(lines.Counted());
        }
    }
    if (read == 0)
        GTEST_SKIP() << "none of these files is on this machine";
}

TEST_P(ResultLinesFile, ASysFileIsCountedOnce) {
    ReadsToTheEnd(
        lines, {"/sys/kernel/mm/transparent_hugepage/enabled", "/sys/devices/system/cpu/online"});
}

TEST_P(ResultLinesFile, AProcFileShowsItsLines) {
    ReadsToTheEnd(lines, {"/proc/self/limits"});
    if (IsSkipped() || HasFatalFailure())
        return;
    // Its content is the process's limits: one changed to another of the same length is seen
    // at the next look.
    rlimit files{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &files), 0);
    ASSERT_GT(files.rlim_cur, 10U);
    const rlimit lower{files.rlim_cur - 1, files.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lower), 0);
    const ResultLines::Change change = lines.Refresh();
    CountAll(lines);
    const std::vector<std::string> expected = SplitLines(ReadWholeFile("/proc/self/limits"));
    const std::optional<QString> copied = lines.CopyText(0, lines.LineCount() - 1, 1 << 20);
    ::setrlimit(RLIMIT_NOFILE, &files);
    EXPECT_EQ(change, ResultLines::Change::StartedOver);
    EXPECT_EQ(copied, Joined(expected));
    EXPECT_EQ(lines.Refresh(), ResultLines::Change::StartedOver); // and back again
}

TEST_P(ResultLinesFile, NothingToReadHasNoLines) {
    fs::create_directory(dir.Path() / "folder");
    ::mkfifo((dir.Path() / "pipe").c_str(), 0600);
    for (const char* name : {"missing.txt", "folder", "pipe"}) {
        SCOPED_TRACE(name);
        lines.Open(Name(dir.Path() / name));
        EXPECT_TRUE(lines.IndexStep(1));
        EXPECT_EQ(lines.LineCount(), 0);
        EXPECT_EQ(lines.Refresh(), ResultLines::Change::None);
    }
    // A file that turns up at the path is read at the next look.
    lines.Open(Name(dir.Path() / "later.txt"));
    WriteWholeFile(dir.Path() / "later.txt", "here\n");
    EXPECT_EQ(lines.Refresh(), ResultLines::Change::StartedOver);
    CountAll(lines);
    EXPECT_EQ(Shown(lines, {0}), QStringList{"here"});
}

TEST_P(ResultLinesFile, CopyingMoreThanTheLimitCopiesNothing) {
    OpenWith("12345\r\n67890\r\nabc");
    CountAll(lines);
    EXPECT_EQ(lines.CopyText(0, 1, 14), "12345\n67890\n");
    EXPECT_EQ(lines.CopyText(0, 1, 13), std::nullopt);
    EXPECT_EQ(lines.CopyText(1, 2, 10), "67890\nabc\n");
    EXPECT_EQ(lines.CopyText(2, 3, 100), std::nullopt); // no line 3
}

INSTANTIATE_TEST_SUITE_P(MarkSpacings, ResultLinesFile,
                         testing::Values(MarkSpacing{ResultLines::DefaultLinesPerMark,
                                                     ResultLines::DefaultBytesPerMark},
                                         MarkSpacing{1, 1}, MarkSpacing{3, 40}),
                         [](const testing::TestParamInfo<MarkSpacing>& info) {
                             return "every" + std::to_string(info.param.lines) + "LinesAnd" +
                                    std::to_string(info.param.bytes) + "Bytes";
                         });

// The lines of some bytes as copying gives them, whichever pieces the bytes are read in.
TEST(CopiedText, GivesTheSameTextForPiecesOfAnySize) {
    const std::string bytes = "a\r\nb\rc\r\r\n\nd\r";
    const QString copied = "a\nb\rc\r\n\nd\r\n";
    for (size_t split = 0; split <= bytes.size(); ++split) {
        SCOPED_TRACE(split);
        CopiedText text(bytes.size());
        text.Add(bytes.data(), split);
        text.Add(bytes.data() + split, bytes.size() - split);
        EXPECT_EQ(text.Finish(), copied.toUtf8());
        EXPECT_EQ(text.Lines(), 4);
    }
}

// A large file the way a run writes it, with the index as the viewer has it: each line k can
// be found at once near the start, around the marks, in the middle and at the end.
TEST(ResultLinesLargeFile, FindsAnyLineOfALargeFile) {
    TempDir dir;
    const fs::path file = dir.Path() / "result.txt";
    ResultLines lines;
    const auto OpenWith = [&](const std::string& bytes) {
        WriteWholeFile(file, bytes);
        lines.Open(Name(file));
    };
    constexpr int64_t Count = 1000003;
    OpenWith(NumberedLines(Count));
    CountAll(lines, 1 << 20);
    ASSERT_EQ(lines.LineCount(), Count);
    for (const int64_t line :
         {int64_t{0}, int64_t{1}, ResultLines::DefaultLinesPerMark - 1,
          ResultLines::DefaultLinesPerMark, ResultLines::DefaultLinesPerMark + 1, Count / 2,
          Count - 2, Count - 1, int64_t{3}})
        EXPECT_EQ(lines.ShownLine(line).text.toStdString(), NumberedLine(line));
}

} // namespace
