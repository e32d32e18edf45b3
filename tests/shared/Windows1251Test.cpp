// The program's one code page, both ways.

#include "shared/Windows1251.h"

#include <gtest/gtest.h>

#include <QStringDecoder>

namespace {

TEST(Windows1251, ReadsEveryByteAsQtDoesButTheUndefinedOneAsReplacement) {
    QStringDecoder qt("windows-1251");
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const QString ours = FromWindows1251(&c, 1);
        ASSERT_EQ(ours.size(), 1);
        if (byte == 0x98)
            EXPECT_EQ(ours[0], QChar(0xFFFD));
        else
            EXPECT_EQ(ours, qt.decode(QByteArrayView(&c, 1))) << "byte " << byte;
    }
    // And back: every text the program writes reads as it was.
    const QString header = QString::fromUtf8("Тип игры - Пик 5 Ёё №");
    const QByteArray bytes = ToWindows1251(header);
    EXPECT_EQ(FromWindows1251(bytes.constData(), static_cast<size_t>(bytes.size())), header);
}

} // namespace
