#include "app/ReplacementFile.h"

#include <array>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace {

// Six letters or digits, as mkstemp uses, but here with a mode of the caller's: mkstemp
// always creates 0600, and a new settings file should get the umask's bits like any other.
std::string RandomEnding() {
    static constexpr char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::array<unsigned char, 6> bytes{};
    if (::getrandom(bytes.data(), bytes.size(), GRND_NONBLOCK) !=
        static_cast<ssize_t>(bytes.size())) {
        // No randomness yet, early in a boot: the clock still gives a name unlikely to be
        // taken, and O_EXCL keeps it new.
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        std::memcpy(bytes.data(), &now, bytes.size());
    }
    std::string ending;
    for (const unsigned char byte : bytes)
        ending += Letters[byte % (sizeof Letters - 1)];
    return ending;
}

} // namespace

ReplacementFile::ReplacementFile(const std::string& target, mode_t mode) : target_(target) {
    // O_EXCL also refuses a name that is a symbolic link, so nobody can point it elsewhere.
    for (int attempt = 0; attempt < 100 && !file_.IsOpen(); ++attempt) {
        path_ = target + "." + RandomEnding();
        file_ = Descriptor(Retried(
            [&] { return ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode); }));
        if (!file_.IsOpen() && errno != EEXIST)
            break;
    }
    made_ = file_.IsOpen();
}

ReplacementFile::~ReplacementFile() {
    if (made_ && !replaced_) {
        const int error = errno; // the caller's reason for giving up is what counts
        file_.Reset();
        ::unlink(path_.c_str());
        errno = error;
    }
}

bool ReplacementFile::Flush() {
    if (Retried([&] { return ::fdatasync(file_.Get()); }) != 0)
        return false;
    if (const int error = file_.Close(); error != 0) {
        errno = error;
        return false;
    }
    return true;
}

bool ReplacementFile::Replace() {
    replaced_ = Retried([&] { return ::rename(path_.c_str(), target_.c_str()); }) == 0;
    return replaced_;
}
