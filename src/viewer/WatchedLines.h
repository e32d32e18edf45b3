#pragma once

#include "viewer/LineCheck.h"
#include "viewer/LineSearch.h"
#include "viewer/ResultLines.h"
#include "viewer/TimeSlices.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstddef>
#include <cstdint>
#include <optional>

// The lines of a file as the viewer keeps them, without a widget: the reader (ResultLines),
// its count, run in time slices between the events, and a look at the file every
// WatchMilliseconds, the search, the line that waits for the count, and the place a view
// keeps while a run writes the file. It says by signals what changed; the view and the
// status line listen.
//
// Lines are reachable as soon as they are counted. A file that grew is counted on; one that
// was cut, replaced or rewritten starts over (StartedOver), and so does one that a read finds
// other than counted, at once rather than at the next look.
//
// A question over the whole file is one more client of this object, as the search is: an
// engine that steps through Reader() as far as the count has gone (LineSearch), driven by a
// TimeSlices of Slices(), going on as the count does and stopping at StartedOver.
class WatchedLines : public QObject {
    Q_OBJECT

  public:
    static constexpr int WatchMilliseconds = 500;

    // How the file is cut up: the reader's marks, a search's reads, and the steps and slices
    // of the work between the events. The defaults suit files of any size; tests give small
    // ones, so that a file of a few KiB crosses every boundary that one of gigabytes does.
    struct Sizes {
        int64_t linesPerMark = ResultLines::DefaultLinesPerMark;
        int64_t bytesPerMark = ResultLines::DefaultBytesPerMark;
        size_t readBytes = LineSearch::DefaultChunkBytes;
        TimeSlices::Budget slices;
    };

    explicit WatchedLines(const Sizes& sizes, QObject* parent = nullptr);

    // Starts on the file at `path`; the first step is counted at once, so its first lines
    // show before the window does, and the rest between the events.
    void Open(const QString& path);
    // Lets the file go.
    void Close();
    // Looks at the file again: a file that grew is counted on, a changed one anew.
    void Refresh();

    int64_t LineCount() const { return lines_.LineCount(); }
    bool Counted() const { return lines_.Counted(); }
    // The count has ended and no run writes the file: a line past the count is not coming.
    bool Settled() const { return Counted() && !keepPlace_; }

    // The reader, for an engine that steps through the file; and what its slices take.
    ResultLines& Reader() { return lines_; }
    const TimeSlices::Budget& Slices() const { return sizes_.slices; }

    // Reads for showing and copying (ResultLines). A read that finds the file other than
    // counted gives nothing, and makes the file be looked at again at once.
    ResultLines::Line ShownLine(int64_t line);
    std::optional<ResultLines::Bytes> LinesBytes(int64_t first, int64_t last);
    std::optional<QByteArray> CopyUtf8(int64_t first, int64_t last, size_t maxBytes);

    // While a run writes the file: a view keeps its place, past the lines written so far too,
    // until the run writes them; when the run ends, a place that the finished file does not
    // reach goes back to line 1.
    void KeepPlace(bool keep);
    enum class Place {
        Kept,          // as it is, past the count too: the count goes on, or a run writes
        WithinTheFile, // brought within the lines the file has
        FromTheStart,  // back to line 1: a run has ended and left the file too short for it
    };
    // What a view does with its place, its current line at `line`, on CountChanged.
    Place PlaceOf(int64_t line) const;

    // Ctrl+End before the count ends: a view's current line goes down with the count, to the
    // last line counted at every CountChanged, until the count ends or StopFollowing().
    void FollowCount() { following_ = !Counted(); }
    void StopFollowing() { following_ = false; }
    bool Following() const { return following_; }

    // Looks for `text` after (Down) or before (Up) line `from`, round the file, as far as the
    // count has gone and on as it goes on. Ends with FindEnded.
    void Find(const QString& text, int64_t from, LineSearch::Direction direction);
    // Stops a search without a word.
    void StopFind();
    bool Finding() const { return finding_.Running(); }

    enum class GoTo { Reached, WhenCounted, PastTheEnd };
    // Asks for line `line` (from 0): GoToReached at once when it is counted, or once the
    // count reaches it; past the end of a settled file it is refused.
    GoTo GoToLine(int64_t line);
    // Forgets a line that waits for the count.
    void CancelGoTo() { waitingLine_ = -1; }

    // The check of numbers applied to the lines (LineCheck); with none, every line passes.
    const LineCheck& Check() const { return check_; }
    // The lines that pass it in the whole file, once counted: with no check every line of the
    // file, once the file is counted; nothing while a count goes on.
    std::optional<int64_t> ShownCount() const;

  signals:
    // Open() or Close(): another file, or none. Views start again from its first line.
    void Reset();
    // The file is not the one counted any more (cut, replaced, rewritten): the count starts
    // from nothing, and whatever was found in the old bytes is void. CountChanged follows.
    void StartedOver();
    // The count went on, ended, or started over: LineCount() or Counted() changed.
    void CountChanged();
    // A search that goes on: how much of the file it has looked through, 0 to 1.
    void FindProgress(double done);
    // A search ended by itself: found, not found, or the file changed under it.
    void FindEnded(LineSearch::State state, const LineSearch::Match& match);
    // The line asked of GoToLine() is counted: views make it their current line.
    void GoToReached(int64_t line);
    // The line that waited is past the end of the file, now settled.
    void GoToPastTheEnd();
    // The check was applied or dropped, or its count went on or ended: Check() or ShownCount()
    // may say otherwise now.
    void CheckChanged();

  private:
    void CountAtOnce();
    void Counting();
    void Recounted();
    void Searching();
    void LookAgainIfStale();

    const Sizes sizes_;
    ResultLines lines_;
    TimeSlices counting_;
    QTimer watch_;
    QTimer lookAgain_; // a read found the file changed: look before the next watch
    LineSearch search_;
    TimeSlices finding_;
    int64_t waitingLine_ = -1; // a line to go to once the count reaches it
    bool keepPlace_ = false;   // a run writes the file
    bool runEnded_ = false;    // and has ended: see that a view's place is in the file
    bool following_ = false;
    LineCheck check_;
};
