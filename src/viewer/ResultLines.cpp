#include "viewer/ResultLines.h"

#include "shared/SystemCalls.h"
#include "shared/Windows1251.h"
#include "viewer/CopiedText.h"
#include "viewer/LineEnds.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Large enough that a system call costs nothing next to the bytes it brings, small enough
// to stay in the processor's cache while they are counted.
constexpr size_t BufferBytes = size_t{256} * 1024;
// How much of the file's start, and of the bytes before the counted end, is compared to
// tell a file that only grew from one that was written anew.
constexpr size_t SampleBytes = 4096;
} // namespace

ResultLines::ResultLines(int64_t linesPerMark, int64_t bytesPerMark)
    : linesPerMark_(linesPerMark), bytesPerMark_(bytesPerMark), buffer_(BufferBytes) {
    StartOver();
}

ResultLines::~ResultLines() {
    Close();
}

void ResultLines::Open(const QString& path) {
    Close();
    path_ = path;
    OpenFile();
    StartOver();
}

void ResultLines::Close() {
    file_.Reset();
    path_.clear();
    StartOver();
    marks_.shrink_to_fit();
}

void ResultLines::OpenFile() {
    file_.Reset();
    struct stat info;
    const QByteArray name = QFile::encodeName(path_);
    // What is at the path is remembered even when it cannot be read, so looking again tells
    // a new file from the same unreadable one.
    seen_ = !path_.isEmpty() && ::stat(name.constData(), &info) == 0;
    if (!seen_)
        return;
    device_ = info.st_dev;
    inode_ = info.st_ino;
    if (!S_ISREG(info.st_mode))
        return;
    // Whatever is put at the path meanwhile cannot hang the window on open, and must be the
    // file just looked at.
    Descriptor file = OpenRegularFile(name.constData(), O_RDONLY, info);
    if (file.IsOpen() && (info.st_dev != device_ || info.st_ino != inode_))
        return;
    file_ = std::move(file);
}

void ResultLines::StartOver() {
    marks_.assign(1, Mark{0, 0});
    scanned_ = 0;
    lineEnds_ = 0;
    lastByte_ = '\n';
    stale_ = false;
    cursor_ = Mark{0, 0};
    head_.clear();
    tail_.clear();
    size_ = 0;
    modified_ = {};
    counted_ = !ReadStat() || size_ == 0;
}

// Size and time of the open file; false when there is none.
bool ResultLines::ReadStat() {
    struct stat info;
    if (!file_.IsOpen() || ::fstat(file_.Get(), &info) != 0)
        return false;
    size_ = info.st_size;
    modified_ = info.st_mtim;
    return true;
}

int64_t ResultLines::LineCount() const {
    // A last line without a line end is only known to be whole once the file is counted.
    return lineEnds_ + (counted_ && scanned_ > 0 && lastByte_ != '\n' ? 1 : 0);
}

bool ResultLines::IndexStep(size_t bytes) {
    while (!counted_ && bytes > 0) {
        const size_t want = static_cast<size_t>(std::min<int64_t>(
            {static_cast<int64_t>(bytes), size_ - scanned_, static_cast<int64_t>(buffer_.size())}));
        const ssize_t got = ReadAt(scanned_, want);
        if (got == 0) { // the file is shorter than it was a moment ago
            StartOver();
            return counted_;
        }
        if (got < 0) { // a read error: what could be read is all there is to show
            size_ = scanned_;
            counted_ = true;
            break;
        }
        const auto count = static_cast<size_t>(got);
        IndexBytes(buffer_.data(), count);
        KeepSamples(buffer_.data(), count);
        lastByte_ = buffer_[count - 1];
        scanned_ += got;
        bytes -= count;
        counted_ = scanned_ >= size_;
    }
    return counted_;
}

// Counts the line feeds of bytes that follow scanned_ and sets the marks among them.
void ResultLines::IndexBytes(const char* bytes, size_t count) {
    size_t at = 0;
    while (at < count) {
        const Mark& last = marks_.back();
        int64_t wanted = last.line + linesPerMark_ - lineEnds_;
        size_t until = count;
        // Past bytesPerMark_ from the last mark, the next line start is a mark.
        const int64_t byteLimit = last.offset + bytesPerMark_ - scanned_;
        if (byteLimit <= static_cast<int64_t>(at))
            wanted = 1;
        else
            until = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(count), byteLimit));
        int64_t found = 0;
        const size_t end = FindLineEnd(bytes + at, until - at, wanted, found);
        lineEnds_ += found;
        if (end == until - at) { // the wanted line feed is not among these bytes
            at = until;
            continue;
        }
        at += end + 1;
        marks_.push_back(Mark{scanned_ + static_cast<int64_t>(at), lineEnds_});
    }
}

// Keeps the first SampleBytes of the file and the SampleBytes before the counted end, to
// compare later.
void ResultLines::KeepSamples(const char* bytes, size_t count) {
    if (head_.size() < SampleBytes)
        head_.append(bytes, std::min(count, SampleBytes - head_.size()));
    if (count >= SampleBytes) {
        tail_.assign(bytes + count - SampleBytes, SampleBytes);
    } else {
        tail_.append(bytes, count);
        if (tail_.size() > SampleBytes)
            tail_.erase(0, tail_.size() - SampleBytes);
    }
}

bool ResultLines::SamplesStillMatch() {
    std::string now(SampleBytes, '\0');
    const auto tailStart = static_cast<uint64_t>(scanned_) - tail_.size();
    return file_.IsOpen() && ReadExactly(file_.Get(), now.data(), head_.size(), 0) &&
           std::memcmp(now.data(), head_.data(), head_.size()) == 0 &&
           ReadExactly(file_.Get(), now.data(), tail_.size(), tailStart) &&
           std::memcmp(now.data(), tail_.data(), tail_.size()) == 0;
}

ResultLines::Change ResultLines::Refresh() {
    if (path_.isEmpty())
        return Change::None;
    struct stat onDisk;
    const bool exists = ::stat(QFile::encodeName(path_).constData(), &onDisk) == 0;
    const bool sameFile = exists && seen_ && onDisk.st_dev == device_ && onDisk.st_ino == inode_;
    if (!sameFile) {
        if (!exists && !seen_)
            return Change::None; // still missing
        OpenFile();
        StartOver();
        return Change::StartedOver;
    }
    if (!file_.IsOpen())
        return Change::None; // the same file that cannot be read, or no regular file
    const int64_t knownSize = size_;
    const timespec knownTime = modified_;
    if (!ReadStat() || stale_ || size_ < scanned_) {
        StartOver();
        return Change::StartedOver;
    }
    if (size_ == knownSize && modified_.tv_sec == knownTime.tv_sec &&
        modified_.tv_nsec == knownTime.tv_nsec)
        return Change::None;
    if (!SamplesStillMatch()) {
        StartOver();
        return Change::StartedOver;
    }
    if (size_ == scanned_)
        return Change::None;
    counted_ = false;
    return Change::Grew;
}

ssize_t ResultLines::ReadAt(int64_t offset, size_t count) {
    if (!file_.IsOpen())
        return 0;
    return Retried([&] {
        return ::pread(file_.Get(), buffer_.data(), std::min(count, buffer_.size()), offset);
    });
}

// Where line `line` starts: from the nearest mark, or from the line after the last one read
// when that is nearer, counting line feeds. At most `line` == lineEnds_.
std::optional<int64_t> ResultLines::LineStart(int64_t line) {
    if (line < 0 || line > lineEnds_)
        return std::nullopt;
    const auto after = std::upper_bound(marks_.begin(), marks_.end(), line,
                                        [](int64_t l, const Mark& mark) { return l < mark.line; });
    Mark from = *(after - 1);
    if (cursor_.line <= line && cursor_.line > from.line)
        from = cursor_;
    if (from.line == line)
        return from.offset;
    // Read from the byte before the line that is known to start there: it is the line feed
    // of the line before, unless the file has changed.
    bool check = from.offset > 0;
    int64_t at = from.offset - (check ? 1 : 0);
    int64_t wanted = line - from.line;
    while (true) {
        const ssize_t got = ReadAt(at, buffer_.size());
        if (got <= 0 || (check && buffer_[0] != '\n')) {
            stale_ = true;
            return std::nullopt;
        }
        const size_t skip = check ? 1 : 0;
        check = false;
        int64_t found = 0;
        const size_t end =
            FindLineEnd(buffer_.data() + skip, static_cast<size_t>(got) - skip, wanted, found);
        if (found == wanted) {
            cursor_ = Mark{at + static_cast<int64_t>(skip + end) + 1, line};
            return cursor_.offset;
        }
        wanted -= found;
        at += got;
    }
}

ResultLines::Line ResultLines::ShownLine(int64_t line) {
    Line shown;
    if (line >= LineCount())
        return shown;
    const std::optional<int64_t> start = LineStart(line);
    if (!start)
        return shown;
    // Room for the shown bytes and a CR LF, so a line of exactly that length is not cut.
    const size_t want = ShownLineBytes + 2;
    const ssize_t got = ReadAt(*start, want);
    const char* bytes = buffer_.data();
    const auto count = static_cast<size_t>(std::max<ssize_t>(got, 0));
    const auto* lineFeed = static_cast<const char*>(std::memchr(bytes, '\n', count));
    // Every line has a byte at least; only the last one may lack its line end.
    const bool lastLine = line == lineEnds_;
    if (count == 0 || (!lineFeed && count < want && !lastLine)) {
        stale_ = true;
        return shown;
    }
    size_t length = count;
    if (lineFeed) {
        length = static_cast<size_t>(lineFeed - bytes);
        cursor_ = Mark{*start + static_cast<int64_t>(length) + 1, line + 1};
        if (length > 0 && bytes[length - 1] == '\r')
            --length;
    }
    shown.cut = length > ShownLineBytes;
    shown.text = FromWindows1251(bytes, std::min(length, ShownLineBytes));
    return shown;
}

std::optional<ResultLines::Bytes> ResultLines::LinesBytes(int64_t first, int64_t last) {
    if (first < 0 || last < first || last >= LineCount())
        return std::nullopt;
    const std::optional<int64_t> start = LineStart(first);
    if (!start)
        return std::nullopt;
    if (last + 1 > lineEnds_) // the last line, which may have no line end
        return Bytes{*start, size_};
    const std::optional<int64_t> next = LineStart(last + 1);
    if (!next || *next < *start)
        return std::nullopt;
    return Bytes{*start, *next};
}

std::optional<QString> ResultLines::CopyText(int64_t first, int64_t last, size_t maxBytes) {
    const std::optional<QByteArray> text = CopyUtf8(first, last, maxBytes);
    if (!text)
        return std::nullopt;
    return QString::fromUtf8(*text);
}

std::optional<QByteArray> ResultLines::CopyUtf8(int64_t first, int64_t last, size_t maxBytes) {
    const std::optional<Bytes> bytes = LinesBytes(first, last);
    if (!bytes || static_cast<uint64_t>(bytes->end - bytes->begin) > maxBytes)
        return std::nullopt;
    CopiedText text(static_cast<size_t>(bytes->end - bytes->begin));
    for (int64_t at = bytes->begin; at < bytes->end;) {
        const ssize_t got = ReadAt(at, static_cast<size_t>(bytes->end - at));
        if (got <= 0) {
            stale_ = true;
            return std::nullopt;
        }
        text.Add(buffer_.data(), static_cast<size_t>(got));
        at += got;
    }
    QByteArray copied = text.Finish();
    if (text.Lines() != last - first + 1) { // the line feeds have moved since they were counted
        stale_ = true;
        return std::nullopt;
    }
    return copied;
}

ssize_t ResultLines::ReadBytes(int64_t offset, char* into, size_t count) const {
    if (!file_.IsOpen())
        return 0;
    return Retried([&] { return ::pread(file_.Get(), into, count, offset); });
}

std::optional<int64_t> ResultLines::LineOfByte(int64_t offset) {
    if (offset < 0 || offset >= scanned_)
        return std::nullopt;
    const auto after =
        std::upper_bound(marks_.begin(), marks_.end(), offset,
                         [](int64_t wanted, const Mark& mark) { return wanted < mark.offset; });
    const Mark from = *(after - 1);
    // As in LineStart: the byte before a mark is the line feed of the line before, unless
    // the file has changed.
    const bool check = from.offset > 0;
    int64_t at = from.offset - (check ? 1 : 0);
    int64_t line = from.line;
    while (at < offset) {
        const ssize_t got = ReadAt(at, static_cast<size_t>(std::min<int64_t>(
                                           offset - at, static_cast<int64_t>(buffer_.size()))));
        if (got <= 0 || (check && at == from.offset - 1 && buffer_[0] != '\n')) {
            stale_ = true;
            return std::nullopt;
        }
        const size_t skip = at == from.offset - 1 ? 1 : 0;
        int64_t found = 0;
        FindLineEnd(buffer_.data() + skip, static_cast<size_t>(got) - skip, INT64_MAX, found);
        line += found;
        at += got;
    }
    return line;
}
