/*
 * Wraps open, pread and pwrite so that a signal never cuts a call short, and partial reads or
 * writes go on until every byte is moved or a call fails.
 */
#include "resultfile/SystemCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int OpenRegularFile(const char* path, int flags, struct stat& status) {
    const int fd = Retried([&] { return ::open(path, flags | O_NONBLOCK | O_CLOEXEC, 0666); });
    if (fd < 0)
        return -1;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool ReadExactly(int fd, char* bytes, size_t count, uint64_t offset) {
    while (count > 0) {
        const ssize_t got =
            Retried([&] { return ::pread(fd, bytes, count, static_cast<off_t>(offset)); });
        // Zero means the file ended before count bytes, so the read fails rather than looping
        // forever.
        if (got <= 0)
            return false;
        bytes += got;
        count -= static_cast<size_t>(got);
        offset += static_cast<uint64_t>(got);
    }
    return true;
}

bool WriteExactly(int fd, const char* bytes, size_t count, uint64_t offset) {
    while (count > 0) {
        const ssize_t put =
            Retried([&] { return ::pwrite(fd, bytes, count, static_cast<off_t>(offset)); });
        // A write that moves zero bytes counts as a failure, so the loop cannot spin.
        if (put <= 0)
            return false;
        bytes += put;
        count -= static_cast<size_t>(put);
        offset += static_cast<uint64_t>(put);
    }
    return true;
}
