#include "app/ProfileFile.h"

#include "resultfile/InOutFailure.h"
#include "resultfile/TextFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One line of the file: its text, then its line end ("\r\n", "\n", or nothing on a last line
// without one). A lone CR is part of the text, as it is no line end on its own.
struct Line {
    size_t begin = 0;
    size_t textEnd = 0;
    size_t end = 0;

    bool HasLineEnd() const { return textEnd != end; }
};

// The line that starts at begin; begin must be inside the text.
Line LineAt(std::string_view text, size_t begin) {
    Line line;
    line.begin = begin;
    const size_t newline = text.find('\n', begin);
    if (newline == std::string_view::npos) {
        line.textEnd = line.end = text.size();
        return line;
    }
    line.end = newline + 1;
    line.textEnd = (newline > begin && text[newline - 1] == '\r') ? newline - 1 : newline;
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

// Names are compared the way the Windows ANSI calls compare them for ASCII letters; other
// bytes must be equal.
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

// Where a key is, or where it would go, in the first section of that name.
struct Place {
    bool sectionFound = false;
    bool keyFound = false;
    Line keyLine;     // the first line of the key, when found
    Line insertAfter; // the section's last key line, or its "[Section]" line without keys
};

Place Locate(std::string_view text, std::string_view section, std::string_view key) {
    Place place;
    bool inSection = false;
    for (size_t begin = 0; begin < text.size();) {
        const Line line = LineAt(text, begin);
        begin = line.end;
        const std::string_view lineText = text.substr(line.begin, line.textEnd - line.begin);
        if (const auto name = SectionName(lineText)) {
            if (inSection)
                break; // only the first section of that name counts
            if (SameName(*name, section)) {
                place.sectionFound = inSection = true;
                place.insertAfter = line;
            }
            continue;
        }
        if (!inSection)
            continue;
        const size_t equals = lineText.find('=');
        if (equals == std::string_view::npos)
            continue; // a comment or other text: not a key, and new keys do not go after it
        if (SameName(Trimmed(lineText.substr(0, equals)), key)) {
            place.keyFound = true;
            place.keyLine = line;
            break;
        }
        place.insertAfter = line;
    }
    return place;
}

// Runs a system call again while a signal interrupts it.
template <typename Call> auto Retried(Call call) {
    auto result = call();
    while (result < 0 && errno == EINTR)
        result = call();
    return result;
}

// The whole file, or nothing when it cannot be read. missing tells a file that is not there
// from one that is there but cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path, bool& missing) {
    missing = false;
    const int fd = Retried([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); });
    if (fd < 0) {
        missing = errno == ENOENT;
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t count = Retried([&] { return ::read(fd, buffer, sizeof buffer); });
        if (count < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (count == 0)
            break;
        text.append(buffer, static_cast<size_t>(count));
    }
    ::close(fd); // the file was only read; a failed close loses nothing
    return text;
}

// Written in place, through the same checked text file as the result file, rather than
// through a new file renamed over it, so a read-only file stays read-only and refuses the
// write even in a writable folder. The room for the new text is secured before the first
// old byte is overwritten, and the file is cut to its new length only once the new text is
// in: a full disk leaves the old file whole.
void WriteWholeFile(const std::string& path, std::string_view text) {
    try {
        TextFile file;
        file.Bind(QFile::decodeName(QByteArray::fromStdString(path)));
        file.Overwrite();
        file.Reserve(text.size());
        file.Write(text.data(), text.size());
        file.Truncate(text.size());
        file.Close();
    } catch (const InOutFailure&) {
        throw ProfileWriteError(path);
    }
}

} // namespace

namespace profile {

bool FindValue(std::string_view fileText, std::string_view section, std::string_view key,
               std::string& value) {
    const Place place = Locate(fileText, section, key);
    if (!place.keyFound)
        return false;
    const Line& line = place.keyLine;
    const std::string_view lineText = fileText.substr(line.begin, line.textEnd - line.begin);
    std::string_view found = Trimmed(lineText.substr(lineText.find('=') + 1));
    if (found.size() >= 2 && (found.front() == '"' || found.front() == '\'') &&
        found.back() == found.front())
        found = found.substr(1, found.size() - 2);
    value.assign(found);
    return true;
}

std::string WithValue(std::string_view fileText, std::string_view section, std::string_view key,
                      std::string_view value) {
    const Place place = Locate(fileText, section, key);
    std::string text;
    text.reserve(fileText.size() + section.size() + key.size() + value.size() + 10);
    if (place.keyFound) {
        // A rewritten key keeps the file's own spelling of its name and its line's own line
        // end; a last line without one gets CR LF, as every line the program writes does.
        const Line& line = place.keyLine;
        const std::string_view lineText = fileText.substr(line.begin, line.textEnd - line.begin);
        text.append(fileText.substr(0, line.begin));
        text.append(Trimmed(lineText.substr(0, lineText.find('=')))).append("=").append(value);
        if (line.HasLineEnd())
            text.append(fileText.substr(line.textEnd));
        else
            text.append("\r\n");
        return text;
    }
    std::string keyLine;
    keyLine.reserve(key.size() + 1 + value.size());
    keyLine.append(key).append("=").append(value);
    if (place.sectionFound) {
        // After the last key rather than at the end of the section, so the blank lines and
        // comments in front of the next section stay in front of it.
        const Line& after = place.insertAfter;
        text.append(fileText.substr(0, after.end));
        if (!after.HasLineEnd())
            text.append("\r\n");
        text.append(keyLine).append("\r\n");
        text.append(fileText.substr(after.end));
        return text;
    }
    text.append(fileText);
    if (!text.empty() && text.back() != '\n')
        text.append("\r\n");
    text.append("[").append(section).append("]\r\n");
    text.append(keyLine).append("\r\n");
    return text;
}

// As the platform's text-to-integer conversion reads it: leading spaces, an optional "+" or
// "-", then decimal digits or hexadecimal after "0x", "0X" or "$". Hexadecimal is the 32-bit
// pattern, as Delphi's StrToInt reads it: "0xFFFFFFFF" is -1 and "0x80000000" the lowest
// value; a "-" in front negates that pattern, so "-$10" is -16.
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
    if (text.empty())
        return false;
    const uint64_t limit = base == 16 ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    uint64_t magnitude = 0;
    for (const char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        if (magnitude > limit) // checked at each digit, so it never overflows
            return false;
    }
    // Negated in 32 bits, so "-0x80000000" wraps to itself as the platform's does.
    const uint32_t pattern = static_cast<uint32_t>(magnitude);
    value = static_cast<int32_t>(negative ? 0u - pattern : pattern);
    return true;
}

} // namespace profile

std::string ProfileFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const {
    bool missing;
    const std::optional<std::string> text = ReadWholeFile(path_, missing);
    std::string value;
    if (text && profile::FindValue(*text, section, key, value))
        return value;
    return std::string(defaultValue);
}

int32_t ProfileFile::ReadInteger(std::string_view section, std::string_view key,
                                 int32_t defaultValue) const {
    // A missing key reads as empty, which does not convert either.
    int32_t value;
    if (profile::ParseInteger(ReadString(section, key, ""), value))
        return value;
    return defaultValue;
}

void ProfileFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
    bool missing;
    std::optional<std::string> text = ReadWholeFile(path_, missing);
    if (!text) {
        // A file that is there but cannot be read is not taken as empty: rewriting it would
        // throw away every other setting in it.
        if (!missing)
            throw ProfileWriteError(path_);
        text.emplace();
    }
    WriteWholeFile(path_, profile::WithValue(*text, section, key, value));
}

void ProfileFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}

bool ProfileFile::FolderIsGone() const {
    const size_t slash = path_.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path_.substr(0, slash + 1);
    struct stat status;
    if (::stat(folder.c_str(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR;
    return status.st_nlink == 0; // removed, but still somebody's current directory
}
