#pragma once

#include <QByteArray>
#include <array>
#include <cstddef>
#include <cstdint>

// Lines of the file as copying gives them: decoded from Windows-1251 into UTF-8, each ending
// in "\n" whether the file ends it in CR LF or LF, and a last line without a line end given
// one. The bytes come in the pieces they are read in; a CR at the end of one piece still
// meets the LF at the start of the next.
//
// UTF-8 is what the clipboard hands to other programs, so the text is held once, in about
// as many bytes as the file's lines take (two for a Cyrillic letter), rather than as UTF-16
// at twice that and converted again for every paste.
class CopiedText {
  public:
    // Room for `bytes` bytes of the file, which is all that text in Latin letters and digits
    // needs; other letters make it grow.
    explicit CopiedText(size_t bytes);

    void Add(const char* bytes, size_t count);
    // The text as UTF-8. Call once, after the last piece.
    QByteArray Finish();
    // The lines it holds so far, counted by their line feeds.
    int64_t Lines() const { return lines_; }

  private:
    void Put(unsigned char byte);

    QByteArray text_;
    int64_t lines_ = 0;
    bool carriageReturn_ = false; // held back until the next byte says whether LF follows
};
