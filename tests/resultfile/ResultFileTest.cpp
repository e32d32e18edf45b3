#include "entry/GameTable.h"
#include "entry/GeneratorState.h"
#include "generate/Generation.h"
#include "support/ResultFileFolder.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

const fs::path Fixtures = TARVELIX_FIXTURES;

// The lines of Windows-1251 text in which every line, the last one included, ends in CR LF.
// A line without its CR LF fails the test.
QStringList DecodeLines(std::string_view bytes) {
    QStringDecoder decoder("windows-1251");
    const QString text =
        decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.last().isEmpty()) << "the last line lacks CR LF";
    lines.removeLast();
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(u'\r') || line.contains(u'\n')) << "a bare CR or LF";
    return lines;
}

class ResultFile : public ResultFileFolder {};

TEST_F(ResultFile, MatchesTheWorkedExamplesByteForByte) {
    struct Case {
        int32_t game;
        QStringList list;
        const char* fixture;
        size_t size;
    };
    const Case cases[] = {
        {1, {"3", "7", "12", "25", "31", "36"}, "FiveOf36.txt", 182},
        {3, {"0"}, "Pick5SingleZero.txt", 81},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string expected = ReadWholeFile(Fixtures / c.fixture);
        // A checkout that turned CR LF into LF would show here first, not as a puzzling diff.
        ASSERT_EQ(expected.size(), c.size) << "the fixture itself has changed";
        RunGame(state, c.game, c.list, file);
        EXPECT_EQ(ReadWholeFile(filePath), expected);
    }
}

TEST_F(ResultFile, ListsNumbersPlainInTheHeaderAndTwoDigitInLines) {
    RunGame(state, 1, {"007", "1", "20", "03", "36"}, file);
    const QStringList expected = {
        QString::fromUtf8("Тип игры - 5 из 36"),
        QString::fromUtf8("Введены цифры: 7 1 20 3 36 "),
        QString::fromUtf8("Количество комбинаций - 1"),
        "07 01 20 03 36 ",
    };
    EXPECT_EQ(DecodeLines(ReadWholeFile(filePath)), expected);
}

TEST_F(ResultFile, ASecondRunReplacesTheWholeFile) {
    RunGame(state, 1, Numbers(1, 9), file); // 126 lines, far longer than what follows
    ASSERT_GT(fs::file_size(filePath), 182u);
    RunGame(state, 1, {"3", "7", "12", "25", "31", "36"}, file);
    EXPECT_EQ(ReadWholeFile(filePath), ReadWholeFile(Fixtures / "FiveOf36.txt"));
}

TEST_F(ResultFile, ARunThatWritesNoLineLeavesAnEmptyFile) {
    struct Case {
        const char* what;
        int32_t game;
        QStringList list;
    };
    const Case cases[] = {
        {"Pick 5 with an empty list", 3, {}},
        {"no game in force", 0, {"1", "2", "3", "4", "5", "6"}},
        {"5 of 36 with four numbers", 1, {"1", "2", "3", "4"}},
        {"6 of 40 with five numbers", 2, {"1", "2", "3", "4", "5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file held an earlier result: no header may be left over from it or be written.
        WriteWholeFile(filePath, "earlier result\r\n");
        RunGame(state, c.game, c.list, file);
        ASSERT_TRUE(fs::is_regular_file(filePath));
        EXPECT_EQ(fs::file_size(filePath), 0u);
    }
}

TEST_F(ResultFile, AFileNameInCyrillicIsCreatedUnderThatName) {
    RunGame(state, 3, {"0"}, dir.FilePath(QString::fromUtf8("Результат пик 5.txt")));
    EXPECT_EQ(ReadWholeFile(dir.Path() / fs::path(u8"Результат пик 5.txt")),
              ReadWholeFile(Fixtures / "Pick5SingleZero.txt"));
}

// The largest run there is: every 6 of 40, one open, write and close per line.
TEST_F(ResultFile, FullSixOf40RunWritesEveryCombinationOnceInOrder) {
    RunGame(state, 2, Numbers(1, 40), file);
    const std::string bytes = ReadWholeFile(filePath);
    const size_t headerLength = HeaderLength(bytes);
    const QStringList expectedHeader = {
        QString::fromUtf8("Тип игры - 6 из 40"),
        QString::fromUtf8("Введены цифры: ") + Numbers(1, 40).join(u' ') + u' ',
        QString::fromUtf8("Количество комбинаций - 3838380"),
    };
    ASSERT_EQ(DecodeLines(std::string_view(bytes).substr(0, headerLength)), expectedHeader);

    constexpr size_t LineLength = 6 * 3 + 2;
    constexpr size_t LineCount = 3838380;
    ASSERT_EQ(bytes.size(), headerLength + LineCount * LineLength);
    const std::string_view body = std::string_view(bytes).substr(headerLength);
    EXPECT_EQ(body.substr(0, LineLength), "01 02 03 04 05 06 \r\n");
    EXPECT_EQ(body.substr(body.size() - LineLength), "35 36 37 38 39 40 \r\n");

    // Lines of fixed width compare like their numbers. C(40, 6) lines, each of six increasing
    // numbers from 1 to 40 and each greater than the one before, can only be every
    // combination exactly once, in the right order.
    for (size_t k = 0; k < LineCount; ++k) {
        const std::string_view line = body.substr(k * LineLength, LineLength);
        int previousNumber = 0;
        for (size_t d = 0; d < 6; ++d) {
            const char tens = line[d * 3];
            const char ones = line[d * 3 + 1];
            const int number = (tens - '0') * 10 + (ones - '0');
            ASSERT_TRUE(tens >= '0' && tens <= '4' && ones >= '0' && ones <= '9' &&
                        line[d * 3 + 2] == ' ' && number > previousNumber && number <= 40)
                << "line " << k << ": " << line;
            previousNumber = number;
        }
        ASSERT_EQ(line.substr(18), "\r\n") << "line " << k;
        if (k > 0) {
            ASSERT_LT(body.substr((k - 1) * LineLength, LineLength), line) << "line " << k;
        }
    }
}

TEST_F(ResultFile, FullPick5RunWritesEveryDigitSequenceInOrder) {
    RunGame(state, 3, Numbers(0, 9), file);
    const std::string bytes = ReadWholeFile(filePath);
    const size_t headerLength = HeaderLength(bytes);
    const QStringList expectedHeader = {
        QString::fromUtf8("Тип игры - Пик 5"),
        QString::fromUtf8("Введены цифры: 0 1 2 3 4 5 6 7 8 9 "),
        QString::fromUtf8("Количество комбинаций - 100000"),
    };
    ASSERT_EQ(DecodeLines(std::string_view(bytes).substr(0, headerLength)), expectedHeader);

    constexpr size_t LineLength = 5 * 3 + 2;
    constexpr size_t LineCount = 100000;
    ASSERT_EQ(bytes.size(), headerLength + LineCount * LineLength);
    const std::string_view body = std::string_view(bytes).substr(headerLength);
    EXPECT_EQ(body.substr(0, LineLength), "00 00 00 00 00 \r\n");
    EXPECT_EQ(body.substr(body.size() - LineLength), "09 09 09 09 09 \r\n");
    // Line k spells the five decimal digits of k, each as a two-digit group.
    char expected[] = "00 00 00 00 00 \r\n";
    for (size_t k = 0; k < LineCount; ++k) {
        size_t rest = k;
        for (int d = 4; d >= 0; --d, rest /= 10)
            expected[d * 3 + 1] = static_cast<char>('0' + rest % 10);
        ASSERT_EQ(body.substr(k * LineLength, LineLength), std::string_view(expected, LineLength))
            << "line " << k;
    }
}

} // namespace
