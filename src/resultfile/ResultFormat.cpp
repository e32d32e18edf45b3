/*
 * Turns a run's numbers into the result file's bytes: combination lines formatted into a caller's
 * buffer, the byte count of one number for sizing the file ahead, and the three header lines
 * converted to Windows-1251.
 */
#include "resultfile/ResultFormat.h"

#include "entry/GeneratorState.h"
#include "shared/Windows1251.h"

#include <algorithm>
#include <charconv>

size_t FormatCombinationLine(const GeneratorState& state, char* line) {
    char* out = line;
    for (int32_t d = 1; d <= state.M; ++d) {
        const int32_t value = state.Current[d];
        // Example: 7 becomes "07 " and 23 becomes "23 ".
        if (value < 10)
            *out++ = '0';
        out = std::to_chars(out, line + MaxCombinationLineBytes, value).ptr;
        *out++ = ' ';
    }
    *out++ = '\r';
    *out++ = '\n';
    return static_cast<size_t>(out - line);
}

size_t CombinationNumberBytes(int32_t value) {
    char digits[12];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    // Mirrors FormatCombinationLine: 7 gives 1 + 1 + 1 = 3 bytes, and 23 gives 0 + 2 + 1 = 3.
    return (value < 10 ? 1 : 0) + static_cast<size_t>(end - digits) + 1;
}

QByteArray ResultHeader(const GeneratorState& state) {
    // Numbers[0] is unused, and the run's numbers sit at positions 1 to count.
    const auto count = static_cast<size_t>(GeneratorState::NumbersInRun(state.N));
    return ResultHeader(state.GameName, std::span(state.Numbers).subspan(1, count),
                        state.TotalCombinations);
}

QByteArray ResultHeader(const QString& gameName, std::span<const int32_t> numbers,
                        int32_t totalCombinations) {
    QString header = QStringLiteral("Тип игры - ") + gameName + QStringLiteral("\r\n");
    header += QStringLiteral("Введены цифры: ");
    for (const int32_t number : numbers)
        header += QString::number(number) + u' ';
    header += QStringLiteral("\r\nКоличество комбинаций - ") + QString::number(totalCombinations) +
              QStringLiteral("\r\n");
    return ToWindows1251(header);
}
