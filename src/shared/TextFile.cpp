#include "shared/TextFile.h"

#include "shared/InOutFailure.h"
#include "shared/SystemCalls.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {
constexpr int NotBound = 102;
constexpr int NotOpen = 103;

// How long a write waits for a pipe's reader to make room. Long enough for a busy reader to
// catch up; short enough that a reader which holds the pipe and takes nothing does not look
// like a hung window for long.
constexpr int ReaderPatienceMs = 3000;
} // namespace

void TextFile::Bind(const QString& path) {
    path_ = QFile::encodeName(path).toStdString();
    bound_ = true;
}

void TextFile::Rewrite() {
    Open(O_WRONLY | O_CREAT | O_TRUNC);
}

void TextFile::Append() {
    Open(O_WRONLY | O_APPEND);
}

void TextFile::Fail(int errnum, FileStep step) {
    const int code = InOutCode(errnum, step);
    file_.Reset();
    throw InOutFailure(code);
}

void TextFile::Open(int flags) {
    if (!bound_)
        throw InOutFailure(NotBound);
    file_.Reset(); // a handle opened again lets go of its old descriptor first
    const FileStep step = (flags & O_CREAT) ? FileStep::Create : FileStep::Append;
    file_ = Descriptor(
        Retried([&] { return ::open(path_.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666); }));
    if (!file_.IsOpen())
        throw InOutFailure(InOutCode(errno, step));
}

// True when the pipe has room again, or its reader has gone, which the next write tells.
bool TextFile::WaitForRoom() const {
    pollfd wanted = {file_.Get(), POLLOUT, 0};
    return Retried([&] { return ::poll(&wanted, 1, ReaderPatienceMs); }) > 0;
}

// The descriptor is still open and its offset is just past the bytes written, so the file's
// length before this piece is known without asking for it on every line.
void TextFile::CutBack(size_t written) const {
    if (written == 0)
        return;
    const off_t end = ::lseek(file_.Get(), 0, SEEK_CUR);
    if (end < static_cast<off_t>(written))
        return; // a pipe keeps what it took; nothing can be cut there
    if (::ftruncate(file_.Get(), end - static_cast<off_t>(written)) != 0)
        return; // the failure that brought us here is the one to report
}

void TextFile::Write(const char* bytes, size_t count) {
    if (!file_.IsOpen())
        throw InOutFailure(NotOpen);
    size_t done = 0;
    while (done < count) {
        const ssize_t written = ::write(file_.Get(), bytes + done, count - done);
        if (written > 0) {
            done += static_cast<size_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        const int error = written < 0 ? errno : ENOSPC;
        if (error == EAGAIN && WaitForRoom())
            continue;
        CutBack(done);
        Fail(error, FileStep::Write);
    }
}

void TextFile::Close() {
    if (!file_.IsOpen())
        throw InOutFailure(NotOpen);
    if (const int error = file_.Close())
        throw InOutFailure(InOutCode(error, FileStep::Close));
}
