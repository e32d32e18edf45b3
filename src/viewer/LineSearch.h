#pragma once

#include "viewer/Needle.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class ResultLines;

// Looks for a text through the lines of a file, from the line after (or before) a given one
// round the file to that line, in steps of a bounded number of bytes, so a window can go
// through gigabytes between its events and stop whenever the user says.
//
// Only the lines the reader has counted are looked at: a search that reaches the end of the
// count waits there until the count goes on or ends. A match is told by its line, found
// through the reader's index, and checked against the file again before it is told, so a file
// that changes under the search gives FileChanged, never a match at the wrong line.
class LineSearch {
  public:
    // Read at a time: as much as the processor's cache takes while it is looked through.
    static constexpr size_t DefaultChunkBytes = size_t{1} << 20;

    enum class Direction { Down, Up };
    enum class State { Idle, Running, Found, NotFound, FileChanged };
    struct Match {
        int64_t line = 0;
        int64_t column = 0;   // in characters from the start of the line
        int64_t length = 0;   // in characters
        bool wrapped = false; // went round the end (or the start) of the file to it
    };

    explicit LineSearch(ResultLines& lines, size_t chunkBytes = DefaultChunkBytes);

    // Starts looking for `text` in the lines after `line` (Down) or before it (Up), going on
    // round the file and through `line` itself. A text that can match nothing (empty, a line
    // end, a character that Windows-1251 lacks) is NotFound at once.
    void Start(const QString& text, int64_t line, Direction direction);
    void Stop() { state_ = State::Idle; }

    // Looks through up to about `bytes` more bytes. True while the search goes on.
    bool Step(size_t bytes);
    State Now() const { return state_; }
    // The search has come to the end of the count, which has to go on first.
    bool Waiting() const { return waiting_; }
    Direction Going() const { return direction_; }
    const Match& Found() const { return match_; }
    // How much of the file has been looked through, 0 to 1.
    double Done() const;

  private:
    // A stretch of the file in which matches may start and must end, looked through in
    // order: forwards or backwards.
    struct Stretch {
        int64_t begin = 0;
        int64_t end = -1; // -1: up to the end of the count
    };

    void StepDown(size_t& budget);
    void StepUp(size_t& budget);
    bool NextStretch();
    int64_t End(const Stretch& stretch) const;
    bool Read(int64_t offset, int64_t count);
    void Report(int64_t offset);

    ResultLines& lines_;
    const size_t chunkBytes_;
    std::optional<Needle> needle_;
    Direction direction_ = Direction::Down;
    State state_ = State::Idle;
    Stretch stretches_[2];
    int stretch_ = 0;    // the one being looked through
    int64_t at_ = 0;     // Down: the next start to look at; Up: the end of what is left
    int64_t looked_ = 0; // bytes looked through so far
    bool waiting_ = false;
    Match match_;
    std::vector<char> buffer_;
};
