#include "viewer/ResultLines.h"

#include "shared/SystemCalls.h"
#include "shared/Windows1251.h"
#include "viewer/CopiedText.h"
#include "viewer/LineEnds.h"

#include <QFile>
#include <algorithm>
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
    counted_ = !file_.IsOpen();
}

int64_t ResultLines::LineCount() const {
    // A last line without a line end is only known to be whole once the file is counted.
    return lineEnds_ + (counted_ && scanned_ > 0 && lastByte_ != '\n' ? 1 : 0);
}

bool ResultLines::IndexStep(size_t bytes) {
    while (!counted_ && bytes > 0) {
        // The last byte counted comes along: when it is another now, the file was cut or
        // rewritten under the count, which then starts over rather than go on in other bytes.
        const size_t lead = scanned_ > 0 ? 1 : 0;
        const std::string_view got =
            ReadAt(scanned_ - static_cast<int64_t>(lead), lead + std::min(bytes, BufferBytes - 1));
        if (got.size() < lead || (lead > 0 && got[0] != lastByte_)) {
            StartOver();
            continue;
        }
        // A file of /proc or /sys says nothing of its length by its size: the end is where
        // the bytes end. So is a read error: what could be read is all there is to show.
        const std::string_view fresh = got.substr(lead);
        if (fresh.empty()) {
            counted_ = true;
            break;
        }
        IndexBytes(fresh.data(), fresh.size());
        KeepSamples(fresh.data(), fresh.size());
        lastByte_ = fresh.back();
        scanned_ += static_cast<int64_t>(fresh.size());
        bytes -= fresh.size();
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

// Compares the samples with what the file holds there now, and asks for one byte past the
// counted end: at most two reads of a few KiB, cheap enough for every look.
ResultLines::Look ResultLines::CompareSamples() {
    if (tail_.size() < static_cast<size_t>(scanned_)) { // else the tail holds the head too
        const std::string_view head = ReadAt(0, head_.size());
        if (head != head_)
            return Look::Changed;
    }
    const std::string_view tail =
        ReadAt(scanned_ - static_cast<int64_t>(tail_.size()), tail_.size() + 1);
    if (tail.substr(0, tail_.size()) != tail_)
        return Look::Changed;
    return tail.size() > tail_.size() ? Look::Longer : Look::Same;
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
    // Neither the size nor the time is asked: a file rewritten within one tick of a coarse
    // clock keeps its time, and a file of /proc or /sys has no size worth the name.
    const Look look = stale_ ? Look::Changed : CompareSamples();
    if (look == Look::Changed) {
        StartOver();
        return Change::StartedOver;
    }
    // The line after the last one read may have been found in bytes that changed and changed
    // back since the last look: only the marks, which the count set, are kept.
    cursor_ = Mark{0, 0};
    if (look == Look::Same || !counted_)
        return Change::None;
    counted_ = false;
    return Change::Grew;
}

std::string_view ResultLines::ReadAt(int64_t offset, size_t count) {
    count = std::min(count, buffer_.size());
    size_t got = 0;
    // A file of /proc may give fewer bytes than asked before its end.
    while (file_.IsOpen() && got < count) {
        const ssize_t read = Retried([&] {
            return ::pread(file_.Get(), buffer_.data() + got, count - got,
                           offset + static_cast<int64_t>(got));
        });
        if (read <= 0)
            break;
        got += static_cast<size_t>(read);
    }
    return {buffer_.data(), got};
}

std::optional<std::string_view> ResultLines::ReadFromLineStart(int64_t start, size_t count) {
    const size_t lead = start > 0 ? 1 : 0;
    const std::string_view got = ReadAt(start - static_cast<int64_t>(lead), lead + count);
    if (got.size() < lead || (lead > 0 && got[0] != '\n')) {
        stale_ = true;
        return std::nullopt;
    }
    return got.substr(lead);
}

// Where line `line` starts: from the nearest mark, or from the line after the last one read
// when that is nearer, counting line feeds. At most `line` == lineEnds_. The start returned
// is one the file still has: its read took the line feed before it. Nothing once a read has
// found the file changed: until Refresh() starts over, the index says nothing of the file.
std::optional<int64_t> ResultLines::LineStart(int64_t line) {
    if (stale_ || line < 0 || line > lineEnds_)
        return std::nullopt;
    const auto after = std::upper_bound(marks_.begin(), marks_.end(), line,
                                        [](int64_t l, const Mark& mark) { return l < mark.line; });
    Mark from = *(after - 1);
    if (cursor_.line <= line && cursor_.line > from.line)
        from = cursor_;
    // Only the counted bytes are looked through: the line starts among them, or the file has
    // changed.
    const auto counted = [this](int64_t at, size_t most) {
        return static_cast<size_t>(std::min(static_cast<int64_t>(most), scanned_ - at));
    };
    int64_t wanted = line - from.line;
    int64_t at = from.offset;
    std::optional<std::string_view> bytes =
        ReadFromLineStart(at, wanted == 0 ? 0 : counted(at, BufferBytes - 1));
    while (bytes && wanted > 0) {
        if (bytes->empty()) {
            stale_ = true;
            return std::nullopt;
        }
        int64_t found = 0;
        const size_t end = FindLineEnd(bytes->data(), bytes->size(), wanted, found);
        if (found == wanted) {
            cursor_ = Mark{at + static_cast<int64_t>(end) + 1, line};
            return cursor_.offset;
        }
        wanted -= found;
        at += static_cast<int64_t>(bytes->size());
        bytes = ReadAt(at, counted(at, BufferBytes));
    }
    if (!bytes)
        return std::nullopt;
    return at;
}

ResultLines::Line ResultLines::ShownLine(int64_t line) {
    Line shown;
    if (line < 0 || line >= LineCount())
        return shown;
    const std::optional<int64_t> start = LineStart(line);
    if (!start)
        return shown;
    // Room for the shown bytes and a CR LF, so a line of exactly that length is not cut.
    const size_t want = ShownLineBytes + 2;
    const std::optional<std::string_view> bytes = ReadFromLineStart(*start, want);
    if (!bytes)
        return shown;
    const size_t lineFeed = bytes->find('\n');
    const bool found = lineFeed != std::string_view::npos;
    const int64_t end = *start + static_cast<int64_t>(found ? lineFeed : bytes->size());
    // The count has every line but the last end in a line feed before the counted end, and the
    // last one (which had none) at the counted end, past which the file may since have grown.
    const bool lastLine = line == lineEnds_;
    const bool fileEnds = !found && bytes->size() < want;
    const bool endsAsCounted = lastLine ? end >= scanned_ : found && end < scanned_;
    if (bytes->empty() || ((found || fileEnds) && !endsAsCounted)) {
        stale_ = true;
        return shown;
    }
    size_t length = found ? lineFeed : bytes->size();
    if (found && !lastLine)
        cursor_ = Mark{end + 1, line + 1};
    if (found && length > 0 && (*bytes)[length - 1] == '\r')
        --length;
    shown.cut = length > ShownLineBytes;
    shown.text = FromWindows1251(bytes->data(), std::min(length, ShownLineBytes));
    return shown;
}

std::optional<ResultLines::Bytes> ResultLines::LinesBytes(int64_t first, int64_t last) {
    if (first < 0 || last < first || last >= LineCount())
        return std::nullopt;
    const std::optional<int64_t> start = LineStart(first);
    if (!start)
        return std::nullopt;
    if (last + 1 > lineEnds_) // the last line, which has no line end
        return Bytes{*start, scanned_};
    const std::optional<int64_t> next = LineStart(last + 1);
    if (!next || *next <= *start)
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
    // The first read proves again that the first line starts where it did.
    std::optional<std::string_view> piece = ReadFromLineStart(
        bytes->begin,
        std::min<size_t>(static_cast<size_t>(bytes->end - bytes->begin), BufferBytes - 1));
    char lastCopied = '\n';
    for (int64_t at = bytes->begin; at < bytes->end;) {
        if (!piece || piece->empty()) {
            stale_ = true;
            return std::nullopt;
        }
        text.Add(piece->data(), piece->size());
        lastCopied = piece->back();
        at += static_cast<int64_t>(piece->size());
        if (at < bytes->end)
            piece = ReadAt(at, static_cast<size_t>(bytes->end - at));
    }
    // The last line of the file had no line end when it was counted. The file may have grown
    // since, and the line with it: the rest of the line is copied as well, as it is shown.
    for (int64_t at = bytes->end; last == lineEnds_;) {
        const std::string_view more = ReadAt(at, BufferBytes);
        const size_t lineFeed = more.find('\n');
        const bool ends = lineFeed != std::string_view::npos;
        const std::string_view rest = more.substr(0, ends ? lineFeed + 1 : more.size());
        if (rest.empty())
            break;
        at += static_cast<int64_t>(rest.size());
        if (static_cast<uint64_t>(at - bytes->begin) > maxBytes)
            return std::nullopt;
        text.Add(rest.data(), rest.size());
        if (ends)
            break;
    }
    QByteArray copied = text.Finish();
    // The line feeds have moved since they were counted: more or fewer of them, or the last
    // copied not the one that ends line `last`.
    if (text.Lines() != last - first + 1 || (last < lineEnds_ && lastCopied != '\n')) {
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
    if (stale_ || offset < 0 || offset >= scanned_)
        return std::nullopt;
    const auto after =
        std::upper_bound(marks_.begin(), marks_.end(), offset,
                         [](int64_t wanted, const Mark& mark) { return wanted < mark.offset; });
    const Mark from = *(after - 1);
    // As in LineStart: the mark is gone on from only once its first read has seen the line
    // feed before it.
    int64_t line = from.line;
    int64_t at = from.offset;
    std::optional<std::string_view> bytes = ReadFromLineStart(
        at,
        static_cast<size_t>(std::min<int64_t>(offset - at, static_cast<int64_t>(BufferBytes - 1))));
    while (bytes && at < offset) {
        if (bytes->empty()) {
            stale_ = true;
            return std::nullopt;
        }
        int64_t found = 0;
        FindLineEnd(bytes->data(), bytes->size(), INT64_MAX, found);
        line += found;
        at += static_cast<int64_t>(bytes->size());
        bytes = ReadAt(at, static_cast<size_t>(
                               std::min<int64_t>(offset - at, static_cast<int64_t>(BufferBytes))));
    }
    if (!bytes)
        return std::nullopt;
    return line;
}
