// Fault injection for a test program that links this file: every call that changes a file in
// one folder is counted, and the one the environment names fails with EIO, or kills the
// process just before it is made, or is made just after another program that takes no lock has
// added a line to tarvelix.ini there.
//
//   TARVELIX_FAULT_FOLDER  the folder, as an absolute path without a trailing slash
//   TARVELIX_FAULT_AT      which call to hit, counting from 1 (none when unset)
//   TARVELIX_FAULT_MODE    "fail", "kill" or "edit"
//   TARVELIX_FAULT_LOG     a file that gets a line for every call counted: its number, the
//                          call and the name of the file it changes
//
// The calls are the C library's own, defined here so that the program's calls reach these
// first; each hands on to the library's through dlsym(RTLD_NEXT). These are the wrappers an
// LD_PRELOAD shim would hold, linked in rather than preloaded, so that no loader order has
// to be kept (AddressSanitizer insists on coming first) and nothing in the environment can
// leave them out. A call is counted when it may change a file: an open that creates or
// empties one, a write, a copy, a reservation, a cut, a sync, a change of bits or owner, a
// rename or removal, and the close of a file open for writing (where a write that was held
// back can still fail).

// The library's inline checking versions of open() and readlink() would stand in the way of
// defining open() here.
#undef _FORTIFY_SOURCE

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

template <typename Function> Function* Real(const char* name) {
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

// The line that "edit" adds at the end of the settings file.
constexpr char EditedLine[] = "; edited meanwhile\r\n";

struct Faults {
    std::string folder;
    long at = 0;
    std::string mode;
    int log = -1;
    long calls = 0;
};

Faults& State() {
    static Faults faults = [] {
        Faults f;
        if (const char* folder = std::getenv("TARVELIX_FAULT_FOLDER"))
            f.folder = folder;
        if (const char* at = std::getenv("TARVELIX_FAULT_AT"))
            f.at = std::atol(at);
        if (const char* mode = std::getenv("TARVELIX_FAULT_MODE"))
            f.mode = mode;
        if (const char* log = std::getenv("TARVELIX_FAULT_LOG"))
            f.log = Real<int(const char*, int, ...)>("open")(
                log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        return f;
    }();
    return faults;
}

bool Inside(const std::string& path) {
    const std::string& folder = State().folder;
    return path == folder || path.starts_with(folder + "/");
}

std::string NameOf(int fd) {
    char name[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), name, sizeof name);
    return length > 0 ? std::string(name, static_cast<size_t>(length)) : std::string();
}

// The absolute name of a path given to a call, relative to dirfd or the current folder.
std::string Absolute(int dirfd, const char* path) {
    if (path[0] == '/')
        return path;
    std::string base;
    if (dirfd == AT_FDCWD) {
        char cwd[4096];
        base = ::getcwd(cwd, sizeof cwd) ? cwd : "";
    } else {
        base = NameOf(dirfd);
    }
    std::string relative = path;
    while (relative.starts_with("./"))
        relative.erase(0, 2);
    return base + "/" + relative;
}

// Counts a call that changes `file`; true when this is the one to fail, with errno set. The
// one to kill never returns.
bool Hit(const char* call, const std::string& file) {
    Faults& faults = State();
    if (faults.folder.empty() || !Inside(file))
        return false;
    const long number = ++faults.calls;
    if (faults.log >= 0) {
        const std::string line =
            std::to_string(number) + " " + call + " " + file.substr(file.rfind('/') + 1) + "\n";
        Real<ssize_t(int, const void*, size_t)>("write")(faults.log, line.data(), line.size());
    }
    if (number != faults.at)
        return false;
    if (faults.mode == "kill")
        ::raise(SIGKILL);
    if (faults.mode == "edit") {
        const std::string settings = faults.folder + "/tarvelix.ini";
        const int fd = Real<int(const char*, int, ...)>("open")(settings.c_str(),
                                                                O_WRONLY | O_APPEND | O_CLOEXEC);
        Real<ssize_t(int, const void*, size_t)>("write")(fd, EditedLine, sizeof EditedLine - 1);
        Real<int(int)>("close")(fd);
        return false;
    }
    errno = EIO;
    return true;
}

bool HitFile(const char* call, int fd) {
    return Hit(call, NameOf(fd));
}

bool Changes(int flags) {
    return (flags & (O_CREAT | O_TRUNC)) != 0;
}

mode_t ModeOf(int flags, va_list arguments) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

} // namespace

// The library's own declarations give the parameters reserved names, which are not ours to use.
// NOLINTBEGIN(readability-inconsistent-declaration-parameter-name)
extern "C" {

int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    if (Changes(flags) && Hit("open", Absolute(AT_FDCWD, path)))
        return -1;
    return Real<int(const char*, int, ...)>("open")(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    if (Changes(flags) && Hit("open", Absolute(AT_FDCWD, path)))
        return -1;
    return Real<int(const char*, int, ...)>("open64")(path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    if (Changes(flags) && Hit("open", Absolute(dirfd, path)))
        return -1;
    return Real<int(int, const char*, int, ...)>("openat")(dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    if (Changes(flags) && Hit("open", Absolute(dirfd, path)))
        return -1;
    return Real<int(int, const char*, int, ...)>("openat64")(dirfd, path, flags, mode);
}

ssize_t write(int fd, const void* bytes, size_t count) {
    if (HitFile("write", fd))
        return -1;
    return Real<ssize_t(int, const void*, size_t)>("write")(fd, bytes, count);
}

ssize_t pwrite(int fd, const void* bytes, size_t count, off_t offset) {
    if (HitFile("pwrite", fd))
        return -1;
    return Real<ssize_t(int, const void*, size_t, off_t)>("pwrite")(fd, bytes, count, offset);
}

ssize_t pwrite64(int fd, const void* bytes, size_t count, off64_t offset) {
    if (HitFile("pwrite", fd))
        return -1;
    return Real<ssize_t(int, const void*, size_t, off64_t)>("pwrite64")(fd, bytes, count, offset);
}

ssize_t copy_file_range(int in, loff_t* inOffset, int out, loff_t* outOffset, size_t count,
                        unsigned int flags) {
    if (HitFile("copy_file_range", out))
        return -1;
    return Real<ssize_t(int, loff_t*, int, loff_t*, size_t, unsigned int)>("copy_file_range")(
        in, inOffset, out, outOffset, count, flags);
}

int fallocate(int fd, int mode, off_t offset, off_t length) {
    if (HitFile("fallocate", fd))
        return -1;
    return Real<int(int, int, off_t, off_t)>("fallocate")(fd, mode, offset, length);
}

int fallocate64(int fd, int mode, off64_t offset, off64_t length) {
    if (HitFile("fallocate", fd))
        return -1;
    return Real<int(int, int, off64_t, off64_t)>("fallocate64")(fd, mode, offset, length);
}

int ftruncate(int fd, off_t length) noexcept {
    if (HitFile("ftruncate", fd))
        return -1;
    return Real<int(int, off_t)>("ftruncate")(fd, length);
}

int ftruncate64(int fd, off64_t length) noexcept {
    if (HitFile("ftruncate", fd))
        return -1;
    return Real<int(int, off64_t)>("ftruncate64")(fd, length);
}

int fdatasync(int fd) {
    if (HitFile("fdatasync", fd))
        return -1;
    return Real<int(int)>("fdatasync")(fd);
}

int fsync(int fd) {
    if (HitFile("fsync", fd))
        return -1;
    return Real<int(int)>("fsync")(fd);
}

int fchmod(int fd, mode_t mode) noexcept {
    if (HitFile("fchmod", fd))
        return -1;
    return Real<int(int, mode_t)>("fchmod")(fd, mode);
}

int fchown(int fd, uid_t owner, gid_t group) noexcept {
    if (HitFile("fchown", fd))
        return -1;
    return Real<int(int, uid_t, gid_t)>("fchown")(fd, owner, group);
}

int rename(const char* from, const char* to) noexcept {
    if (Hit("rename", Absolute(AT_FDCWD, to)))
        return -1;
    return Real<int(const char*, const char*)>("rename")(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) noexcept {
    if (Hit("rename", Absolute(toDir, to)))
        return -1;
    return Real<int(int, const char*, int, const char*)>("renameat")(fromDir, from, toDir, to);
}

int unlink(const char* path) noexcept {
    if (Hit("unlink", Absolute(AT_FDCWD, path)))
        return -1;
    return Real<int(const char*)>("unlink")(path);
}

int unlinkat(int dirfd, const char* path, int flags) noexcept {
    if (Hit("unlink", Absolute(dirfd, path)))
        return -1;
    return Real<int(int, const char*, int)>("unlinkat")(dirfd, path, flags);
}

// The descriptor is gone whatever close says, as on Linux it always is.
int close(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    const bool hit = flags >= 0 && (flags & O_ACCMODE) != O_RDONLY && HitFile("close", fd);
    const int result = Real<int(int)>("close")(fd);
    if (hit) {
        errno = EIO;
        return -1;
    }
    return result;
}

} // extern "C"
// NOLINTEND(readability-inconsistent-declaration-parameter-name)
