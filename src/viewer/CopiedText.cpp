#include "viewer/CopiedText.h"

#include "shared/Windows1251.h"

#include <algorithm>

namespace {
// Each byte of the code page as UTF-8: its length, then up to three bytes.
struct Utf8 {
    char length = 0;
    std::array<char, 3> bytes{};
};

std::array<Utf8, 256> Utf8Table() {
    std::array<Utf8, 256> table{};
    for (size_t byte = 0; byte < table.size(); ++byte) {
        const char value = static_cast<char>(byte);
        const QByteArray utf8 = FromWindows1251(&value, 1).toUtf8();
        table[byte].length = static_cast<char>(utf8.size());
        for (qsizetype i = 0; i < utf8.size(); ++i)
            table[byte].bytes[static_cast<size_t>(i)] = utf8[i];
    }
    return table;
}
} // namespace

CopiedText::CopiedText(size_t bytes) {
    text_.reserve(static_cast<qsizetype>(bytes) + 1);
}

void CopiedText::Put(unsigned char byte) {
    static const std::array<Utf8, 256> table = Utf8Table();
    if (byte < 0x80) {
        text_ += static_cast<char>(byte);
        lines_ += byte == '\n';
        return;
    }
    const Utf8& utf8 = table[byte];
    text_.append(utf8.bytes.data(), utf8.length);
}

void CopiedText::Add(const char* bytes, size_t count) {
    size_t at = 0;
    while (at < count) {
        // A run of plain ASCII goes in whole: most of a result file is digits and spaces.
        size_t end = at;
        while (!carriageReturn_ && end < count && static_cast<unsigned char>(bytes[end]) < 0x80 &&
               bytes[end] != '\r')
            ++end;
        if (end > at) {
            text_.append(bytes + at, static_cast<qsizetype>(end - at));
            lines_ += std::count(bytes + at, bytes + end, '\n');
            at = end;
            continue;
        }
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        if (carriageReturn_ && byte != '\n')
            Put('\r');
        carriageReturn_ = byte == '\r';
        if (!carriageReturn_)
            Put(byte);
    }
}

QByteArray CopiedText::Finish() {
    if (carriageReturn_)
        Put('\r');
    carriageReturn_ = false;
    if (text_.isEmpty() || !text_.endsWith('\n'))
        Put('\n');
    return std::move(text_);
}
