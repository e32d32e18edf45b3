#include "viewer/LineSearch.h"

#include "viewer/ResultLines.h"

#include <algorithm>

LineSearch::LineSearch(ResultLines& lines, size_t chunkBytes)
    : lines_(lines), chunkBytes_(std::max<size_t>(chunkBytes, 1)) {}

void LineSearch::Start(const QString& text, int64_t line, Direction direction) {
    needle_.emplace(text);
    direction_ = direction;
    match_ = {};
    looked_ = 0;
    stretch_ = 0;
    waiting_ = false;
    state_ = State::NotFound;
    if (!needle_->CanMatch() || line < 0 || line >= lines_.LineCount())
        return;
    const std::optional<ResultLines::Bytes> bytes = lines_.LinesBytes(line, line);
    if (!bytes) {
        state_ = State::FileChanged;
        return;
    }
    // Down: the lines after `line` to the end, then from the start through `line`. Up: the
    // lines before `line` back to the start, then from the end back through `line`.
    if (direction == Direction::Down) {
        stretches_[0] = {bytes->end, -1};
        stretches_[1] = {0, bytes->end};
        at_ = bytes->end;
    } else {
        stretches_[0] = {0, bytes->begin};
        stretches_[1] = {bytes->begin, -1};
        at_ = bytes->begin;
    }
    // Room for a chunk of starts and the rest of a match that begins at the last of them.
    buffer_.resize(chunkBytes_ + needle_->Size() - 1);
    state_ = State::Running;
}

double LineSearch::Done() const {
    const int64_t total = std::max<int64_t>(lines_.CountedBytes(), 1);
    return std::min(static_cast<double>(looked_) / static_cast<double>(total), 1.0);
}

int64_t LineSearch::End(const Stretch& stretch) const {
    return stretch.end < 0 ? lines_.CountedBytes() : stretch.end;
}

bool LineSearch::Step(size_t bytes) {
    waiting_ = false;
    while (state_ == State::Running && bytes > 0 && !waiting_)
        direction_ == Direction::Down ? StepDown(bytes) : StepUp(bytes);
    return state_ == State::Running;
}

// The next stretch, or NotFound after the second. False when there is none.
bool LineSearch::NextStretch() {
    if (stretch_ == 1) {
        state_ = State::NotFound;
        return false;
    }
    stretch_ = 1;
    at_ = direction_ == Direction::Down ? stretches_[1].begin : -1;
    return true;
}

void LineSearch::StepDown(size_t& budget) {
    const auto size = static_cast<int64_t>(needle_->Size());
    const Stretch& stretch = stretches_[stretch_];
    const int64_t end = End(stretch);
    if (at_ + size > end) {
        // Matches may still start here once the count reaches further.
        if (stretch.end < 0 && !lines_.Counted()) {
            waiting_ = true;
            return;
        }
        NextStretch();
        return;
    }
    const int64_t count = std::min(static_cast<int64_t>(buffer_.size()), end - at_);
    if (!Read(at_, count))
        return;
    const auto length = static_cast<size_t>(count);
    const size_t found = needle_->Find(buffer_.data(), length);
    if (found < length) {
        Report(at_ + static_cast<int64_t>(found));
        return;
    }
    // Every start up to the last one that leaves room for a whole match has been looked at.
    const int64_t advanced = count - size + 1;
    at_ += advanced;
    looked_ += advanced;
    budget -= std::min(budget, length);
}

void LineSearch::StepUp(size_t& budget) {
    const auto size = static_cast<int64_t>(needle_->Size());
    const Stretch& stretch = stretches_[stretch_];
    if (at_ < 0) {
        // From the end of the file: only once the count has found it.
        if (!lines_.Counted()) {
            waiting_ = true;
            return;
        }
        at_ = End(stretch);
    }
    if (at_ - stretch.begin < size) {
        NextStretch();
        return;
    }
    const int64_t from = std::max(stretch.begin, at_ - static_cast<int64_t>(buffer_.size()));
    const int64_t count = at_ - from;
    if (!Read(from, count))
        return;
    const auto length = static_cast<size_t>(count);
    const size_t found = needle_->FindLast(buffer_.data(), length);
    if (found < length) {
        Report(from + static_cast<int64_t>(found));
        return;
    }
    looked_ += count - size + 1;
    // What is left ends where a match starting just before `from` would end.
    at_ = from == stretch.begin ? stretch.begin : from + size - 1;
    budget -= std::min(budget, length);
}

bool LineSearch::Read(int64_t offset, int64_t count) {
    if (lines_.ReadBytes(offset, buffer_.data(), static_cast<size_t>(count)) == count)
        return true;
    state_ = State::FileChanged; // cut shorter than the count says
    return false;
}

// The match at byte `offset` as a line and a column, once the file is seen to still hold it
// there.
void LineSearch::Report(int64_t offset) {
    const auto size = static_cast<int64_t>(needle_->Size());
    state_ = State::FileChanged; // until the match is seen where the index has it
    const std::optional<int64_t> line = lines_.LineOfByte(offset);
    if (!line)
        return;
    const std::optional<ResultLines::Bytes> bytes = lines_.LinesBytes(*line, *line);
    if (!bytes || offset < bytes->begin || offset + size > bytes->end)
        return;
    if (!Read(offset, size) || !needle_->MatchesAt(buffer_.data()))
        return;
    match_ = {*line, offset - bytes->begin, size, stretch_ == 1};
    state_ = State::Found;
}
