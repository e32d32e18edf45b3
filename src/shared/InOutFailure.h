#pragma once

#include <stdexcept>

// The failure of a step on the result file: a numeric code and the message the user sees.
//
// The codes are the ones users know from the program's earlier versions and have in their
// notes, so a failure reads the same whichever system it happens on: 2 "File not found",
// 3 "Invalid filename", 4 "Too many open files", 5 "File access denied", 101 "Disk full",
// and "I/O error %d" for anything else.
// The text-file layer's own codes: 102 handle not bound, 103 handle not open.
class InOutFailure : public std::runtime_error {
  public:
    explicit InOutFailure(int code);
    int Code() const { return code_; }

  private:
    int code_;
};

// What one failed step of a text file is doing, since the same system error means
// different things to the user: ENOENT is a missing folder when creating but a
// deleted file when appending.
enum class FileStep { Create, Append, Write, Close };

// Linux error numbers to the codes above:
//   ENOENT           create: 3, any other step: 2
//   ENOTDIR, ENAMETOOLONG, ELOOP           3
//   EMFILE, ENFILE                          4
//   EACCES, EPERM, EROFS, EISDIR, ETXTBSY   5
//   ENOSPC, EDQUOT, EFBIG                  101
//   EBUSY                                   32 (the sharing violation of other systems)
//   EIO                                   1117 (device I/O error; errno 5 would read as access
//   denied) anything else                          the error number itself, as "I/O error %d":
//                                          EPIPE 32, a pipe whose reader has gone;
//                                          ENXIO 6, a FIFO that nobody reads;
//                                          EAGAIN 11, a pipe that took nothing for a while
int InOutCode(int errnum, FileStep step);

// The message for a code, as the default error box shows it.
const char* InOutMessage(int code, char (&buffer)[32]);
