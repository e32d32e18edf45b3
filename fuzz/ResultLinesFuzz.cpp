// Plays a history of a file under the viewer's line reader. The first two bytes set how far
// apart the marks of its index are, both small, so that a file of a few hundred bytes crosses
// every kind of mark; each byte after them is a step, with the bytes it needs after it: the
// file is appended to, cut, rewritten in place at the same size, replaced by a rename,
// deleted, emptied and refilled, or grown with a hole, and the reader counts, looks, shows a
// line, gives the bytes of some lines or copies them.
//
// Whatever the history, a line shown is a line the file holds at that moment, and a copy is
// lines it holds, or else nothing with the reader knowing that the file changed. While the
// reader has seen every change (the file only grew since it last looked, or started over),
// every line is the file's own line of that number. After a look and a count, every line and
// a copy of all of them are the file's, split here at its line feeds, and another look finds
// nothing to do.
#include "shared/Windows1251.h"
#include "viewer/ResultLines.h"

#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

void Require(bool holds) {
    if (!holds)
        __builtin_trap();
}

// The reader compares the first and the last 4 KiB that it counted with the file at every
// look, so it sees any change to a file of up to twice that; in a larger one, a change in the
// middle that keeps the size is its stated limit, and the history is no longer held to it.
constexpr size_t SampledWhole = size_t{2} * 4096;

// The bytes of the history, one at a time; zeros once they run out.
class Script {
  public:
    Script(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Done() const { return at_ >= size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    size_t Below(size_t limit) {
        const size_t low = Byte();
        const size_t high = Byte();
        return limit == 0 ? 0 : (high << 8 | low) % limit;
    }
    // Bytes for the file: many line feeds, some CRs, letters, a Cyrillic letter, the byte
    // Windows-1251 leaves undefined, a tab and a NUL.
    std::string Text(size_t count) {
        static constexpr std::string_view Alphabet{"\n\n\n\rab \xe0\x98\t\0", 11};
        std::string text;
        for (size_t i = 0; i < count; ++i)
            text += Alphabet[Byte() % Alphabet.size()];
        return text;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// A folder of the process's own for the file, removed when the process ends.
struct Scratch {
    fs::path folder;
    fs::path file;
    fs::path sibling;
    QString name;

    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "tarvelix-fuzz-XXXXXX").string();
        Require(::mkdtemp(pattern.data()) != nullptr);
        folder = pattern;
        file = folder / "result.txt";
        sibling = folder / "result.txt.new";
        name = QFile::decodeName(QByteArray::fromStdString(file.string()));
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
};

Scratch& Files() {
    static Scratch scratch;
    return scratch;
}

// Every byte of the file; nothing when it is missing.
std::optional<std::string> ReadFile(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string bytes;
    char buffer[65536];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<size_t>(got));
    ::close(fd);
    Require(got == 0);
    return bytes;
}

void WriteAt(const fs::path& path, int flags, const std::string& bytes, off_t offset) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0600);
    Require(fd >= 0);
    Require(::pwrite(fd, bytes.data(), bytes.size(), offset) == static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

QString Decoded(const std::string& bytes, size_t most = std::string::npos) {
    return FromWindows1251(bytes.data(), std::min(bytes.size(), most));
}

// A file's bytes and its lines worked out the plain way: split at every LF, one CR before it
// dropped, a last line without LF kept.
struct Split {
    std::string bytes;
    std::vector<std::string> lines;
    std::vector<int64_t> starts; // where each line starts, and then the end of the bytes
    std::set<QString> shown;     // every line as ShownLine() shows it
    bool missing;

    explicit Split(std::optional<std::string> all)
        : bytes(std::move(all).value_or(std::string())), missing(!all) {
        for (size_t start = 0; start < bytes.size();) {
            size_t end = bytes.find('\n', start);
            const bool last = end == std::string::npos;
            if (last)
                end = bytes.size();
            std::string line = bytes.substr(start, end - start);
            if (!last && !line.empty() && line.back() == '\r')
                line.pop_back();
            starts.push_back(static_cast<int64_t>(start));
            shown.insert(Decoded(line, ResultLines::ShownLineBytes));
            lines.push_back(std::move(line));
            start = end + 1;
        }
        starts.push_back(static_cast<int64_t>(bytes.size()));
    }
    int64_t Count() const { return static_cast<int64_t>(lines.size()); }
    // Lines `first` to `last` as a copy gives them.
    QString Copied(int64_t first, int64_t last) const {
        QString text;
        for (int64_t line = first; line <= last; ++line)
            text += Decoded(lines[static_cast<size_t>(line)]) + u'\n';
        return text;
    }
};

class History {
  public:
    History(int64_t linesPerMark, int64_t bytesPerMark) : lines_(linesPerMark, bytesPerMark) {
        Reopen();
    }

    void Step(Script& script) {
        switch (script.Byte() % 16) {
        case 0:
        case 1:
            Change(Kind::Growth,
                   [&] { WriteAt(File(), O_APPEND, script.Text(script.Byte() % 64), 0); });
            break;
        case 2: {
            const size_t size = script.Below(Size() + 1);
            Change(Big(), [&] { ::truncate(File().c_str(), static_cast<off_t>(size)); });
            break;
        }
        case 3: { // rewritten in place, at the same size
            const size_t at = script.Below(Size());
            const std::string text = script.Text(std::min<size_t>(script.Byte() % 32, Size() - at));
            Change(Big(), [&] { WriteAt(File(), 0, text, static_cast<off_t>(at)); });
            break;
        }
        case 4: { // replaced by a rename
            const std::string text = script.Text(script.Byte());
            Change(Kind::Detaching, [&] {
                WriteAt(Files().sibling, O_TRUNC, text, 0);
                Require(::rename(Files().sibling.c_str(), File().c_str()) == 0);
            });
            break;
        }
        case 5:
            Change(Kind::Detaching, [&] { ::unlink(File().c_str()); });
            break;
        case 6: { // emptied and refilled, as a run does
            const std::string text = script.Text(script.Byte());
            Change(Big(), [&] { WriteAt(File(), O_TRUNC, text, 0); });
            break;
        }
        case 7: { // grown with a hole, now and then past what the samples hold
            const size_t hole = script.Below(script.Byte() % 8 == 0 ? 3 * SampledWhole : 64);
            if (Size() + hole < 4 * SampledWhole)
                Change(Kind::Growth,
                       [&] { ::truncate(File().c_str(), static_cast<off_t>(Size() + hole)); });
            break;
        }
        case 8:
        case 9: { // mostly a few bytes at a time, so a count crosses every mark in steps
            const uint8_t step = script.Byte();
            lines_.IndexStep(step < 200 ? 1 + step % 64 : size_t{1} << 20);
            break;
        }
        case 10:
            Look();
            break;
        case 11:
        case 12:
            CheckLine(
                static_cast<int64_t>(script.Below(static_cast<size_t>(lines_.LineCount()) + 2)));
            break;
        case 13: {
            const auto first =
                static_cast<int64_t>(script.Below(static_cast<size_t>(lines_.LineCount()) + 1));
            const int64_t last = first + script.Byte() % 8;
            CheckCopy(first, last, script.Byte() % 4 == 0);
            break;
        }
        case 14:
            Settle();
            break;
        default:
            Reopen();
            break;
        }
    }

    // Looks and counts until a look finds nothing to do, which must come at once: then the
    // reader holds the file as it is, line for line, and stays idle.
    void Settle() {
        ResultLines::Change change = ResultLines::Change::StartedOver;
        for (int look = 0; look < 3 && change != ResultLines::Change::None; ++look) {
            change = Look();
            CountAll();
        }
        Require(change == ResultLines::Change::None);
        Require(lines_.Refresh() == ResultLines::Change::None);
        Require(lines_.Counted());
        if (seenAll_)
            Require(lines_.LineCount() == Current().Count() && !lines_.Stale());
        for (int64_t line = 0; line < lines_.LineCount(); ++line)
            CheckLine(line);
        if (lines_.LineCount() > 0)
            CheckCopy(0, lines_.LineCount() - 1, false);
    }

  private:
    // Growth only adds bytes after those counted. Any other change is seen at the next look,
    // unless it is missable; one that takes the file from the path leaves the reader with the
    // file it has open until then.
    enum class Kind { Growth, Other, Missable, Detaching };

    static const fs::path& File() { return Files().file; }
    size_t Size() const { return Current().bytes.size(); }
    Kind Big() const { return Size() > SampledWhole ? Kind::Missable : Kind::Other; }

    const Split& Current() const {
        if (!current_)
            current_.emplace(ReadFile(File()));
        return *current_;
    }
    // What the reader reads until it looks again: the file it has open.
    const Split& Readers() const { return detached_ ? *detached_ : Current(); }

    template <typename Changing> void Change(Kind kind, Changing changing) {
        if (kind == Kind::Detaching && opened_ && !detached_)
            detached_.emplace(Current());
        changing();
        current_.reset();
        if (kind != Kind::Growth)
            onlyGrown_ = false;
        if (kind == Kind::Missable)
            seenAll_ = false;
    }

    void Reopen() {
        lines_.Open(Files().name);
        Fresh();
    }
    // The reader starts over on the file at the path as it is now.
    void Fresh() {
        opened_ = !Current().missing;
        detached_.reset();
        seenAll_ = true;
        onlyGrown_ = true;
    }
    // A look sees every change but a missable one, so the reader holds the file again.
    ResultLines::Change Look() {
        const ResultLines::Change change = lines_.Refresh();
        if (change == ResultLines::Change::StartedOver)
            Fresh();
        Require(!detached_);
        onlyGrown_ = true;
        return change;
    }

    void CountAll() {
        for (int step = 0; !lines_.IndexStep(size_t{1} << 20); ++step)
            Require(step < 4); // the file does not change meanwhile: no count goes on for ever
    }

    bool Held() const { return seenAll_ && onlyGrown_; }

    void CheckLine(int64_t line) {
        const ResultLines::Line shown = lines_.ShownLine(line);
        if (line >= lines_.LineCount()) {
            Require(shown.text.isEmpty() && !shown.cut);
            return;
        }
        const Split& file = Readers();
        if (Held()) {
            Require(line < file.Count() && !lines_.Stale());
            const std::string& expected = file.lines[static_cast<size_t>(line)];
            Require(shown.text == Decoded(expected, ResultLines::ShownLineBytes));
            Require(shown.cut == expected.size() > ResultLines::ShownLineBytes);
            return;
        }
        Require((shown.text.isEmpty() && lines_.Stale()) || file.shown.count(shown.text) == 1);
    }

    void CheckCopy(int64_t first, int64_t last, bool small) {
        const size_t maxBytes = small ? 8 : size_t{1} << 20;
        const std::optional<ResultLines::Bytes> bytes = lines_.LinesBytes(first, last);
        const std::optional<QString> copied = lines_.CopyText(first, last, maxBytes);
        if (last >= lines_.LineCount()) {
            Require(!bytes && !copied);
            return;
        }
        const Split& file = Readers();
        if (Held()) {
            Require(last < file.Count());
            const int64_t begin = file.starts[static_cast<size_t>(first)];
            const int64_t end = file.starts[static_cast<size_t>(last) + 1];
            // The last line counted ends where the count ended; the file may have grown since.
            Require(
                bytes && bytes->begin == begin &&
                (last + 1 < lines_.LineCount()
                     ? bytes->end == end
                     : bytes->end > file.starts[static_cast<size_t>(last)] && bytes->end <= end));
            Require(copied.has_value() == (static_cast<size_t>(end - begin) <= maxBytes));
            Require(!copied || *copied == file.Copied(first, last));
            return;
        }
        // Lines start after a line feed of the file the reader has open.
        if (bytes)
            Require(bytes->begin == 0 ||
                    (bytes->begin <= static_cast<int64_t>(file.bytes.size()) &&
                     file.bytes[static_cast<size_t>(bytes->begin) - 1] == '\n'));
        bool found = !copied;
        for (int64_t line = 0; !found && line + last - first < file.Count(); ++line)
            found = *copied == file.Copied(line, line + last - first);
        Require(found);
    }

    ResultLines lines_;
    bool seenAll_ = true;   // every change since the reader started over is one a look sees
    bool onlyGrown_ = true; // and since it last looked, the file has only grown
    bool opened_ = false;   // the reader has a file open, the one at the path when it started over
    mutable std::optional<Split> current_; // the file at the path, read when asked for
    std::optional<Split> detached_;        // the file the reader has open, taken from the path
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Script script(data, size);
    WriteAt(Files().file, O_TRUNC, std::string(), 0);
    const int64_t linesPerMark = 1 + script.Byte() % 8;
    const int64_t bytesPerMark = 1 + script.Byte() % 64;
    History history(linesPerMark, bytesPerMark);
    for (int step = 0; step < 200 && !script.Done(); ++step)
        history.Step(script);
    history.Settle();
    return 0;
}
