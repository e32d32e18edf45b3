/*
 * Tests the profile text functions and the ProfileFile class that uses them. FindValue,
 * ParseInteger, WithValue and WithValues work on strings in memory and are checked against tables
 * of exact input and output bytes. The disk tests then run ProfileFile in a scratch folder and use
 * those same string functions as the reference. ReadSection and WriteSection on large files must
 * give what FindValue and WithValues give for the same text. WithValues, in turn, is held to
 * whatever chaining WithValue one key at a time produces.
 */
#include "app/ProfileFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace {

// ---- Reading ------------------------------------------------------------------------------

struct ReadCase {
    // Each case's name also becomes its test name through the lambda at the end of the
    // instantiation, so it must be unique and use only letters, digits and underscores.
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    std::optional<std::string> expected; // nothing: the caller's default is used
};

// Lets googletest print a failing parameter as its short name rather than as its raw fields.
std::ostream& operator<<(std::ostream& out, const ReadCase& c) {
    return out << c.name;
}

// An empty fixture, needed only to give TEST_P the parameter type.
class ProfileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, FindsTheKeyInItsSectionAndTrimsAndUnquotesItsValue) {
    const ReadCase& c = GetParam();
    // The value is checked only when the key is found, so the cases that expect nothing do not
    // test what a miss leaves in the out argument.
    std::string value = "untouched";
    const bool found = profile::FindValue(c.text, c.section, c.key, value);
    // ASSERT stops the case here, so the value is never compared when the found flag already
    // disagrees.
    ASSERT_EQ(found, c.expected.has_value());
    if (c.expected) {
        EXPECT_EQ(value, *c.expected);
    }
}

// These non-ASCII bytes are shared by the read and write tables to show that value bytes go
// through unchanged both ways.
const std::string RussianBytes = "\xD0\xF3\xF1\xF1\xEA\xE8\xE9"; // "Русский" in Windows-1251

// The cases fix the read rules. Section and key names match without regard to ASCII case, and
// blanks around names and value are dropped. One matching pair of outer quotes is removed, so
// Name=""x"" gives "x" with its quotes. A semicolon is no comment, and only the first '=' splits
// the line. Only the first matching section is searched and only its first matching key counts.
INSTANTIATE_TEST_SUITE_P(
    Texts, ProfileRead,
    testing::Values(
        ReadCase{"CrLfFile", "[Default]\r\nLanguage=Russian\r\nGametype=0\r\n", "Default",
                 "Gametype", "0"},
        ReadCase{"LfFile", "[Default]\nLanguage=English\nGametype=2\n", "Default", "Language",
                 "English"},
        ReadCase{"LastLineWithoutLineEnd", "[Default]\r\nGametype=2", "Default", "Gametype", "2"},
        ReadCase{"NamesIgnoreAsciiCase", "[dEFAULT]\r\nlanguage=English\r\n", "Default", "LANGUAGE",
                 "English"},
        ReadCase{"BlanksAroundNamesAndValue",
                 "  \t[ Default ]\t\r\n \tLanguage \t=  Eng lish \t\r\n", "Default", "Language",
                 "Eng lish"},
        ReadCase{"DoubleQuotesTakenOffInnerBlanksKept", "[Default]\r\nName=\"  a b \"\r\n",
                 "Default", "Name", "  a b "},
        ReadCase{"SingleQuotesTakenOff", "[Default]\r\nName = 'x' \r\n", "Default", "Name", "x"},
        ReadCase{"OnlyOnePairOfQuotesTakenOff", "[Default]\r\nName=\"\"x\"\"\r\n", "Default",
                 "Name", "\"x\""},
        ReadCase{"UnmatchedQuotesKept", "[Default]\r\nName=\"x'\r\n", "Default", "Name", "\"x'"},
        ReadCase{"LoneQuoteKept", "[Default]\r\nName=\"\r\n", "Default", "Name", "\""},
        ReadCase{"SemicolonIsNoComment", "[Default]\r\nA = 1 ; x\r\n", "Default", "A", "1 ; x"},
        ReadCase{"EqualsSignInsideValue", "[Default]\r\nA=b=c\r\n", "Default", "A", "b=c"},
        ReadCase{"BytesPassThrough", "[Default]\r\nLanguage=" + RussianBytes + "\r\n", "Default",
                 "Language", RussianBytes},
        ReadCase{"EmptyValue", "[Default]\r\nLanguage=\r\nGametype=1\r\n", "Default", "Language",
                 ""},
        ReadCase{"BlankValue", "[Default]\r\nLanguage = \t\r\n", "Default", "Language", ""},
        ReadCase{"MissingSection", "[Other]\r\nLanguage=English\r\n", "Default", "Language",
                 std::nullopt},
        ReadCase{"MissingKey", "[Default]\r\nLanguage=English\r\n", "Default", "Gametype",
                 std::nullopt},
        ReadCase{"KeyOfAnotherSectionNotSeen",
                 "[Default]\r\nGametype=0\r\n[Other]\r\nLanguage=English\r\n", "Default",
                 "Language", std::nullopt},
        ReadCase{"KeysBeforeAnySectionIgnored", "Language=English\r\n[Default]\r\nA=1\r\n",
                 "Default", "Language", std::nullopt},
        ReadCase{"LineWithoutEqualsIgnored", "[Default]\r\nLanguage\r\nLanguage=English\r\n",
                 "Default", "Language", "English"},
        ReadCase{"FirstOfTwoSectionsCounts", "[Default]\r\nA=1\r\n[default]\r\nA=2\r\n", "Default",
                 "A", "1"},
        ReadCase{"SecondOfTwoSectionsNotSearched", "[Default]\r\nA=1\r\n[Default]\r\nB=2\r\n",
                 "Default", "B", std::nullopt},
        ReadCase{"FirstOfTwoKeysCounts", "[Default]\r\nA=1\r\na=2\r\n", "Default", "A", "1"},
        ReadCase{"TextAfterClosingBracketIgnored", "[Default] ; main\r\nA=1\r\n", "Default", "A",
                 "1"}),
    [](const testing::TestParamInfo<ReadCase>& test) { return std::string(test.param.name); });

// ---- Integers -----------------------------------------------------------------------------

TEST(ProfileInteger, ConvertsDecimalAndHexadecimalAndRejectsEverythingElse) {
    // Each row is the text handed to ParseInteger and the number it must give.
    struct Case {
        const char* text;
        std::optional<int32_t> expected; // nothing: does not convert
    };
    // Decimal must fit in 32 signed bits, while hexadecimal may use all 32 bits as a pattern:
    // 0xFFFFFFFF gives -1, and negating it gives 1. Only spaces lead: " 3" converts, but "\t2"
    // does not, and neither does "3 " with its trailing blank. The last row would come back to 1
    // if 64-bit overflow went unchecked, so its rejection shows that overflow is caught.
    const Case cases[] = {
        {"2", 2},
        {"-5", -5},
        {"007", 7},
        {"0x2", 2},
        {"0X1f", 31},
        {"$1F", 31},
        {"0xFFFFFFFF", -1},
        {"0x80000000", INT32_MIN},
        {"0x000000010", 16},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
        {"-", std::nullopt},
        {"0x", std::nullopt},
        {"$", std::nullopt},
        {"+2", 2},
        {" 3", 3}, // a quoted value keeps its blanks, and leading ones are skipped
        {"  -7", -7},
        {"-$10", -16},
        {"-0x10", -16},
        {"+0X1f", 31},
        {"-0xFFFFFFFF", 1},         // the 32-bit pattern, negated
        {"-0x80000000", INT32_MIN}, // negated in 32 bits, it wraps to itself
        {"+2147483647", INT32_MAX},
        {"3 ", std::nullopt},
        {"+", std::nullopt},
        {"+-2", std::nullopt},
        {"- 2", std::nullopt},
        {"\t2", std::nullopt},
        {"0x-2", std::nullopt},
        {"+2147483648", std::nullopt},
        {"0xG", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"0x100000000", std::nullopt},
        {"18446744073709551617", std::nullopt}, // wraps a 64-bit sum back into range
    };
    for (const Case& c : cases) {
        // The loop is not parameterized, so the trace names the text behind any failure.
        SCOPED_TRACE(std::string("text: \"") + c.text + "\"");
        // 12345 is a sentinel: a failed conversion must leave it as it was.
        int32_t value = 12345;
        const bool converted = profile::ParseInteger(c.text, value);
        // ASSERT ends the whole test at the first row whose success flag is wrong.
        ASSERT_EQ(converted, c.expected.has_value());
        EXPECT_EQ(value, c.expected.value_or(12345)); // a failed conversion leaves it alone
    }
}

// ---- Writing ------------------------------------------------------------------------------

struct WriteCase {
    const char* name;
    // The whole file text before the write; after is the exact text expected back.
    std::string before;
    const char* section;
    const char* key;
    std::string value;
    std::string after;
};

// As for ReadCase, a failing case prints under its name.
std::ostream& operator<<(std::ostream& out, const WriteCase& c) {
    return out << c.name;
}

class ProfileWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWrite, ChangesOnlyTheKeyAndKeepsEveryOtherByte) {
    const WriteCase& c = GetParam();
    // WithValue returns the new text and is compared with it byte for byte.
    EXPECT_EQ(profile::WithValue(c.before, c.section, c.key, c.value), c.after);
}

// The cases fix the write rules. A rewritten line keeps the file's spelling of the key but loses
// its blanks and quotes. It keeps its own line end, unless it has none or a lone CR, in which case
// it gets CRLF. A new key goes after the last key line of the first matching section, ahead of
// blank lines and comments, or right after the section line. A new section is added at the end.
// Every added line ends in CRLF, even in an LF file.
INSTANTIATE_TEST_SUITE_P(
    Texts, ProfileWrite,
    testing::Values(
        WriteCase{"EmptyFile", "", "Default", "Language", "Russian",
                  "[Default]\r\nLanguage=Russian\r\n"},
        WriteCase{"ReplaceKeepsCommentsSectionsKeysAndMixedLineEnds",
                  "; settings\r\n[Other]\nLanguage=x\n\n[Default]\r\nGametype=0\r\n"
                  "Language=English\nA=1\r\n",
                  "Default", "Language", "Russian",
                  "; settings\r\n[Other]\nLanguage=x\n\n[Default]\r\nGametype=0\r\n"
                  "Language=Russian\nA=1\r\n"},
        WriteCase{"ReplaceKeepsTheFilesSpellingOfTheName",
                  "[default]\r\n  LANGUAGE = 'English' \r\nlanguage=x\r\n", "Default", "Language",
                  "Russian", "[default]\r\nLANGUAGE=Russian\r\nlanguage=x\r\n"},
        WriteCase{"ReplaceKeepsLowerCaseName", "[Default]\nlanguage=English\nGametype=2\n",
                  "Default", "Language", "Russian", "[Default]\nlanguage=Russian\nGametype=2\n"},
        WriteCase{"ReplaceLastLineWithoutLineEndAddsCrLf", "[Default]\nLanguage=English", "Default",
                  "Language", "Russian", "[Default]\nLanguage=Russian\r\n"},
        WriteCase{"ReplaceLastLineEndingInLoneCr", "[Default]\r\nGAMETYPE=2\r", "Default",
                  "Gametype", "0", "[Default]\r\nGAMETYPE=0\r\n"},
        WriteCase{"ReplaceWithEmptyValue", "[Default]\r\nLanguage=English\r\n", "Default",
                  "Language", "", "[Default]\r\nLanguage=\r\n"},
        WriteCase{"ReplaceInFirstOfTwoSections", "[Default]\nA=1\nB=2\n[Default]\nB=3\n", "Default",
                  "B", "9", "[Default]\nA=1\nB=9\n[Default]\nB=3\n"},
        WriteCase{"BytesPassThrough", "[Default]\r\nLanguage=English\r\n", "Default", "Language",
                  RussianBytes, "[Default]\r\nLanguage=" + RussianBytes + "\r\n"},
        WriteCase{"NewKeyAfterLastKeyBeforeBlankLineAndComment",
                  "[Default]\r\nLanguage=Russian\r\n\r\n; next\r\n[Other]\r\nA=1\r\n", "Default",
                  "Gametype", "0",
                  "[Default]\r\nLanguage=Russian\r\nGametype=0\r\n\r\n; next\r\n[Other]\r\n"
                  "A=1\r\n"},
        WriteCase{"NewKeyInLfFileEndsInCrLf", "[Default]\nA=1\n", "Default", "Gametype", "0",
                  "[Default]\nA=1\nGametype=0\r\n"},
        WriteCase{"NewKeyInSectionWithoutKeys", "[Default]\n; none yet\n[Other]\n", "Default",
                  "Gametype", "0", "[Default]\nGametype=0\r\n; none yet\n[Other]\n"},
        WriteCase{"NewKeyAfterKeyWithoutLineEnd", "[Default]\nA=1", "Default", "Gametype", "0",
                  "[Default]\nA=1\r\nGametype=0\r\n"},
        WriteCase{"NewKeyAfterSectionLineWithoutLineEnd", "[Default]", "Default", "Gametype", "0",
                  "[Default]\r\nGametype=0\r\n"},
        WriteCase{"NewKeyInFirstOfTwoSections", "[Default]\nA=1\n[Default]\nB=2\n", "Default", "B",
                  "3", "[Default]\nA=1\nB=3\r\n[Default]\nB=2\n"},
        WriteCase{"KeyBeforeAnySectionLeftAlone", "Gametype=5\r\n[Default]\r\n", "Default",
                  "Gametype", "0", "Gametype=5\r\n[Default]\r\nGametype=0\r\n"},
        WriteCase{"NewSectionAtEnd", "[Other]\r\nA=1\r\n\r\n", "Default", "Gametype", "0",
                  "[Other]\r\nA=1\r\n\r\n[Default]\r\nGametype=0\r\n"},
        WriteCase{"NewSectionAfterLastLineWithoutLineEnd", "[Other]\nA=1", "Default", "Gametype",
                  "0", "[Other]\nA=1\r\n[Default]\r\nGametype=0\r\n"},
        WriteCase{"NewSectionAfterKeysBeforeAnySection", "Gametype=5\n", "Default", "Gametype", "0",
                  "Gametype=5\n[Default]\r\nGametype=0\r\n"}),
    [](const testing::TestParamInfo<WriteCase>& test) { return std::string(test.param.name); });

// Both settings go into the file in one write; the text must be the one that writing them one
// after the other gives, in whichever order, wherever the keys and the section are or are not.
TEST(ProfileWriteSection, GivesWhatWritingTheKeysOneByOneGives) {
    // The texts cover keys present or absent, a last line without a line end, a duplicate section,
    // a duplicate key and keys before any section.
    const std::string texts[] = {
        "",
        "[Default]",
        "[Default]\nGametype=0", // the last line is one of the keys, without a line end
        "[Default]\nLanguage=English",
        "[Default]\r\nLanguage=English\r\nGametype=2\r\n",
        "[default]\n  GAMETYPE = 7 \nlanguage='x'\n",
        "[Default]\nA=1\n\n; next\n[Other]\nGametype=5\n",
        "[Other]\nA=1",
        "Language=x\n[Default]\n; none\n",
        "[Default]\nB=1\n[Default]\nLanguage=y\nGametype=3\n",
        "[Default]\nGametype=1\nA=2\nLanguage=English\nGametype=9\n",
    };
    // A Setting is a key and value pair. The two lists take the keys in opposite orders, the
    // second with a negative number and an empty value.
    const std::vector<profile::Setting> orders[] = {
        {{"Language", "Russian"}, {"Gametype", "2"}},
        {{"Gametype", "-12"}, {"Language", ""}},
    };
    for (const std::string& text : texts)
        for (const auto& settings : orders) {
            // The trace names the text and which key was written first.
            SCOPED_TRACE("text: \"" + text + "\", first key: " + std::string(settings[0].first));
            std::string oneByOne = text;
            // This is the reference. For "[Default]\nGametype=0" with Language first,
            // Language=Russian\r\n is added after the unended key, which first gains CRLF.
            // Gametype is then rewritten to 2, keeping that CRLF.
            for (const auto& [key, value] : settings)
                oneByOne = profile::WithValue(oneByOne, "Default", key, value);
            // WithValues must match the chained result for every text and every order.
            EXPECT_EQ(profile::WithValues(text, "Default", settings), oneByOne);
        }
    // One of them spelled out: the rewritten key gets its line end, the new one follows it.
    EXPECT_EQ(profile::WithValues("[Default]\nGametype=0", "Default",
                                  {{"Language", "Russian"}, {"Gametype", "2"}}),
              "[Default]\nGametype=2\r\nLanguage=Russian\r\n");
}

// ---- The disk -----------------------------------------------------------------------------

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
  public:
    ScratchFolder() {
        // mkdtemp replaces the trailing XXXXXX in place, so the buffer must be the writable,
        // null-terminated data of this string.
        std::string pattern = (std::filesystem::temp_directory_path() / "profile-XXXXXX").string();
        // Throwing here means no test runs without its own folder.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a scratch folder");
        path_ = pattern;
    }
    // This is the error_code overload, so the destructor never throws, even after a test has
    // removed or locked the folder.
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Copying is deleted, so no copy can remove the folder while the original still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // An empty name yields the folder path with a trailing separator, which one write test uses to
    // name the folder itself.
    std::string File(const char* name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// Binary mode keeps CR bytes, so line ends compare exactly. A file that cannot be opened reads as
// an empty string.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reading a missing file gives the defaults. The first write creates the file with its section,
// and later writes change values in place.
TEST(ProfileFileOnDisk, ReadsDefaultsThenWritesAndReadsBack) {
    const ScratchFolder folder;
    ProfileFile settings(folder.File("tarvelix.ini"));

    EXPECT_EQ(settings.ReadString("Default", "Language", "English"), "English");
    EXPECT_EQ(settings.ReadInteger("Default", "Gametype", 7), 7);
    // Reading must not create the file, so the defaults come from the caller alone.
    EXPECT_FALSE(std::filesystem::exists(settings.Path())); // reading creates nothing

    settings.WriteString("Default", "Language", "Russian");
    settings.WriteInteger("Default", "Gametype", 0);
    EXPECT_EQ(Contents(settings.Path()), "[Default]\r\nLanguage=Russian\r\nGametype=0\r\n");
    EXPECT_EQ(settings.ReadString("Default", "Language", "English"), "Russian");
    EXPECT_EQ(settings.ReadInteger("Default", "Gametype", 7), 0);

    // A shorter text must not leave the end of the longer one behind.
    settings.WriteInteger("Default", "Gametype", -2);
    // "En" is shorter than "Russian", so the file must shrink to exactly the new text.
    settings.WriteString("Default", "Language", "En");
    EXPECT_EQ(Contents(settings.Path()), "[Default]\r\nLanguage=En\r\nGametype=-2\r\n");
    EXPECT_EQ(settings.ReadInteger("Default", "Gametype", 7), -2);
    // ReadInteger falls back to its default when the value does not convert.
    EXPECT_EQ(settings.ReadInteger("Default", "Language", 7), 7); // "En" is no number
}

// Neither path can be opened for writing. The error's message is "Unable to write to " followed by
// the path exactly as given.
TEST(ProfileFileOnDisk, WriteThatCannotOpenTheFileThrowsWithItsName) {
    const ScratchFolder folder;
    const std::string paths[] = {
        folder.File("missing/tarvelix.ini"), // a folder that does not exist
        folder.File(""),                     // the folder itself, which no file can replace
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        ProfileFile settings(path);
        try {
            settings.WriteString("Default", "Language", "Russian");
            // Reached only if no exception was thrown. Exceptions of any other type leave the test
            // and fail it.
            ADD_FAILURE() << "no ProfileWriteError";
        } catch (const ProfileWriteError& error) {
            EXPECT_EQ(std::string(error.what()), "Unable to write to " + path);
        }
    }
    // A failed write must not create the missing folder on its way.
    EXPECT_FALSE(std::filesystem::exists(folder.File("missing")));
}

// Files larger than the reader's buffer, so lines cross from one read to the next, a line can
// be longer than the buffer, and a write copies large stretches around changes that grow or
// shrink the text: the file must read and write exactly as the text rules say.
TEST(ProfileFileOnDisk, LargeFilesReadAndWriteAsTheTextRulesSay) {
    // Appends whole copies of the line until there are at least that many bytes, so the text may
    // run past the count by part of one line.
    const auto lines = [](const char* line, size_t bytes) {
        std::string text;
        while (text.size() < bytes)
            text += line;
        return text;
    };
    // The section whose keys are read and written in every case.
    const std::string ours = "[Default]\r\nLanguage=English\r\nGametype=2\r\n";
    struct Case {
        const char* name;
        std::string text;
    };
    // Each case puts the section, or its absence, and the grown or shrunk values where buffer
    // edges and long lines fall around them.
    const Case cases[] = {
        {"section line across two reads", lines("N=x\r\n", 262140) + ours},
        {"a line longer than a read before the section",
         "; " + std::string(700000, 'c') + "\r\n" + ours + "[Other]\r\nA=1\r\n"},
        {"a long value between the keys, the text grows",
         "[Default]\r\nLanguage=En\r\nNotes=" + std::string(700000, 'v') + "\r\nGametype=1\r\n" +
             lines("[S]\r\n", 300000)},
        {"the keys first, the text shrinks",
         "[Default]\r\nLanguage=Englishman\r\nGametype=0x0000000002\r\n" +
             lines("[Notes]\r\nN=y\r\n", 600000)},
        {"no section, no line end at the end", lines("[Other]\r\nA=1\r\n", 300000) + "B=2"},
        {"the keys missing from a long section", "[Default]\r\n" + lines("K=v\r\n", 300000) +
                                                     lines("; note\r\n", 300000) +
                                                     "[Other]\r\nLanguage=no\r\n"},
    };
    const ScratchFolder folder;
    // Both keys are written in one WriteSection call.
    const std::vector<profile::Setting> settings = {{"Language", "Russian"}, {"Gametype", "3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File("tarvelix.ini");
        { std::ofstream(path, std::ios::binary) << c.text; }
        ProfileFile settingsFile(path);
        // Both keys are read in one pass over the file into a ProfileSection.
        const ProfileSection read = settingsFile.ReadSection("Default", {"Language", "Gametype"});
        for (const char* key : {"Language", "Gametype"}) {
            // "missing" stands for any default. The check relies on FindValue leaving it as it was
            // when the key is absent, so ReadString must then return its default.
            std::string expected = "missing";
            profile::FindValue(c.text, "Default", key, expected);
            EXPECT_EQ(read.ReadString(key, "missing"), expected) << key;
        }
        settingsFile.WriteSection("Default", settings);
        // EXPECT_TRUE is used rather than EXPECT_EQ, so a failure does not print both texts, which
        // run to hundreds of kilobytes.
        EXPECT_TRUE(Contents(path) == profile::WithValues(c.text, "Default", settings));
    }
}

} // namespace
