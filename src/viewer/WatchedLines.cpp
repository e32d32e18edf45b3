#include "viewer/WatchedLines.h"

#include <utility>

WatchedLines::WatchedLines(const Sizes& sizes, QObject* parent)
    : QObject(parent), sizes_(sizes), lines_(sizes.linesPerMark, sizes.bytesPerMark),
      counting_(sizes.slices, [this](size_t bytes) { return !lines_.IndexStep(bytes); }),
      search_(lines_, sizes.readBytes),
      // A search that has caught up with the count gives the count this turn of the events.
      finding_(sizes.slices,
               [this](size_t bytes) { return search_.Step(bytes) && !search_.Waiting(); }) {
    connect(&counting_, &TimeSlices::Sliced, this, &WatchedLines::Counting);
    connect(&finding_, &TimeSlices::Sliced, this, &WatchedLines::Searching);
    watch_.setInterval(WatchMilliseconds);
    connect(&watch_, &QTimer::timeout, this, &WatchedLines::Refresh);
    lookAgain_.setSingleShot(true);
    lookAgain_.setInterval(0);
    connect(&lookAgain_, &QTimer::timeout, this, &WatchedLines::Refresh);
}

void WatchedLines::Open(const QString& path) {
    StopFind();
    waitingLine_ = -1;
    keepPlace_ = runEnded_ = following_ = false;
    lines_.Open(path);
    emit Reset();
    CountAtOnce();
    watch_.start();
}

void WatchedLines::Close() {
    StopFind();
    waitingLine_ = -1;
    keepPlace_ = runEnded_ = following_ = false;
    counting_.Stop();
    watch_.stop();
    lookAgain_.stop();
    lines_.Close();
    emit Reset();
}

void WatchedLines::Refresh() {
    if (lines_.Path().isEmpty())
        return;
    const ResultLines::Change change = lines_.Refresh();
    if (change == ResultLines::Change::None)
        return;
    if (change == ResultLines::Change::StartedOver) {
        emit StartedOver();
        // Offsets found in the file as it was mean nothing in the new one.
        if (finding_.Running()) {
            StopFind();
            emit FindEnded(LineSearch::State::FileChanged, {});
        }
    }
    if (!Counted())
        counting_.Start();
    Recounted();
}

// The first step now, before the window's next event; the rest in slices between them.
void WatchedLines::CountAtOnce() {
    lines_.IndexStep(sizes_.slices.stepBytes);
    if (!Counted())
        counting_.Start();
    Recounted();
}

void WatchedLines::Counting() {
    if (Counted())
        counting_.Stop();
    Recounted();
}

// After the count went on, ended or started over. Views place themselves first, following the
// count and keeping or checking their place; only then does a settled file end both.
void WatchedLines::Recounted() {
    emit CountChanged();
    if (Settled())
        following_ = runEnded_ = false;
    if (waitingLine_ >= 0 && waitingLine_ < LineCount()) {
        emit GoToReached(std::exchange(waitingLine_, -1));
    } else if (waitingLine_ >= 0 && Settled()) {
        waitingLine_ = -1;
        emit GoToPastTheEnd();
    }
}

void WatchedLines::KeepPlace(bool keep) {
    keepPlace_ = keep;
    runEnded_ = !keep;
    Refresh();
    // What the run left, on screen at once, as when the file is opened.
    if (!keep)
        CountAtOnce();
}

WatchedLines::Place WatchedLines::PlaceOf(int64_t line) const {
    if (!Settled())
        return Place::Kept;
    return runEnded_ && line >= LineCount() ? Place::FromTheStart : Place::WithinTheFile;
}

void WatchedLines::Find(const QString& text, int64_t from, LineSearch::Direction direction) {
    search_.Start(text, from, direction);
    finding_.Start();
}

void WatchedLines::StopFind() {
    finding_.Stop();
    search_.Stop();
}

void WatchedLines::Searching() {
    if (search_.Now() == LineSearch::State::Running) {
        emit FindProgress(search_.Done());
        return;
    }
    finding_.Stop();
    emit FindEnded(search_.Now(), search_.Found());
}

WatchedLines::GoTo WatchedLines::GoToLine(int64_t line) {
    waitingLine_ = -1;
    if (line < LineCount()) {
        emit GoToReached(line);
        return GoTo::Reached;
    }
    if (Settled())
        return GoTo::PastTheEnd;
    waitingLine_ = line;
    return GoTo::WhenCounted;
}

ResultLines::Line WatchedLines::ShownLine(int64_t line) {
    ResultLines::Line shown = lines_.ShownLine(line);
    LookAgainIfStale();
    return shown;
}

std::optional<ResultLines::Bytes> WatchedLines::LinesBytes(int64_t first, int64_t last) {
    const std::optional<ResultLines::Bytes> bytes = lines_.LinesBytes(first, last);
    LookAgainIfStale();
    return bytes;
}

std::optional<QByteArray> WatchedLines::CopyUtf8(int64_t first, int64_t last, size_t maxBytes) {
    std::optional<QByteArray> text = lines_.CopyUtf8(first, last, maxBytes);
    LookAgainIfStale();
    return text;
}

std::optional<int64_t> WatchedLines::ShownCount() const {
    if (!Counted())
        return std::nullopt;
    return LineCount();
}

void WatchedLines::LookAgainIfStale() {
    if (lines_.Stale())
        lookAgain_.start();
}
