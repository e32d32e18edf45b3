#include "viewer/Needle.h"

#include "shared/Windows1251.h"

#include <bit>
#include <cstdint>
#include <optional>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TARVELIX_AVX2 1
#endif

namespace {
// The lower-case letter of every byte as the viewer shows it, or the byte itself.
std::array<unsigned char, 256> FoldTable() {
    std::array<unsigned char, 256> fold{};
    for (size_t byte = 0; byte < fold.size(); ++byte) {
        const char value = static_cast<char>(byte);
        const QString lower = FromWindows1251(&value, 1).toLower();
        const std::optional<QByteArray> encoded = ToWindows1251Exactly(lower);
        fold[byte] = encoded && encoded->size() == 1 ? static_cast<unsigned char>(encoded->at(0))
                                                     : static_cast<unsigned char>(byte);
    }
    return fold;
}

// The starts in [from, ends) at which both places can match, tried in order until `matches`
// takes one. `scalar` is the slow path for the starts that no whole block is left for.
template <class Matches>
size_t ScanScalar(const char* bytes, size_t from, size_t ends, size_t at1, uint8_t one1,
                  uint8_t other1, size_t at2, uint8_t one2, uint8_t other2, Matches matches) {
    for (size_t start = from; start < ends; ++start) {
        const auto first = static_cast<uint8_t>(bytes[start + at1]);
        const auto second = static_cast<uint8_t>(bytes[start + at2]);
        if ((first == one1 || first == other1) && (second == one2 || second == other2) &&
            matches(start))
            return start;
    }
    return ends;
}

template <class Matches>
size_t ScanSse2(const char* bytes, size_t from, size_t ends, size_t at1, uint8_t one1,
                uint8_t other1, size_t at2, uint8_t one2, uint8_t other2, Matches matches) {
#if defined(__SSE2__)
    constexpr size_t Block = 16;
    const __m128i a1 = _mm_set1_epi8(static_cast<char>(one1));
    const __m128i b1 = _mm_set1_epi8(static_cast<char>(other1));
    const __m128i a2 = _mm_set1_epi8(static_cast<char>(one2));
    const __m128i b2 = _mm_set1_epi8(static_cast<char>(other2));
    for (; from + Block <= ends; from += Block) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from + at1));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from + at2));
        const __m128i both =
            _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(x, a1), _mm_cmpeq_epi8(x, b1)),
                          _mm_or_si128(_mm_cmpeq_epi8(y, a2), _mm_cmpeq_epi8(y, b2)));
        for (auto bits = static_cast<uint32_t>(_mm_movemask_epi8(both)); bits != 0;
             bits &= bits - 1) {
            const size_t start = from + static_cast<size_t>(std::countr_zero(bits));
            if (matches(start))
                return start;
        }
    }
#endif
    return ScanScalar(bytes, from, ends, at1, one1, other1, at2, one2, other2, matches);
}

#if defined(TARVELIX_AVX2)
template <class Matches>
__attribute__((target("avx2"))) size_t
ScanAvx2(const char* bytes, size_t from, size_t ends, size_t at1, uint8_t one1, uint8_t other1,
         size_t at2, uint8_t one2, uint8_t other2, Matches matches) {
    constexpr size_t Block = 32;
    const __m256i a1 = _mm256_set1_epi8(static_cast<char>(one1));
    const __m256i b1 = _mm256_set1_epi8(static_cast<char>(other1));
    const __m256i a2 = _mm256_set1_epi8(static_cast<char>(one2));
    const __m256i b2 = _mm256_set1_epi8(static_cast<char>(other2));
    for (; from + Block <= ends; from += Block) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + from + at1));
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + from + at2));
        const __m256i both =
            _mm256_and_si256(_mm256_or_si256(_mm256_cmpeq_epi8(x, a1), _mm256_cmpeq_epi8(x, b1)),
                             _mm256_or_si256(_mm256_cmpeq_epi8(y, a2), _mm256_cmpeq_epi8(y, b2)));
        for (auto bits = static_cast<uint32_t>(_mm256_movemask_epi8(both)); bits != 0;
             bits &= bits - 1) {
            const size_t start = from + static_cast<size_t>(std::countr_zero(bits));
            if (matches(start))
                return start;
        }
    }
    return ScanScalar(bytes, from, ends, at1, one1, other1, at2, one2, other2, matches);
}

const bool HasAvx2 = __builtin_cpu_supports("avx2");
#endif
} // namespace

Needle::Needle(const QString& text) {
    const std::optional<QByteArray> bytes = ToWindows1251Exactly(text);
    if (!bytes || bytes->isEmpty() || bytes->contains('\n') || bytes->contains('\r'))
        return;
    static const std::array<unsigned char, 256> fold = FoldTable();
    fold_ = fold;
    folded_.reserve(static_cast<size_t>(bytes->size()));
    for (const char byte : *bytes)
        folded_ += static_cast<char>(fold_[static_cast<unsigned char>(byte)]);

    // The first and the last byte: far apart, so a place where both fit is seldom anything
    // but a match.
    probed_ = true;
    const auto probe = [this](size_t at) {
        Probe found{at, 0, 0};
        int values = 0;
        const auto wanted = static_cast<unsigned char>(folded_[at]);
        for (size_t byte = 0; byte < fold_.size(); ++byte) {
            if (fold_[byte] != wanted)
                continue;
            (values++ == 0 ? found.one : found.other) = static_cast<unsigned char>(byte);
        }
        if (values == 1)
            found.other = found.one;
        probed_ = probed_ && values <= 2;
        return found;
    };
    first_ = probe(0);
    second_ = probe(folded_.size() - 1);
}

bool Needle::MatchesAt(const char* bytes) const {
    for (size_t i = 0; i < folded_.size(); ++i)
        if (fold_[static_cast<unsigned char>(bytes[i])] != static_cast<unsigned char>(folded_[i]))
            return false;
    return true;
}

size_t Needle::ScanFrom(const char* bytes, size_t size, size_t from) const {
    const size_t ends = size - folded_.size() + 1; // one past the last start that fits
    const auto matches = [this, bytes](size_t start) { return MatchesAt(bytes + start); };
    if (!probed_) {
        for (size_t start = from; start < ends; ++start)
            if (matches(start))
                return start;
        return size;
    }
    const size_t found =
#if defined(TARVELIX_AVX2)
        HasAvx2 ? ScanAvx2(bytes, from, ends, first_.at, first_.one, first_.other, second_.at,
                           second_.one, second_.other, matches)
                :
#endif
                ScanSse2(bytes, from, ends, first_.at, first_.one, first_.other, second_.at,
                         second_.one, second_.other, matches);
    return found < ends ? found : size;
}

size_t Needle::Find(const char* bytes, size_t size, size_t from) const {
    if (!CanMatch() || size < folded_.size() || from > size - folded_.size())
        return size;
    return ScanFrom(bytes, size, from);
}

size_t Needle::FindLast(const char* bytes, size_t size) const {
    size_t last = size;
    for (size_t at = Find(bytes, size); at < size; at = Find(bytes, size, at + 1))
        last = at;
    return last;
}
