#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <string>

// A text to find in a file, as the file's bytes: encoded to Windows-1251 and matched without
// regard to case, letter for letter as the viewer shows the bytes ("ё" finds "Ё", "Q" finds
// "q"). A match never holds a line end, so it always lies within one line.
//
// Looking through a file of gigabytes is this scan, so it compares two bytes of the text at
// 32 (or, without AVX2, 16) places at a time, and looks closer only where both fit.
class Needle {
  public:
    // A text that is empty, holds a line end or a character that Windows-1251 lacks matches
    // nothing.
    explicit Needle(const QString& text);

    bool CanMatch() const { return !folded_.empty(); }
    // Its length in bytes, which is its length in characters.
    size_t Size() const { return folded_.size(); }

    // Where the first match at or after `from` starts, wholly within `size` bytes; `size`
    // when there is none.
    size_t Find(const char* bytes, size_t size, size_t from = 0) const;
    // Where the last match wholly within `size` bytes starts; `size` when there is none.
    size_t FindLast(const char* bytes, size_t size) const;

    // Whether the text matches at the start of `bytes`, which hold at least Size() bytes.
    bool MatchesAt(const char* bytes) const;

  private:
    // Two places of the text that the scan compares first, with the byte values that match
    // each: a letter's two cases, or one value twice.
    struct Probe {
        size_t at = 0;
        unsigned char one = 0;
        unsigned char other = 0;
    };

    size_t ScanFrom(const char* bytes, size_t size, size_t from) const;

    std::array<unsigned char, 256> fold_{}; // each byte's letter in lower case, or itself
    std::string folded_;                    // the text's bytes, folded
    Probe first_;
    Probe second_;
    bool probed_ = false; // every place has at most two values; else each start is compared
};
