#include "resultfile/TextFile.h"

#include "resultfile/InOutFailure.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int NotBound = 102;
constexpr int NotOpen = 103;
} // namespace

TextFile::~TextFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

void TextFile::Bind(const QString& path) {
    path_ = QFile::encodeName(path).toStdString();
    bound_ = true;
}

void TextFile::Rewrite() { Open(O_WRONLY | O_CREAT | O_TRUNC); }

void TextFile::Append() { Open(O_WRONLY | O_APPEND); }

void TextFile::Overwrite() { Open(O_WRONLY | O_CREAT); }

void TextFile::Reserve(size_t bytes) {
    if (fd_ < 0)
        throw InOutFailure(NotOpen);
    if (bytes == 0)
        return;
    // Only a lack of room is a failure: where a file system cannot reserve at all, the
    // write that follows is no worse off than without the reservation.
    const int error = ::posix_fallocate(fd_, 0, static_cast<off_t>(bytes));
    if (error == ENOSPC || error == EDQUOT || error == EFBIG)
        Fail(error, FileStep::Write);
}

void TextFile::Truncate(size_t bytes) {
    if (fd_ < 0)
        throw InOutFailure(NotOpen);
    int result;
    do
        result = ::ftruncate(fd_, static_cast<off_t>(bytes));
    while (result != 0 && errno == EINTR);
    if (result != 0)
        Fail(errno, FileStep::Write);
}

void TextFile::Fail(int errnum, FileStep step) {
    const int code = InOutCode(errnum, step);
    ::close(fd_);
    fd_ = -1;
    throw InOutFailure(code);
}

void TextFile::Open(int flags) {
    if (!bound_)
        throw InOutFailure(NotBound);
    if (fd_ >= 0) { // reopening an open handle starts over, as the old text files did
        ::close(fd_);
        fd_ = -1;
    }
    const FileStep step = (flags & O_CREAT) ? FileStep::Create : FileStep::Append;
    int fd;
    do
        fd = ::open(path_.c_str(), flags | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw InOutFailure(InOutCode(errno, step));
    fd_ = fd;
}

void TextFile::Write(const char* bytes, size_t count) {
    if (fd_ < 0)
        throw InOutFailure(NotOpen);
    while (count > 0) {
        const ssize_t written = ::write(fd_, bytes, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            Fail(written < 0 ? errno : ENOSPC, FileStep::Write);
        bytes += written;
        count -= static_cast<size_t>(written);
    }
}

void TextFile::Close() {
    if (fd_ < 0)
        throw InOutFailure(NotOpen);
    const int fd = fd_;
    fd_ = -1;
    // close() is not retried on EINTR: on Linux the descriptor is gone either way.
    if (::close(fd) != 0 && errno != EINTR)
        throw InOutFailure(InOutCode(errno, FileStep::Close));
}
