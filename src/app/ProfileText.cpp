#include "app/ProfileText.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>

namespace profile {

namespace {

// The line that starts at begin, which must be inside the text; offsets count from `offset`.
Line LineAt(std::string_view text, size_t begin, uint64_t offset) {
    Line line;
    line.begin = offset + begin;
    const size_t newline = text.find('\n', begin);
    if (newline == std::string_view::npos) {
        line.textEnd = line.end = offset + text.size();
        return line;
    }
    line.end = offset + newline + 1;
    line.textEnd =
        offset + ((newline > begin && text[newline - 1] == '\r') ? newline - 1 : newline);
    return line;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Only ASCII letters match in either case, which is how the program's earlier versions
// matched names, so their files read the same; every other byte must be equal.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

// The name of a "[Section]" line, or nothing for any other line. The name runs to the first
// "]" (or to the end of the line when there is none); what follows the "]" is ignored.
std::optional<std::string_view> SectionName(std::string_view lineText) {
    const std::string_view text = Trimmed(lineText);
    if (text.empty() || text.front() != '[')
        return std::nullopt;
    const std::string_view inside = text.substr(1);
    return Trimmed(inside.substr(0, inside.find(']')));
}

// A value as read: trimmed, and one pair of matching quotes around it taken off.
std::string_view ValueText(std::string_view afterEquals) {
    std::string_view value = Trimmed(afterEquals);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

} // namespace

SectionScan::SectionScan(std::string_view section, const std::vector<std::string_view>& keys)
    : section_(section), keys_(keys.size()), keyNames_(keys.begin(), keys.end()) {
    startsLineThatMatters_[static_cast<unsigned char>('[')] = true;
    for (const std::string_view key : keys) {
        const char first = key.empty() ? '=' : key.front();
        startsLineThatMatters_[static_cast<unsigned char>(AsciiLower(first))] = true;
        startsLineThatMatters_[static_cast<unsigned char>(AsciiUpper(first))] = true;
    }
}

bool SectionScan::Take(std::string_view lines, uint64_t offset) {
    if (!lines.empty()) {
        seenEnd_ = offset + lines.size();
        seenEndsLine_ = lines.back() == '\n';
    }
    size_t pos = 0;
    while (pos < lines.size() && Wanting()) {
        if (state_ == State::Before) {
            pos = SkipToSectionLine(lines, pos);
        } else {
            const size_t next = NextLineThatMatters(lines, pos);
            NoteLastKeyLine(lines, pos, next, offset);
            pos = next;
        }
        if (pos == lines.size())
            break;
        const Line line = LineAt(lines, pos, offset);
        TakeLine(lines, pos, line);
        pos = static_cast<size_t>(line.end - offset);
    }
    return Wanting();
}

bool SectionScan::Wanting() const {
    return state_ != State::After &&
           !std::all_of(keys_.begin(), keys_.end(), [](const KeyPlace& key) { return key.found; });
}

// Where the next "[...]" line starts, from pos, which starts a line: the brackets are found
// with the library's fast search, and only the line of each one is looked at, once.
size_t SectionScan::SkipToSectionLine(std::string_view lines, size_t pos) const {
    while (pos < lines.size()) {
        const size_t bracket = lines.find('[', pos);
        if (bracket == std::string_view::npos)
            return lines.size();
        const void* newline = ::memrchr(lines.data() + pos, '\n', bracket - pos);
        const size_t lineBegin =
            newline ? static_cast<size_t>(static_cast<const char*>(newline) - lines.data()) + 1
                    : pos;
        if (std::all_of(lines.begin() + static_cast<ptrdiff_t>(lineBegin),
                        lines.begin() + static_cast<ptrdiff_t>(bracket), IsBlank))
            return lineBegin;
        const size_t lineEnd = lines.find('\n', bracket);
        pos = lineEnd == std::string_view::npos ? lines.size() : lineEnd + 1;
    }
    return lines.size();
}

// Inside the section: where the next line starts that may end the section or hold a key not
// found yet, judged by its first byte after blanks.
size_t SectionScan::NextLineThatMatters(std::string_view lines, size_t pos) const {
    while (pos < lines.size()) {
        size_t first = pos;
        while (first < lines.size() && IsBlank(lines[first]))
            ++first;
        if (first < lines.size() &&
            startsLineThatMatters_[static_cast<unsigned char>(lines[first])])
            return pos;
        const void* newline = std::memchr(lines.data() + first, '\n', lines.size() - first);
        pos = newline ? static_cast<size_t>(static_cast<const char*>(newline) - lines.data()) + 1
                      : lines.size();
    }
    return pos;
}

// The lines passed over inside the section matter only as key lines after which new keys
// would go, so only the last one of them is looked for. Any line with "=" is a key line there:
// none of them starts a section.
void SectionScan::NoteLastKeyLine(std::string_view lines, size_t from, size_t to, uint64_t offset) {
    const void* equals = ::memrchr(lines.data() + from, '=', to - from);
    if (!equals)
        return;
    const size_t at = static_cast<size_t>(static_cast<const char*>(equals) - lines.data());
    const void* newline = ::memrchr(lines.data() + from, '\n', at - from);
    insertAfter_ = LineAt(
        lines,
        newline ? static_cast<size_t>(static_cast<const char*>(newline) - lines.data()) + 1 : from,
        offset);
}

void SectionScan::TakeLine(std::string_view lines, size_t pos, const Line& line) {
    const std::string_view lineText = lines.substr(pos, line.textEnd - line.begin);
    if (const auto name = SectionName(lineText)) {
        if (state_ == State::Inside)
            state_ = State::After; // only the first section of that name counts
        else if (SameName(*name, section_)) {
            state_ = State::Inside;
            insertAfter_ = line;
        }
        return;
    }
    if (state_ != State::Inside)
        return;
    const size_t equals = lineText.find('=');
    if (equals == std::string_view::npos)
        return; // a comment or other text: not a key, and new keys do not go after it
    const std::string_view name = Trimmed(lineText.substr(0, equals));
    for (size_t i = 0; i < keys_.size(); ++i) {
        KeyPlace& key = keys_[i];
        if (key.found || !SameName(name, keyNames_[i]))
            continue;
        key.found = true;
        key.line = line;
        key.name = name;
        key.value = ValueText(lineText.substr(equals + 1));
        key.lineEnd = lines.substr(pos + lineText.size(), line.end - line.textEnd);
        break;
    }
    insertAfter_ = line;
}

std::vector<Splice> SplicesFor(const SectionScan& scan, const std::vector<Setting>& settings) {
    std::vector<Splice> splices;
    std::string added; // the keys that are not there yet, in the order given
    for (size_t i = 0; i < settings.size(); ++i) {
        const auto& [key, value] = settings[i];
        const KeyPlace& place = scan.Keys()[i];
        if (!place.found) {
            added.append(key).append("=").append(value).append("\r\n");
            continue;
        }
        // A rewritten key keeps the file's own spelling of its name and its line's own line
        // end; a last line without one gets CR LF, as every line the program writes does.
        Splice rewritten{place.line.begin, place.line.end, place.name};
        rewritten.text.append("=").append(value);
        rewritten.text.append(place.line.HasLineEnd() ? std::string_view(place.lineEnd) : "\r\n");
        splices.push_back(std::move(rewritten));
    }
    if (!added.empty() && !scan.SectionFound()) {
        Splice section{scan.SeenEnd(), scan.SeenEnd(), {}};
        if (scan.SeenEnd() > 0 && !scan.SeenEndsLine())
            section.text = "\r\n";
        section.text.append("[").append(scan.Section()).append("]\r\n").append(added);
        splices.push_back(std::move(section));
    } else if (!added.empty()) {
        // After the last key rather than at the end of the section, so the blank lines and
        // comments in front of the next section stay in front of it. A line without a line
        // end gets one first, unless it is a key just rewritten with one.
        const Line& after = scan.InsertAfter();
        const bool rewritten = std::any_of(splices.begin(), splices.end(),
                                           [&](const Splice& s) { return s.begin == after.begin; });
        if (!after.HasLineEnd() && !rewritten)
            added.insert(0, "\r\n");
        splices.push_back({after.end, after.end, std::move(added)});
    }
    std::stable_sort(splices.begin(), splices.end(),
                     [](const Splice& a, const Splice& b) { return a.begin < b.begin; });
    return splices;
}

bool FindValue(std::string_view fileText, std::string_view section, std::string_view key,
               std::string& value) {
    SectionScan scan(section, {key});
    scan.Take(fileText, 0);
    const KeyPlace& place = scan.Keys().front();
    if (!place.found)
        return false;
    value = place.value;
    return true;
}

std::vector<std::string_view> KeysOf(const std::vector<Setting>& settings) {
    std::vector<std::string_view> keys;
    keys.reserve(settings.size());
    for (const auto& setting : settings)
        keys.push_back(setting.first);
    return keys;
}

std::string Applied(std::string_view text, const std::vector<Splice>& splices, uint64_t offset) {
    std::string result;
    size_t added = 0;
    for (const Splice& splice : splices)
        added += splice.text.size();
    result.reserve(text.size() + added);
    uint64_t from = offset;
    for (const Splice& splice : splices) {
        result.append(text.substr(from - offset, splice.begin - from)).append(splice.text);
        from = splice.end;
    }
    return result.append(text.substr(from - offset));
}

std::string WithValues(std::string_view fileText, std::string_view section,
                       const std::vector<Setting>& settings) {
    SectionScan scan(section, KeysOf(settings));
    scan.Take(fileText, 0);
    return Applied(fileText, SplicesFor(scan, settings));
}

std::string WithValue(std::string_view fileText, std::string_view section, std::string_view key,
                      std::string_view value) {
    return WithValues(fileText, section, {{key, value}});
}

// Leading spaces, an optional "+" or "-", then decimal digits or hexadecimal after "0x",
// "0X" or "$". Hexadecimal is the 32-bit pattern, which is how the program's earlier versions
// read it, so the values in their files keep their meaning: "0xFFFFFFFF" is -1 and
// "0x80000000" the lowest value; a "-" in front negates that pattern, so "-$10" is -16.
bool ParseInteger(std::string_view text, int32_t& value) {
    while (text.starts_with(" "))
        text.remove_prefix(1);
    bool negative = false;
    if (text.starts_with("+") || text.starts_with("-")) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.starts_with("$")) {
        base = 16;
        text.remove_prefix(1);
    }
    // Unsigned, so from_chars takes digits only, no second sign.
    uint32_t pattern = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), pattern, base);
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    const uint32_t decimalLimit = negative ? 0x80000000u : 0x7FFFFFFFu;
    if (base == 10 && pattern > decimalLimit)
        return false;
    // Negated in 32 bits, so "-0x80000000" wraps to itself.
    value = static_cast<int32_t>(negative ? 0u - pattern : pattern);
    return true;
}

} // namespace profile
