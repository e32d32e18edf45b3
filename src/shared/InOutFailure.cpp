/*
 * Maps a system error number to the user's code by the failing step, words that code as a message,
 * and builds an InOutFailure carrying both.
 */
#include "shared/InOutFailure.h"

#include <cerrno>
#include <cstdio>
#include <string>

namespace {
// InOutMessage may return a pointer into this local buffer, so the text becomes a string before
// the buffer is gone.
std::string MessageFor(int code) {
    char buffer[32];
    return InOutMessage(code, buffer);
}
} // namespace

InOutFailure::InOutFailure(int code) : std::runtime_error(MessageFor(code)), code_(code) {}

int InOutCode(int errnum, FileStep step) {
    switch (errnum) {
    case ENOENT:
        // When creating, ENOENT means a missing folder on the path (3); on any other step, a
        // vanished file (2).
        return step == FileStep::Create ? 3 : 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return 5;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return 101;
    case EBUSY:
        return 32;
    case EIO:
        return 1117;
    default:
        return errnum;
    }
}

const char* InOutMessage(int code, char (&buffer)[32]) {
    switch (code) {
    case 2:
        return "File not found";
    case 3:
        return "Invalid filename";
    case 4:
        return "Too many open files";
    case 5:
        return "File access denied";
    case 100:
        return "Read beyond end of file";
    case 101:
        return "Disk full";
    case 106:
        return "Invalid numeric input";
    default:
        // Codes without their own text, such as 32 from EPIPE, read "I/O error 32".
        std::snprintf(buffer, sizeof buffer, "I/O error %d", code);
        return buffer;
    }
}
