#include "viewer/CopiedText.h"

#include "shared/Windows1251.h"

CopiedText::CopiedText(size_t bytes)
    : text_(static_cast<qsizetype>(bytes) + 1, Qt::Uninitialized) {}

void CopiedText::Put(QChar c) {
    if (length_ == text_.size())
        text_.resize(length_ + 1);
    text_[length_++] = c;
    lines_ += c == u'\n';
}

void CopiedText::Add(const char* bytes, size_t count) {
    for (const QChar c : FromWindows1251(bytes, count)) {
        if (carriageReturn_ && c != u'\n')
            Put(u'\r');
        carriageReturn_ = c == u'\r';
        if (!carriageReturn_)
            Put(c);
    }
}

QString CopiedText::Finish() {
    if (carriageReturn_)
        Put(u'\r');
    carriageReturn_ = false;
    if (length_ == 0 || text_[length_ - 1] != u'\n')
        Put(u'\n');
    text_.truncate(length_);
    return std::move(text_);
}
