#include "viewer/LineEnds.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Processors without a popcount instruction still run the plain build; those that have one
// count twice as fast with it.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TARVELIX_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define TARVELIX_POPCOUNT_CLONES
#endif

namespace {
constexpr size_t Block = 64;

// One bit for each line feed among 64 bytes, the first byte in the lowest bit.
inline uint64_t LineFeedMask(const char* bytes) {
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8('\n');
    uint64_t mask = 0;
    for (int part = 0; part < 4; ++part) {
        const __m128i chunk = _mm_loadu_si128(
            reinterpret_cast<const __m128i*>(bytes + static_cast<ptrdiff_t>(part) * 16));
        const auto bits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, lineFeed)));
        mask |= static_cast<uint64_t>(bits) << (part * 16);
    }
    return mask;
#else
    uint64_t mask = 0;
    for (size_t i = 0; i < Block; ++i)
        mask |= static_cast<uint64_t>(bytes[i] == '\n') << i;
    return mask;
#endif
}

// The position of the n-th set bit (from 1) of a mask that has at least n.
inline int NthBit(uint64_t mask, int64_t n) {
    while (--n > 0)
        mask &= mask - 1;
    return std::countr_zero(mask);
}
} // namespace

TARVELIX_POPCOUNT_CLONES
size_t FindLineEnd(const char* bytes, size_t size, int64_t wanted, int64_t& found) {
    found = 0;
    if (wanted <= 0)
        return size;
    size_t at = 0;
    for (; at + Block <= size; at += Block) {
        const uint64_t mask = LineFeedMask(bytes + at);
        const int count = std::popcount(mask);
        if (count >= wanted - found) {
            const int bit = NthBit(mask, wanted - found);
            found = wanted;
            return at + static_cast<size_t>(bit);
        }
        found += count;
    }
    for (; at < size; ++at)
        if (bytes[at] == '\n' && ++found == wanted)
            return at;
    return size;
}
