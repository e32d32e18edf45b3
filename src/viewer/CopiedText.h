#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

// Lines of the file as copying gives them: decoded from Windows-1251, each ending in "\n"
// whether the file ends it in CR LF or LF, and a last line without a line end given one.
// The bytes come in the pieces they are read in; a CR at the end of one piece still meets
// the LF at the start of the next.
class CopiedText {
  public:
    // Room for `bytes` bytes of the file, which copying never makes longer but by the one
    // line end it may add.
    explicit CopiedText(size_t bytes);

    void Add(const char* bytes, size_t count);
    // The text. Call once, after the last piece.
    QString Finish();
    // The lines it holds so far, counted by their line feeds.
    int64_t Lines() const { return lines_; }

  private:
    void Put(QChar c);

    QString text_;
    qsizetype length_ = 0;
    int64_t lines_ = 0;
    bool carriageReturn_ = false; // held back until the next byte says whether LF follows
};
