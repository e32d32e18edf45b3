#pragma once

#include "shared/InOutFailure.h"
#include "shared/SystemCalls.h"

#include <QString>
#include <cstddef>
#include <string>

// A sequential text file that is opened and closed around each piece of writing, so it is
// never held between two operations and another program may read it in between.
// Every open, write and close is checked: a failed step closes what it left open and
// throws InOutFailure. Only system calls are made here; nothing is buffered or allocated
// after Bind.
//
// No step waits for another program for ever. Opening never blocks: a FIFO that nobody reads
// fails at once. The descriptor stays non-blocking, which changes nothing for a regular file;
// for a pipe whose reader falls behind, a write waits a few seconds for room and then fails,
// and a write to a pipe whose reader has gone fails with a broken pipe.
class TextFile {
  public:
    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Remembers the path; touches no disk.
    void Bind(const QString& path);
    // Creates the file or cuts it to zero length, open for writing.
    void Rewrite();
    // Opens the existing file for writing after its last byte; fails when it does not exist.
    void Append();
    // Writes all the bytes or leaves the file as it was: when they cannot all go in (a full
    // disk, the file-size limit), the part that did is cut off again before the failure is
    // thrown, so the file only ever holds whole pieces, the header and whole lines.
    void Write(const char* bytes, size_t count);
    void Close();

    bool IsOpen() const { return file_.IsOpen(); }

  private:
    void Open(int flags);
    bool WaitForRoom() const;
    void CutBack(size_t written) const;
    // Closes the file a step left open and throws that step's failure.
    [[noreturn]] void Fail(int errnum, FileStep step);

    std::string path_; // in the file system's encoding, ready for open()
    bool bound_ = false;
    Descriptor file_;
};
