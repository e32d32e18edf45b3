#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <utility>

struct stat;

// The few system calls that the result file, its reader and the settings file make the same
// way.

// An open file descriptor, closed when it goes; -1 when there is none.
class Descriptor {
  public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Reset(); }

    bool IsOpen() const { return fd_ >= 0; }
    int Get() const { return fd_; }
    // Lets go of the descriptor, if any, without asking how the close went.
    void Reset();
    // Lets go of the descriptor and says how the close went: 0, or the error number when
    // closing reports that written bytes were lost. Not retried on EINTR: on Linux the
    // descriptor is gone either way, and nothing was lost.
    int Close();

  private:
    int fd_ = -1;
};

// Runs a system call again while a signal interrupts it.
template <typename Call> auto Retried(Call call) {
    auto result = call();
    while (result < 0 && errno == EINTR)
        result = call();
    return result;
}

// Opens a regular file (or a link to one) without ever waiting: a FIFO would wait for a
// reader or a writer for ever. Anything else at the path (a FIFO, a device that never ends, a
// folder) is closed again. Returns the descriptor, with `status` filled in, or none.
Descriptor OpenRegularFile(const char* path, int flags, struct stat& status);

// Exactly `count` bytes at `offset`; false when they cannot all be read or written.
bool ReadExactly(int fd, char* bytes, size_t count, uint64_t offset);
bool WriteExactly(int fd, const char* bytes, size_t count, uint64_t offset);
