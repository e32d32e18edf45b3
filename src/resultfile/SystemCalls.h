#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>

struct stat;

// The few system calls that the result file, its reader and the settings file make the same
// way.

// Runs a system call again while a signal interrupts it.
template <typename Call> auto Retried(Call call) {
    auto result = call();
    while (result < 0 && errno == EINTR)
        result = call();
    return result;
}

// Opens a regular file (or a link to one) without ever waiting: a FIFO would wait for a
// reader or a writer for ever. Anything else at the path (a FIFO, a device that never ends, a
// folder) is closed again. Returns the descriptor, with `status` filled in, or -1.
int OpenRegularFile(const char* path, int flags, struct stat& status);

// Exactly `count` bytes at `offset`; false when they cannot all be read or written.
bool ReadExactly(int fd, char* bytes, size_t count, uint64_t offset);
bool WriteExactly(int fd, const char* bytes, size_t count, uint64_t offset);
