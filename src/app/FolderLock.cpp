#include "app/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

FolderLock::FolderLock(const std::string& folder, std::chrono::milliseconds wait)
    : folder_(Retried([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); })) {
    if (!folder_.IsOpen())
        return;
    // Asked for again and again rather than waited for in flock, so a holder that never lets
    // go cannot keep the window from closing.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(folder_.Get(), LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) ||
            std::chrono::steady_clock::now() >= deadline)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int FolderLock::Sync() const {
    if (!folder_.IsOpen() || Retried([&] { return ::fsync(folder_.Get()); }) == 0)
        return 0;
    return errno == EINVAL ? 0 : errno;
}
