#include "app/ProfileFile.h"

#include "shared/SystemCalls.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The most that is read or moved at a time. A line longer than this grows the buffer.
constexpr size_t BlockBytes = size_t{256} * 1024;

// The file, if it is a regular file (or a link to one): a FIFO or a terminal can block every
// read, and a device such as /dev/zero never ends.
Descriptor OpenSettingsFile(const std::string& path, int flags) {
    struct stat status;
    return OpenRegularFile(path.c_str(), flags, status);
}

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

// Moves the bytes from `from` to the file's end by `delta`: from the back when the text
// grows and from the front when it shrinks, so no byte is overwritten before it has moved.
bool MoveTail(int fd, uint64_t from, uint64_t size, int64_t delta) {
    const std::unique_ptr<char[]> buffer(new char[BlockBytes]);
    for (uint64_t moved = 0; moved < size - from;) {
        const size_t count =
            static_cast<size_t>(std::min<uint64_t>(BlockBytes, size - from - moved));
        const uint64_t source = delta > 0 ? size - moved - count : from + moved;
        const uint64_t target = source + static_cast<uint64_t>(delta); // wraps back for a shrink
        if (!ReadExactly(fd, buffer.get(), count, source) ||
            !WriteExactly(fd, buffer.get(), count, target))
            return false;
        moved += count;
    }
    return true;
}

// Writes in place the text that the splices make of the file's `size` bytes, rather than a
// new file renamed over it, so a read-only file stays read-only and refuses the write even
// in a writable folder. Only the bytes from the first changed one on are written. The room
// for the new text is secured before the first old byte is overwritten, and the file is cut
// to its new length only once the new text is in: a full disk leaves the old file whole.
bool WriteSplices(int fd, uint64_t size, const std::vector<profile::Splice>& splices) {
    if (splices.empty())
        return true;
    // The splices all fall in one section: they become one change from the first to the
    // last, with the old bytes between them in it.
    uint64_t begin = splices.front().begin;
    uint64_t end = splices.back().end;
    std::string old(end - begin, '\0');
    if (!ReadExactly(fd, old.data(), old.size(), begin))
        return false;
    std::string text;
    for (uint64_t from = begin; const profile::Splice& splice : splices) {
        text.append(old, from - begin, splice.begin - from).append(splice.text);
        from = splice.end;
    }
    size_t same = 0;
    while (same < old.size() && same < text.size() && old[same] == text[same])
        ++same;
    size_t sameAtEnd = 0;
    while (sameAtEnd < old.size() - same && sameAtEnd < text.size() - same &&
           old[old.size() - 1 - sameAtEnd] == text[text.size() - 1 - sameAtEnd])
        ++sameAtEnd;
    begin += same;
    end -= sameAtEnd;
    text = text.substr(same, text.size() - same - sameAtEnd);

    const int64_t delta = static_cast<int64_t>(text.size()) - static_cast<int64_t>(end - begin);
    const uint64_t newSize = size + static_cast<uint64_t>(delta);
    if (newSize > size) {
        // Only a lack of room is a failure: where a file system cannot reserve at all, the
        // writes that follow are no worse off than without the reservation.
        const int error = ::posix_fallocate(fd, 0, static_cast<off_t>(newSize));
        if (error == ENOSPC || error == EDQUOT || error == EFBIG)
            return false;
    }
    if (delta != 0 && !MoveTail(fd, end, size, delta))
        return false;
    if (!WriteExactly(fd, text.data(), text.size(), begin))
        return false;
    return newSize >= size ||
           Retried([&] { return ::ftruncate(fd, static_cast<off_t>(newSize)); }) == 0;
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
    const Descriptor file = OpenSettingsFile(path_, O_RDONLY);
    const bool read = file.IsOpen() && ScanFile(file.Get(), scan);
    ProfileSection found;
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
    Descriptor file = OpenSettingsFile(path_, O_RDWR | O_CREAT);
    profile::SectionScan scan(section, profile::KeysOf(settings));
    // A file that is there but cannot be read is not taken as empty: rewriting it would
    // throw away every other setting in it.
    struct stat status;
    if (!file.IsOpen() || !ScanFile(file.Get(), scan) || ::fstat(file.Get(), &status) != 0)
        throw ProfileWriteError(path_);
    const uint64_t size = static_cast<uint64_t>(status.st_size);
    if (!WriteSplices(file.Get(), size, profile::SplicesFor(scan, settings)) || file.Close() != 0)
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
    const size_t slash = path_.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path_.substr(0, slash + 1);
    struct stat status;
    if (::stat(folder.c_str(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR;
    return status.st_nlink == 0; // removed, but still somebody's current directory
}
