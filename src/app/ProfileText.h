#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The text rules of the settings file, apart from the disk, so they can be tested and fuzzed
// alone. The file is in the ini format that the program's earlier versions read and wrote:
// "[Section]" lines, each followed by "Key=Value" lines. Section and key names match without
// regard to the case of ASCII letters; names and values are trimmed of surrounding blanks and
// one matching pair of surrounding double or single quotes is taken off a value; nothing
// after a ";" is stripped from a value.
//
// Writing a key replaces its value in place, keeping the file's spelling of the key's name,
// or adds the key after the last key of its section, or adds the section at the end of the
// text; every other byte stays as it was, line ends included. New lines, and a rewritten
// last line that had none, end in CR LF. Values are bytes, never re-encoded.
namespace profile {

// A key and the value to write for it.
using Setting = std::pair<std::string_view, std::string_view>;

// One line of a text, by offsets into the whole text: its text, then its line end ("\r\n",
// "\n", or nothing on a last line without one). A lone CR is part of the text.
struct Line {
    uint64_t begin = 0;
    uint64_t textEnd = 0;
    uint64_t end = 0;

    bool HasLineEnd() const { return textEnd != end; }
};

// What a pass over a text finds for one key of the section.
struct KeyPlace {
    bool found = false; // the first line of the key in the first section of that name
    Line line;
    std::string name;    // the text's own spelling of the key's name
    std::string value;   // as read: trimmed, a pair of quotes taken off
    std::string lineEnd; // the line's own line end
};

// One pass over a text in search of some keys of one section. The text comes in pieces of
// whole lines, in order, so a file can be read through a small buffer; the pass says when
// nothing later in the text can change what it found, so the rest need not be read.
// Outside the section only "[...]" lines matter, and those are found without looking at
// every line; inside it, a line is looked at closely only when its first byte could start a
// "[...]" line or a key still wanted.
class SectionScan {
  public:
    // The keys must differ from each other, letter case aside.
    SectionScan(std::string_view section, const std::vector<std::string_view>& keys);

    // The next piece: whole lines (the last one may lack its line end only at the end of the
    // text) that start at `offset` in the text. False once the rest of the text can change
    // nothing: every key was found, or the section has ended.
    bool Take(std::string_view lines, uint64_t offset);

    const std::string& Section() const { return section_; }
    bool SectionFound() const { return state_ != State::Before; }
    // In the order of the keys given.
    const std::vector<KeyPlace>& Keys() const { return keys_; }
    // Where new keys go: the section's last key line, or its "[Section]" line.
    const Line& InsertAfter() const { return insertAfter_; }
    // The end of the text seen so far, and whether it ends a line.
    uint64_t SeenEnd() const { return seenEnd_; }
    bool SeenEndsLine() const { return seenEndsLine_; }

  private:
    enum class State { Before, Inside, After };

    bool Wanting() const;
    size_t SkipToSectionLine(std::string_view lines, size_t pos) const;
    size_t NextLineThatMatters(std::string_view lines, size_t pos) const;
    void NoteLastKeyLine(std::string_view lines, size_t from, size_t to, uint64_t offset);
    void TakeLine(std::string_view lines, size_t pos, const Line& line);

    std::string section_;
    std::vector<KeyPlace> keys_;
    std::vector<std::string> keyNames_;
    std::array<bool, 256> startsLineThatMatters_{}; // by the first byte after blanks
    State state_ = State::Before;
    Line insertAfter_;
    uint64_t seenEnd_ = 0;
    bool seenEndsLine_ = false;
};

// A change of a text: the bytes from begin to end replaced by `text`.
struct Splice {
    uint64_t begin = 0;
    uint64_t end = 0;
    std::string text;
};

// The keys of the settings, in their order.
std::vector<std::string_view> KeysOf(const std::vector<Setting>& settings);

// The changes that write `settings` into the section, given the pass over the whole text
// that looked for the same keys in the same order. Sorted, and none overlaps another.
// The result is the text that writing the keys one after another would give.
std::vector<Splice> SplicesFor(const SectionScan& scan, const std::vector<Setting>& settings);

// The text with the splices made. The text is the part of a whole text from `offset` on, and
// every splice falls inside it.
std::string Applied(std::string_view text, const std::vector<Splice>& splices, uint64_t offset = 0);

// The value of the key, if the section and the key are present.
bool FindValue(std::string_view fileText, std::string_view section, std::string_view key,
               std::string& value);
// The file text with the keys set to their values.
std::string WithValues(std::string_view fileText, std::string_view section,
                       const std::vector<Setting>& settings);
// The file text with the key set to value.
std::string WithValue(std::string_view fileText, std::string_view section, std::string_view key,
                      std::string_view value);
// Integer conversion of a read value; false when it does not convert.
bool ParseInteger(std::string_view text, int32_t& value);

} // namespace profile
