#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// A large file in which every line says where it is: line k holds k in fourteen digits and a
// space, then CR LF, so any line found can be checked against its number.
inline std::string NumberedLine(int64_t k) {
    char text[24];
    std::snprintf(text, sizeof text, "%014lld ", static_cast<long long>(k));
    return text;
}

inline std::string NumberedLines(int64_t count) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(count) * 17);
    for (int64_t k = 0; k < count; ++k)
        bytes.append(NumberedLine(k)).append("\r\n");
    return bytes;
}
