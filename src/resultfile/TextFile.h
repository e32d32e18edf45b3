#pragma once

#include "resultfile/InOutFailure.h"

#include <QString>
#include <cstddef>
#include <string>

// A sequential text file that is opened and closed around each piece of writing, so it is
// never held between two operations and another program may read it in between.
// Every open, write and close is checked: a failed step closes what it left open and
// throws InOutFailure. Only system calls are made here; nothing is buffered or allocated
// after Bind.
class TextFile {
public:
    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();

    // Remembers the path; touches no disk.
    void Bind(const QString& path);
    // Creates the file or cuts it to zero length, open for writing.
    void Rewrite();
    // Opens the existing file for writing after its last byte; fails when it does not exist.
    void Append();
    // Creates the file or opens it for writing from its first byte, keeping its content
    // until it is overwritten or cut.
    void Overwrite();
    // Secures room for the first `bytes` bytes, so writing them cannot run out of disk.
    void Reserve(size_t bytes);
    void Write(const char* bytes, size_t count);
    // Cuts the file to `bytes` bytes.
    void Truncate(size_t bytes);
    void Close();

    bool IsOpen() const { return fd_ >= 0; }

private:
    void Open(int flags);
    // Closes the file a step left open and throws that step's failure.
    [[noreturn]] void Fail(int errnum, FileStep step);

    std::string path_; // in the file system's encoding, ready for open()
    bool bound_ = false;
    int fd_ = -1;
};
