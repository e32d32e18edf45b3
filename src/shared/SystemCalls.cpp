#include "shared/SystemCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    if (this != &other) {
        Reset();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void Descriptor::Reset() {
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
}

int Descriptor::Close() {
    if (fd_ < 0)
        return 0;
    if (::close(std::exchange(fd_, -1)) == 0 || errno == EINTR)
        return 0;
    return errno;
}

Descriptor OpenRegularFile(const char* path, int flags, struct stat& status) {
    Descriptor file(Retried([&] { return ::open(path, flags | O_NONBLOCK | O_CLOEXEC, 0666); }));
    if (file.IsOpen() && (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)))
        file.Reset();
    return file;
}

bool ReadExactly(int fd, char* bytes, size_t count, uint64_t offset) {
    while (count > 0) {
        const ssize_t got =
            Retried([&] { return ::pread(fd, bytes, count, static_cast<off_t>(offset)); });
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
        if (put <= 0)
            return false;
        bytes += put;
        count -= static_cast<size_t>(put);
        offset += static_cast<uint64_t>(put);
    }
    return true;
}
