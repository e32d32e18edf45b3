#pragma once

#include "shared/SystemCalls.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// The lines of a text file for showing, however large the file and whatever it holds.
//
// Nothing of the file is kept in memory but a sparse index: where every linesPerMark-th line
// starts, and where the first line after every bytesPerMark bytes starts, so finding a line
// never reads more than that from its mark. The defaults suit files of any size; tests give
// small ones, so a small file crosses every kind of mark. The index is built in steps of a bounded
// number of bytes, so a window can count a file of gigabytes between two of its events. Lines are
// read with pread when they are asked for, into one buffer that is reused; the file is never
// mapped, as a mapping of a file that another program cuts kills the process on its next read.
//
// The file may change at any time: a run empties and refills it, another program may cut or
// replace it. The count reads to the end of the file, whatever size the file claims (a file of
// /proc says 0, one of /sys a page). Refresh() notices a change (another file at the path, or
// other bytes at the start or just before the counted end, which it compares on every look),
// and so does a read that finds the byte before a line start no longer a line feed, or a
// line ending elsewhere than the count says; either way the index starts over. A line is only
// read from where the index has it start once that read has seen the line feed before it, so
// no line is ever read from where it used to be. A change in the middle of the file that keeps
// its size, its first and its last bytes, and the line feeds before the lines read, is not seen
// until the file changes again.
//
// Lines end in LF or CR LF; a last line without a line end is a line too. A line break is
// the byte 0x0A whatever the bytes around it, as in every single-byte code page.
class ResultLines {
  public:
    static constexpr int64_t DefaultLinesPerMark = 4096;
    static constexpr int64_t DefaultBytesPerMark = int64_t{1} << 20;
    // A longer line shows only its first bytes; copying takes it whole.
    static constexpr size_t ShownLineBytes = 10000;

    explicit ResultLines(int64_t linesPerMark = DefaultLinesPerMark,
                         int64_t bytesPerMark = DefaultBytesPerMark);
    ~ResultLines();
    ResultLines(const ResultLines&) = delete;
    ResultLines& operator=(const ResultLines&) = delete;

    // Starts over on the file at `path`. A missing file, one that cannot be read and one that
    // is not a regular file (a device, a pipe) have no lines. Never throws.
    void Open(const QString& path);
    // Lets the file go and forgets its index.
    void Close();
    const QString& Path() const { return path_; }

    // Counts up to `bytes` more bytes of the file. True once the whole file is counted.
    bool IndexStep(size_t bytes);
    bool Counted() const { return counted_; }
    // A read found the file other than the count says; Refresh() will start over.
    bool Stale() const { return stale_; }
    // The lines counted so far; every line of the file once Counted().
    int64_t LineCount() const;

    enum class Change { None, Grew, StartedOver };
    // Looks at the file again: a file that only grew is counted on from where the count
    // stood; one that was cut, replaced or rewritten is counted anew. Cheap enough to call
    // twice a second: a stat and three reads of at most a few KiB.
    Change Refresh();

    struct Line {
        QString text;     // without its line end
        bool cut = false; // longer than ShownLineBytes, of which only those are in text
    };
    // Line `line` (from 0, below LineCount()) as far as it is shown. Empty when the file
    // has changed under it; the next Refresh() then starts over.
    Line ShownLine(int64_t line);

    // Where lines `first` to `last` lie in the file, line ends included, as far as the count
    // went (the last line of the file may have grown since); nothing when they are not all
    // counted or the file changed under them.
    struct Bytes {
        int64_t begin = 0;
        int64_t end = 0;
    };
    std::optional<Bytes> LinesBytes(int64_t first, int64_t last);

    // Lines `first` to `last`, each without its line end and followed by "\n", as they are
    // shown. Nothing when they take more than `maxBytes` bytes of the file, or the file
    // changed under them.
    std::optional<QString> CopyText(int64_t first, int64_t last, size_t maxBytes);

    // The same text as UTF-8, which the clipboard hands on as it is: a large copy is held
    // once, in about as many bytes as the lines take in the file.
    std::optional<QByteArray> CopyUtf8(int64_t first, int64_t last, size_t maxBytes);

    // The bytes counted so far: the lines LineCount() gives lie within them.
    int64_t CountedBytes() const { return scanned_; }
    // Up to `count` bytes at `offset` as the file holds them now; what pread returned.
    ssize_t ReadBytes(int64_t offset, char* into, size_t count) const;
    // The line that byte `offset` (below CountedBytes()) belongs to, its line end included.
    // Nothing when the file has changed under the count; the next Refresh() then starts over.
    std::optional<int64_t> LineOfByte(int64_t offset);

  private:
    struct Mark {
        int64_t offset; // where the line starts in the file
        int64_t line;   // its number, from 0
    };

    void OpenFile();
    void StartOver();
    void IndexBytes(const char* bytes, size_t count);
    void KeepSamples(const char* bytes, size_t count);
    enum class Look { Changed, Same, Longer };
    Look CompareSamples();
    std::optional<int64_t> LineStart(int64_t line);
    // Up to `count` bytes of the file from `start` on, in the buffer, read together with the
    // byte before `start`: nothing, and the index stale, when that is not a line feed.
    std::optional<std::string_view> ReadFromLineStart(int64_t start, size_t count);
    // Up to `count` bytes of the file at `offset`, in the buffer: fewer only at the end of the
    // file or at a read error.
    std::string_view ReadAt(int64_t offset, size_t count);

    const int64_t linesPerMark_;
    const int64_t bytesPerMark_;
    QString path_;
    Descriptor file_;
    bool seen_ = false; // something was at the path when it was last opened
    dev_t device_ = 0;
    ino_t inode_ = 0;
    std::vector<Mark> marks_; // marks_[0] is line 0 at offset 0
    int64_t scanned_ = 0;     // bytes counted
    int64_t lineEnds_ = 0;    // line feeds among them
    char lastByte_ = '\n';    // the last byte counted
    bool counted_ = false;
    bool stale_ = false; // a read found the file other than the index says
    Mark cursor_{0, 0};  // the line after the last one read, to go on from there
    std::string head_;   // the first bytes counted
    std::string tail_;   // the bytes just before scanned_
    std::vector<char> buffer_;
};
