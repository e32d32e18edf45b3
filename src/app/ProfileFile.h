#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// A settings file read and written the way Windows profile files are: "[Section]" lines,
// each followed by "Key=Value" lines. Section and key names match without regard to case;
// names and values are trimmed of surrounding blanks and one matching pair of surrounding
// double or single quotes is taken off a value; nothing after a ";" is stripped from a value.
//
// Writing a key replaces its value in place, keeping the file's spelling of the key's name,
// or adds the key after the last key of its section, or adds the section at the end of the
// file; every other byte of the file stays as it was, line ends included. New lines, and a
// rewritten last line that had none, end in CR LF. Values are bytes, never re-encoded.
//
// The file is read or written at each call, relative to the current directory at that moment.
class ProfileFile {
public:
    explicit ProfileFile(std::string path) : path_(std::move(path)) {}

    // A missing file, section or key gives the default; reading never fails.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // Signed 32-bit decimal, or hexadecimal after "0x" or "$", after leading spaces and an
    // optional sign; anything else gives the default.
    int32_t ReadInteger(std::string_view section, std::string_view key,
                        int32_t defaultValue) const;

    // Throws ProfileWriteError when the file or its folder cannot be written.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);

    const std::string& Path() const { return path_; }

    // True when the folder that holds the file has been deleted, even while it is still
    // the current directory: then no write can ever succeed again.
    bool FolderIsGone() const;

private:
    std::string path_;
};

// "Unable to write to %s", with the file's name.
class ProfileWriteError : public std::runtime_error {
public:
    explicit ProfileWriteError(const std::string& path)
        : std::runtime_error("Unable to write to " + path) {}
};

// The text-level rules, apart from the disk, so they can be tested and fuzzed alone.
namespace profile {
// The value of the key, if the section and the key are present.
bool FindValue(std::string_view fileText, std::string_view section, std::string_view key,
               std::string& value);
// The file text with the key set to value.
std::string WithValue(std::string_view fileText, std::string_view section, std::string_view key,
                      std::string_view value);
// Integer conversion of a read value; false when it does not convert.
bool ParseInteger(std::string_view text, int32_t& value);
} // namespace profile
