#pragma once

#include "app/ProfileText.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What one read of the settings file found for some keys of one section.
class ProfileSection {
  public:
    // A missing file, section or key gives the default.
    std::string ReadString(std::string_view key, std::string_view defaultValue) const;
    // Signed 32-bit decimal, or hexadecimal after "0x" or "$", after leading spaces and an
    // optional sign; anything else gives the default.
    int32_t ReadInteger(std::string_view key, int32_t defaultValue) const;

  private:
    friend class ProfileFile;
    std::vector<std::pair<std::string, std::optional<std::string>>> values_;
};

// The settings file on disk, in the format of ProfileText.h, relative to the current
// directory at each access.
//
// A handler reads it once, for all its keys, and writes it once, for all of them. Both go
// through the file in one pass with a small buffer and stop as soon as the rest cannot
// matter, and a write moves only the bytes from the first changed one on, so a huge file
// costs little more than reading it. Nothing but a regular file (or a link to one) is read or
// written, and no open waits: a FIFO or a device reads as a missing file and cannot be
// written, as a folder cannot.
class ProfileFile {
  public:
    explicit ProfileFile(std::string path) : path_(std::move(path)) {}

    // Reading never fails.
    ProfileSection ReadSection(std::string_view section,
                               const std::vector<std::string_view>& keys) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const;

    // Sets every key in one write: writing them one by one would give the same text. Throws
    // ProfileWriteError when the file or its folder cannot be written, having changed
    // nothing when the disk (or the file-size limit) has no room for the new text.
    void WriteSection(std::string_view section, const std::vector<profile::Setting>& settings);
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
