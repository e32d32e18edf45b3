#include "app/ProfileFile.h"

#include "app/FolderLock.h"
#include "app/ReplacementFile.h"
#include "shared/SystemCalls.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The most that is read or copied at a time. A line longer than this grows the buffer.
constexpr size_t BlockBytes = size_t{256} * 1024;

// Hands the file's text, from its first byte, to the scan in pieces of whole lines, until
// the scan has seen enough or the file ends. False when the file cannot be read.
bool ScanFile(int fd, profile::SectionScan& scan) {
    std::vector<char> buffer(BlockBytes);
    size_t held = 0;     // bytes in the buffer, from the start of a line
    size_t searched = 0; // how many of them are known to hold no line end
    uint64_t offset = 0; // where the buffer's first byte is in the file
    for (;;) {
        // Only a line longer than the buffer fills it. Growing by doubling keeps the copying
        // linear.
        if (held == buffer.size())
            buffer.resize(buffer.size() * 2);
        const ssize_t count =
            Retried([&] { return ::read(fd, buffer.data() + held, buffer.size() - held); });
        if (count < 0)
            return false;
        if (count == 0) {
            scan.Take({buffer.data(), held}, offset); // a last line without a line end
            return true;
        }
        held += static_cast<size_t>(count);
        const void* last = ::memrchr(buffer.data() + searched, '\n', held - searched);
        if (!last) {
            searched = held;
            continue;
        }
        const size_t whole =
            static_cast<size_t>(static_cast<const char*>(last) - buffer.data()) + 1;
        if (!scan.Take({buffer.data(), whole}, offset))
            return true;
        std::memmove(buffer.data(), buffer.data() + whole, held - whole);
        offset += whole;
        held -= whole;
        searched = held;
    }
}

// What is at a path where no regular file could be opened.
enum class Entry { Nothing, NoRegularFile, File };

Entry EntryAt(const std::string& path) {
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
        // Only these say that nothing is there; any other error leaves it unknown, and a file
        // that may be there is not taken as missing.
        return errno == ENOENT || errno == ENOTDIR ? Entry::Nothing : Entry::File;
    return S_ISREG(status.st_mode) ? Entry::File : Entry::NoRegularFile;
}

// The folder part of a path, with its slash.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

// The file that the name stands for: a symbolic link is followed to its target, so the new
// file takes the target's place and the link stays a link. A dangling link names the file
// to make. After as many links as the kernel follows, what is left is a loop that no open
// gets through.
std::string LinkTarget(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        std::array<char, PATH_MAX> target;
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<size_t>(length) == target.size())
            break;
        const std::string link(target.data(), static_cast<size_t>(length));
        path = link.front() == '/' ? link : FolderOf(path).append(link);
    }
    return path;
}

// Whether the splices would only put back the bytes that are there.
bool ChangesNothing(int fd, const std::vector<profile::Splice>& splices) {
    std::string old;
    for (const profile::Splice& splice : splices) {
        old.resize(splice.end - splice.begin);
        if (!ReadExactly(fd, old.data(), old.size(), splice.begin) || old != splice.text)
            return false;
    }
    return true;
}

// Copies `count` bytes from `offset` in one file to `written` in another through the buffer,
// and moves `written` on past them. Not copy_file_range, as cp does: where a change has moved
// the text by other than whole pages, which is nearly always, the kernel's copy left pages
// that took about a third longer to flush than this one's.
bool CopyBytes(int from, uint64_t offset, uint64_t count, int to, uint64_t& written,
               std::vector<char>& buffer) {
    for (uint64_t done = 0; done < count;) {
        const size_t piece = static_cast<size_t>(std::min<uint64_t>(count - done, buffer.size()));
        if (!ReadExactly(from, buffer.data(), piece, offset + done) ||
            !WriteExactly(to, buffer.data(), piece, written))
            return false;
        done += piece;
        written += piece;
    }
    return true;
}

// Whether the file at the path is still the one that was opened, as it was then.
bool Unchanged(const std::string& path, const struct stat& opened) {
    struct stat now;
    return ::stat(path.c_str(), &now) == 0 && now.st_dev == opened.st_dev &&
           now.st_ino == opened.st_ino && now.st_size == opened.st_size &&
           now.st_mtim.tv_sec == opened.st_mtim.tv_sec &&
           now.st_mtim.tv_nsec == opened.st_mtim.tv_nsec &&
           now.st_ctim.tv_sec == opened.st_ctim.tv_sec &&
           now.st_ctim.tv_nsec == opened.st_ctim.tv_nsec;
}

enum class Outcome { Written, CannotReplace, ChangedMeanwhile, Failed };

// Errors that say the folder takes no new file, or the old one cannot be renamed over (a
// file mounted on its own), rather than that the disk failed.
bool FolderRefuses(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == EBUSY || error == EXDEV;
}

// The new text into a new file beside the old one (`old` null: there is none), then renamed
// over it, and the folder synced.
Outcome Replace(const std::string& target, int oldFd, const struct stat* old,
                const std::vector<profile::Splice>& splices, const FolderLock& lock) {
    // Only the owner may read the copy until it has the old file's bits; a first file gets
    // the umask's.
    ReplacementFile next(target, old ? S_IRUSR | S_IWUSR : 0666);
    if (!next.IsOpen())
        return FolderRefuses(errno) ? Outcome::CannotReplace : Outcome::Failed;
    if (old) {
        // The owner before the bits, since a change of owner clears the set-ID bits. Only
        // root may give a file to another user, and a user only to a group of theirs: a file
        // that a new one cannot stand in for is written in place.
        struct stat made;
        if (::fstat(next.Get(), &made) != 0)
            return Outcome::Failed;
        if ((made.st_uid != old->st_uid || made.st_gid != old->st_gid) &&
            ::fchown(next.Get(), old->st_uid, old->st_gid) != 0)
            return errno == EPERM ? Outcome::CannotReplace : Outcome::Failed;
        if (::fchmod(next.Get(), old->st_mode & 07777) != 0)
            return Outcome::Failed;
    }
    const uint64_t size = old ? static_cast<uint64_t>(old->st_size) : 0;
    std::vector<char> buffer(static_cast<size_t>(std::min<uint64_t>(size, BlockBytes)));
    uint64_t from = 0;
    uint64_t written = 0;
    for (const profile::Splice& splice : splices) {
        if (!CopyBytes(oldFd, from, splice.begin - from, next.Get(), written, buffer) ||
            !WriteExactly(next.Get(), splice.text.data(), splice.text.size(), written))
            return Outcome::Failed;
        written += splice.text.size();
        from = splice.end;
    }
    if (!CopyBytes(oldFd, from, size - from, next.Get(), written, buffer) || !next.Flush())
        return Outcome::Failed;
    // A program that writes the file without the lock (an editor, say) may have changed it
    // since it was read: the copy would undo that change, or hold a mix of its bytes and ours.
    if (old ? !Unchanged(target, *old) : EntryAt(target) != Entry::Nothing)
        return Outcome::ChangedMeanwhile;
    if (!next.Replace())
        return FolderRefuses(errno) ? Outcome::CannotReplace : Outcome::Failed;
    return lock.Sync() == 0 ? Outcome::Written : Outcome::Failed;
}

// Past the process's file-size limit a write stops short and fails, as on a full disk.
bool WithinFileSizeLimit(uint64_t size) {
    struct rlimit limit;
    return ::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
           size <= limit.rlim_cur;
}

// Writes the new text over the old file's `size` bytes, for a file that no new file can
// replace. Room for a longer text is reserved first without changing the length, so a full
// disk fails before any byte is written and leaves no NULs at the end. Then the whole text
// from the first changed byte on is written in one go, and only then is a shorter text cut
// to its length. A crash between the first byte written and the cut can still tear the
// file: this is the one way of writing that can.
bool WriteInPlace(int fd, uint64_t size, const std::vector<profile::Splice>& splices) {
    const uint64_t begin = splices.front().begin;
    std::string old(size - begin, '\0');
    if (!ReadExactly(fd, old.data(), old.size(), begin))
        return false;
    const std::string text = profile::Applied(old, splices, begin);
    const uint64_t newSize = begin + text.size();
    if (newSize > size) {
        if (!WithinFileSizeLimit(newSize))
            return false;
        // Only a lack of room is a failure: where a file system cannot reserve at all, the
        // write that follows is no worse off than without the reservation.
        if (Retried([&] {
                return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(newSize));
            }) != 0 &&
            (errno == ENOSPC || errno == EDQUOT || errno == EFBIG))
            return false;
    }
    // What stays as it was at the start, and at the end where the length stays, is not
    // written again.
    const size_t first = static_cast<size_t>(
        std::mismatch(old.begin(), old.end(), text.begin(), text.end()).second - text.begin());
    size_t last = text.size();
    if (text.size() == old.size())
        last -= static_cast<size_t>(
            std::mismatch(old.rbegin(), old.rend(), text.rbegin(), text.rend()).second -
            text.rbegin());
    if (WriteExactly(fd, text.data() + first, std::max(last, first) - first, begin + first) &&
        (newSize >= size ||
         Retried([&] { return ::ftruncate(fd, static_cast<off_t>(newSize)); }) == 0))
        return Retried([&] { return ::fdatasync(fd); }) == 0;
    // A write or a cut that fails puts the old bytes back where it can: the next close would
    // take a mix of old and new for the file's own text and keep it. The close has failed
    // either way.
    if (WriteExactly(fd, old.data() + first, old.size() - first, begin + first))
        Retried([&] { return ::ftruncate(fd, static_cast<off_t>(size)); });
    return false;
}

// One write of the settings, under the lock.
Outcome WriteOnce(const std::string& target, std::string_view section,
                  const std::vector<profile::Setting>& settings, const FolderLock& lock) {
    struct stat status;
    Descriptor file = OpenRegularFile(target.c_str(), O_RDWR, status);
    // A file that is there but cannot be read is not taken as empty: rewriting it would
    // throw away every other setting in it.
    if (!file.IsOpen() && EntryAt(target) != Entry::Nothing)
        return Outcome::Failed;
    profile::SectionScan scan(section, profile::KeysOf(settings));
    if (file.IsOpen() && !ScanFile(file.Get(), scan))
        return Outcome::Failed;
    // Text past the length the file had when it was opened was added since, by a program that
    // takes no lock.
    if (file.IsOpen() && scan.SeenEnd() > static_cast<uint64_t>(status.st_size))
        return Outcome::ChangedMeanwhile;
    const std::vector<profile::Splice> splices = profile::SplicesFor(scan, settings);
    if (ChangesNothing(file.Get(), splices))
        return Outcome::Written;
    const Outcome outcome =
        Replace(target, file.Get(), file.IsOpen() ? &status : nullptr, splices, lock);
    if (outcome != Outcome::CannotReplace)
        return outcome;
    return file.IsOpen() &&
                   WriteInPlace(file.Get(), static_cast<uint64_t>(status.st_size), splices) &&
                   file.Close() == 0
               ? Outcome::Written
               : Outcome::Failed;
}

} // namespace

std::string ProfileSection::ReadString(std::string_view key, std::string_view defaultValue) const {
    for (const auto& [name, value] : values_)
        if (name == key && value)
            return *value;
    return std::string(defaultValue);
}

int32_t ProfileSection::ReadInteger(std::string_view key, int32_t defaultValue) const {
    // A missing key reads as empty, which does not convert either.
    int32_t value;
    if (profile::ParseInteger(ReadString(key, ""), value))
        return value;
    return defaultValue;
}

ProfileSection ProfileFile::ReadSection(std::string_view section,
                                        const std::vector<std::string_view>& keys) const {
    profile::SectionScan scan(section, keys);
    struct stat status;
    const Descriptor file = OpenRegularFile(path_.c_str(), O_RDONLY, status);
    const bool read = file.IsOpen() && ScanFile(file.Get(), scan);
    ProfileSection found;
    found.readFailed_ = file.IsOpen() ? !read : EntryAt(path_) == Entry::File;
    for (size_t i = 0; i < keys.size(); ++i) {
        const profile::KeyPlace& place = scan.Keys()[i];
        found.values_.emplace_back(std::string(keys[i]), std::nullopt);
        if (read && place.found)
            found.values_.back().second = place.value;
    }
    return found;
}

std::string ProfileFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const {
    return ReadSection(section, {key}).ReadString(key, defaultValue);
}

int32_t ProfileFile::ReadInteger(std::string_view section, std::string_view key,
                                 int32_t defaultValue) const {
    return ReadSection(section, {key}).ReadInteger(key, defaultValue);
}

void ProfileFile::WriteSection(std::string_view section,
                               const std::vector<profile::Setting>& settings) {
    const std::string target = LinkTarget(path_);
    const FolderLock lock(FolderOf(target), lockWait_);
    // A file that another program changed while it was being copied is read again, a few
    // times at most.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const Outcome outcome = WriteOnce(target, section, settings, lock);
        if (outcome == Outcome::Written)
            return;
        if (outcome != Outcome::ChangedMeanwhile)
            break;
    }
    throw ProfileWriteError(path_);
}

void ProfileFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
    WriteSection(section, {{key, value}});
}

void ProfileFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}

bool ProfileFile::FolderIsGone() const {
    struct stat status;
    if (::stat(FolderOf(path_).c_str(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR;
    return status.st_nlink == 0; // removed, but still somebody's current directory
}
