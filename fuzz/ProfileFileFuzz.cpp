// Feeds any bytes to the settings file text rules. The first byte is the length of the value
// to write, the bytes after it are the value, and the rest is the file text.
#include "app/ProfileFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Require(bool holds) {
    if (!holds)
        __builtin_trap();
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// A value reads back as written unless a line end splits it, blanks around it are trimmed or a
// pair of quotes around it is taken off.
bool RoundTrips(std::string_view value) {
    if (value.find_first_of("\r\n") != std::string_view::npos)
        return false;
    if (!value.empty() && (IsBlank(value.front()) || IsBlank(value.back())))
        return false;
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return false;
    return true;
}

struct Lookup {
    bool found;
    std::string value;
};

Lookup Find(std::string_view text, std::string_view section, std::string_view key) {
    Lookup lookup;
    lookup.found = profile::FindValue(text, section, key, lookup.value);
    return lookup;
}

bool operator==(const Lookup& a, const Lookup& b) {
    return a.found == b.found && (!a.found || a.value == b.value);
}

std::vector<std::string_view> KeysOf(const std::vector<profile::Setting>& settings) {
    std::vector<std::string_view> keys;
    for (const auto& setting : settings)
        keys.push_back(setting.first);
    return keys;
}

std::vector<std::string> Described(const std::vector<profile::Splice>& splices) {
    std::vector<std::string> described;
    for (const profile::Splice& splice : splices)
        described.push_back(std::to_string(splice.begin) + "-" + std::to_string(splice.end) + ":" +
                            splice.text);
    return described;
}

std::vector<std::string> SplicesWhole(std::string_view text,
                                      const std::vector<profile::Setting>& settings) {
    profile::SectionScan scan("Default", KeysOf(settings));
    scan.Take(text, 0);
    return Described(profile::SplicesFor(scan, settings));
}

std::vector<std::string> SplicesLineByLine(std::string_view text,
                                           const std::vector<profile::Setting>& settings) {
    profile::SectionScan scan("Default", KeysOf(settings));
    for (size_t begin = 0; begin < text.size();) {
        const size_t newline = text.find('\n', begin);
        const size_t end = newline == std::string_view::npos ? text.size() : newline + 1;
        if (!scan.Take(text.substr(begin, end - begin), begin))
            break;
        begin = end;
    }
    return Described(profile::SplicesFor(scan, settings));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t valueSize = std::min<size_t>(data[0], size - 1);
    const std::string_view value = input.substr(1, valueSize);
    const std::string_view text = input.substr(1 + valueSize);

    // Whatever converts is written back in decimal by WriteInteger and must read back the same.
    int32_t number = 0;
    if (profile::ParseInteger(value, number)) {
        int32_t again = 0;
        Require(profile::ParseInteger(std::to_string(number), again) && again == number);
    }
    const Lookup language = Find(text, "Default", "Language");
    if (language.found)
        profile::ParseInteger(language.value, number);

    const std::string written = profile::WithValue(text, "Default", "Language", value);
    const Lookup readBack = Find(written, "Default", "Language");
    if (!RoundTrips(value))
        return 0;

    Require(readBack.found && readBack.value == value);
    // Both keys in one write give what writing them one after the other gives.
    const std::vector<profile::Setting> both = {{"Language", value}, {"Gametype", "7"}};
    Require(profile::WithValues(text, "Default", both) ==
            profile::WithValue(written, "Default", "Gametype", "7"));
    // A pass fed one line at a time, as a file comes through a buffer, finds the same.
    Require(SplicesLineByLine(text, both) == SplicesWhole(text, both));
    // Made on the text from the first change on, as a write in place makes them, the changes
    // give the same text.
    profile::SectionScan scan("Default", KeysOf(both));
    scan.Take(text, 0);
    const std::vector<profile::Splice> splices = profile::SplicesFor(scan, both);
    const uint64_t first = splices.empty() ? 0 : splices.front().begin;
    Require(std::string(text.substr(0, first)) +
                profile::Applied(text.substr(first), splices, first) ==
            profile::Applied(text, splices));
    // Writing the same key line again changes nothing.
    Require(profile::WithValue(written, "Default", "Language", value) == written);
    // Other keys of the section and the same key in other sections read as before.
    Require(Find(written, "Default", "Gametype") == Find(text, "Default", "Gametype"));
    Require(Find(written, "Other", "Language") == Find(text, "Other", "Language"));

    // Every other byte stays: between the common start and the common end, the old text holds
    // at most the text of one line, and the new one at most a new section and its key line.
    const size_t start = static_cast<size_t>(
        std::mismatch(text.begin(), text.end(), written.begin(), written.end()).first -
        text.begin());
    const auto before = static_cast<ptrdiff_t>(start);
    const size_t end = static_cast<size_t>(std::mismatch(text.rbegin(), text.rend() - before,
                                                         written.rbegin(), written.rend() - before)
                                               .first -
                                           text.rbegin());
    const std::string_view removed = text.substr(start, text.size() - start - end);
    Require(removed.find('\n') == std::string_view::npos);
    const size_t mostAdded =
        std::string_view("\r\n[Default]\r\nLanguage=\r\n").size() + value.size();
    Require(written.size() - start - end <= mostAdded);
    return 0;
}
