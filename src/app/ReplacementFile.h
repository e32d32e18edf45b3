#pragma once

#include "shared/SystemCalls.h"

#include <string>
#include <sys/types.h>

// The new content of a file, written into a file of its own beside it and then renamed over
// it in one step, so that a reader, a failure or a crash finds the old file or the new one and
// never a mix. It is made in the same folder, where a rename can replace the old file; it is
// removed again unless it took the old file's place.
class ReplacementFile {
  public:
    // A new empty file named after `target` with a random ending, created with `mode` less the
    // umask. Not open when it cannot be made; errno then says why.
    ReplacementFile(const std::string& target, mode_t mode);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    bool IsOpen() const { return file_.IsOpen(); }
    int Get() const { return file_.Get(); }

    // Flushes the file to the disk and closes it, checking both. False, with errno set, when
    // either fails.
    bool Flush();
    // Renames the flushed file over the target. False, with errno set, when it cannot.
    bool Replace();

  private:
    std::string target_;
    std::string path_;
    Descriptor file_;
    bool made_ = false; // so only a file of our own is ever removed
    bool replaced_ = false;
};
