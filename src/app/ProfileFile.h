#pragma once

#include "app/ProfileText.h"

#include <chrono>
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

    // The file is there but could not be read: every key gave its default, and those defaults
    // must not be written back over the values the file holds. A missing file, or anything
    // but a regular file under the name, is no failure: it has no values to lose.
    bool ReadFailed() const { return readFailed_; }

  private:
    friend class ProfileFile;
    std::vector<std::pair<std::string, std::optional<std::string>>> values_;
    bool readFailed_ = false;
};

// The settings file on disk, in the format of ProfileText.h, relative to the current
// directory at each access.
//
// A handler reads it once, for all its keys, and writes it once, for all of them. A read goes
// through the file in one pass with a small buffer and stops as soon as the rest cannot
// matter. A write puts a whole new file in place of the old one in one rename, so no failure
// and no crash can leave it torn, under a lock that another copy of the program honours
// (FolderLock.h), so two closes never interleave. Nothing but a regular file (or a link to
// one) is read or written, and no open waits: a FIFO or a device reads as a missing file and
// cannot be written, as a folder cannot.
class ProfileFile {
  public:
    // `lockWait`: how long a write waits for another copy's lock before it takes it for stale.
    explicit ProfileFile(std::string path,
                         std::chrono::milliseconds lockWait = std::chrono::seconds(5))
        : path_(std::move(path)), lockWait_(lockWait) {}

    // Reading never fails.
    ProfileSection ReadSection(std::string_view section,
                               const std::vector<std::string_view>& keys) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const;

    // Sets every key in one write: writing them one by one would give the same text. Under the
    // lock, the file is read again, and the new text goes into a new file beside it (in the
    // folder of the link's target, where the name is a symbolic link), which is flushed to the
    // disk, given the old file's permission bits and owner, and renamed over the old one; the
    // folder is then synced. Where the folder cannot take a new file, or the new file could
    // not keep the old one's owner, the old file is written in place instead. A text that
    // would not change writes nothing.
    //
    // Throws ProfileWriteError when the file or its folder cannot be written, having left the
    // old file as it was, unless the failure came after the new file took its place.
    void WriteSection(std::string_view section, const std::vector<profile::Setting>& settings);
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);

    const std::string& Path() const { return path_; }

    // True when the folder that holds the file has been deleted, even while it is still
    // the current directory: then no write can ever succeed again.
    bool FolderIsGone() const;

  private:
    std::string path_;
    std::chrono::milliseconds lockWait_;
};

// "Unable to write to %s", with the file's name.
class ProfileWriteError : public std::runtime_error {
  public:
    explicit ProfileWriteError(const std::string& path)
        : std::runtime_error("Unable to write to " + path) {}
};
