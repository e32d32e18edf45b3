#include "viewer/PaintedText.h"

#include <algorithm>

namespace {
// The painted column after character `c` when it starts at painted column `at`.
int64_t After(QChar c, int64_t at) {
    return c == u'\t' ? (at / TabWidth + 1) * TabWidth : at + 1;
}
} // namespace

QString PaintedText(const ResultLines::Line& line) {
    QString shown;
    shown.reserve(line.text.size() + 1);
    for (const QChar c : line.text) {
        if (c == u'\t') {
            do
                shown += u' ';
            while (shown.size() % TabWidth != 0);
        } else if (c.unicode() < 0x20) {
            shown += QChar(0x2400 + c.unicode());
        } else if (c.unicode() == 0x7F) {
            shown += QChar(0x2421);
        } else {
            shown += c;
        }
    }
    if (line.cut)
        shown += QChar(0x2026);
    return shown;
}

int64_t PaintedColumn(const QString& text, int64_t column) {
    int64_t painted = 0;
    for (int64_t i = 0; i < column && i < text.size(); ++i)
        painted = After(text[static_cast<qsizetype>(i)], painted);
    return painted + std::max<int64_t>(column - text.size(), 0);
}

int64_t TextColumn(const QString& text, int64_t painted) {
    int64_t at = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int64_t next = After(text[i], at);
        if (painted < next)
            return i;
        at = next;
    }
    return text.size() + std::max<int64_t>(painted - at, 0);
}
