#include "resultfile/ResultFormat.h"

#include "entry/GeneratorState.h"
#include "resultfile/Windows1251.h"

#include <charconv>

size_t FormatCombinationLine(const GeneratorState& state, char* line) {
    char* out = line;
    for (int32_t d = 1; d <= state.M; ++d) {
        const int32_t value = state.Current[d];
        if (value < 10)
            *out++ = '0';
        out = std::to_chars(out, line + MaxCombinationLineBytes, value).ptr;
        *out++ = ' ';
    }
    *out++ = '\r';
    *out++ = '\n';
    return static_cast<size_t>(out - line);
}

QByteArray ResultHeader(const GeneratorState& state) {
    QString header = QStringLiteral("Тип игры - ") + state.GameName + QStringLiteral("\r\n");
    header += QStringLiteral("Введены цифры: ");
    for (int32_t i = 1; i <= state.N; ++i)
        header += QString::number(state.Numbers[i]) + u' ';
    header += QStringLiteral("\r\nКоличество комбинаций - ") +
              QString::number(state.TotalCombinations) + QStringLiteral("\r\n");
    return ToWindows1251(header);
}
