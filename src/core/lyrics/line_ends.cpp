#include "core/lyrics/line_ends.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__x86_64__) && defined(__SSE2__)
#include <immintrin.h>
#define TUNEMARK_LINE_ENDS_X86 1
#endif

namespace core::line_ends {

namespace {

constexpr std::size_t kBlock = 64;
constexpr char kEndOfFile = '\x1A';

// One block's line ends, a bit for each byte, and whether the block holds an end-of-file byte.
struct BlockEnds {
    std::uint64_t ends;
    bool endOfFile;
};

// The blocks are read whole, 64 bytes and the one after them (to tell a CR LF), so the bytes at
// `at` up to at[64] must be readable.
#if defined(TUNEMARK_LINE_ENDS_X86)

BlockEnds blockEndsSse2(const char* at) {
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i endOfFile = _mm_set1_epi8(kEndOfFile);
    std::uint64_t ends = 0;
    __m128i endsOfFile = _mm_setzero_si128();
    for (int part = 0; part < 4; ++part) {
        const char* const p = at + 16 * part;
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        const __m128i crAlone =
            _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(bytes, cr));
        const __m128i marked = _mm_or_si128(_mm_cmpeq_epi8(bytes, lf), crAlone);
        ends |= std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(marked))} << (16 * part);
        endsOfFile = _mm_or_si128(endsOfFile, _mm_cmpeq_epi8(bytes, endOfFile));
    }
    return {ends, _mm_movemask_epi8(endsOfFile) != 0};
}

// The same in two 32-byte halves: about half the instructions of the SSE2 form.
[[gnu::target("avx2")]] BlockEnds blockEndsAvx2(const char* at) {
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i endOfFile = _mm256_set1_epi8(kEndOfFile);
    std::uint64_t ends = 0;
    __m256i endsOfFile = _mm256_setzero_si256();
    for (int part = 0; part < 2; ++part) {
        const char* const p = at + 32 * part;
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
        const __m256i crAlone =
            _mm256_andnot_si256(_mm256_cmpeq_epi8(next, lf), _mm256_cmpeq_epi8(bytes, cr));
        const __m256i marked = _mm256_or_si256(_mm256_cmpeq_epi8(bytes, lf), crAlone);
        ends |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(marked))}
                << (32 * part);
        endsOfFile = _mm256_or_si256(endsOfFile, _mm256_cmpeq_epi8(bytes, endOfFile));
    }
    return {ends, _mm256_testz_si256(endsOfFile, endsOfFile) == 0};
}

#else

BlockEnds blockEndsPlain(const char* at) {
    BlockEnds block{0, false};
    for (unsigned i = 0; i < kBlock; ++i) {
        const bool marked = at[i] == '\n' || (at[i] == '\r' && at[i + 1] != '\n');
        block.ends |= std::uint64_t{marked} << i;
        block.endOfFile = block.endOfFile || at[i] == kEndOfFile;
    }
    return block;
}

#endif

// Hides a value from the optimiser, which would otherwise test it after each step and jump.
[[gnu::always_inline]] inline void opaque(std::uint64_t& value) {
    asm("" : "+r"(value));
}

// Writes the offsets of a block's line ends after `offset`; returns how many there are.
[[gnu::always_inline]] inline std::size_t writeOffsets(std::uint64_t bits, std::size_t offset,
                                                       std::uint32_t* out) {
    const auto count = static_cast<std::size_t>(std::popcount(bits));
    // Four without a test each, the surplus ones overwritten later: a test per line end is a
    // jump mispredicted whenever the lines' lengths vary, and few blocks hold more than four.
    for (std::size_t k = 0; k < 4; ++k) {
        opaque(bits);
        out[k] = static_cast<std::uint32_t>(offset + std::countr_zero(bits));
        bits &= bits - 1;
    }
    for (std::size_t k = 4; bits != 0; ++k) {
        out[k] = static_cast<std::uint32_t>(offset + std::countr_zero(bits));
        bits &= bits - 1;
    }
    return count;
}

// Adds a block's line ends to `found`; false once an end-of-file byte has ended the data.
[[gnu::always_inline]] inline bool addBlock(BlockEnds here, std::string_view data,
                                            std::size_t block, std::size_t from,
                                            std::uint32_t* ends, Found& found) {
    if (here.endOfFile) [[unlikely]] {
        const std::size_t bytes = std::min(data.size() - block, kBlock);
        const auto* stop = static_cast<const char*>(std::memchr(&data[block], kEndOfFile, bytes));
        const auto at = static_cast<std::size_t>(stop - data.data());
        here.ends &= (std::uint64_t{1} << (at - block)) - 1;
        found.endOfFile = at;
    }
    found.count += writeOffsets(here.ends, block - from, ends + found.count);
    return found.endOfFile == kNoEndOfFile;
}

template <BlockEnds (*kBlockEnds)(const char*)>
Found findWith(std::string_view data, std::size_t from, std::uint32_t* ends) {
    const std::size_t to = std::min(from + kStretch, data.size());
    // The blocks that have a byte after them are read in place; the last one is copied out.
    const std::size_t inPlace = data.size() > kBlock ? std::min(to, data.size() - kBlock) : 0;
    Found found;
    std::size_t block = from;
    for (; block < inPlace; block += kBlock) {
        if (!addBlock(kBlockEnds(&data[block]), data, block, from, ends, found)) return found;
    }
    if (block < to) {
        // The last bytes, behind zeros: a CR as the very last byte is a line end.
        char tail[kBlock + 1] = {};
        std::memcpy(tail, &data[block], data.size() - block);
        addBlock(kBlockEnds(tail), data, block, from, ends, found);
    }
    return found;
}

using Finder = Found (*)(std::string_view, std::size_t, std::uint32_t*);

#if defined(TUNEMARK_LINE_ENDS_X86)

Found findSse2(std::string_view data, std::size_t from, std::uint32_t* ends) {
    return findWith<blockEndsSse2>(data, from, ends);
}

// Flattened, so the block search is inlined into code built for AVX2 (with the bit counting of
// BMI and POPCNT, which every processor with AVX2 has).
[[gnu::target("avx2,bmi,popcnt"), gnu::flatten]] Found findAvx2(std::string_view data,
                                                                std::size_t from,
                                                                std::uint32_t* ends) {
    return findWith<blockEndsAvx2>(data, from, ends);
}

Finder chosenFinder() {
    __builtin_cpu_init();
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                      __builtin_cpu_supports("popcnt");
    return avx2 ? findAvx2 : findSse2;
}

#else

Finder chosenFinder() {
    return findWith<blockEndsPlain>;
}

#endif

}  // namespace

Found find(std::string_view data, std::size_t from, std::uint32_t* ends) {
    static const Finder finder = chosenFinder();
    return finder(data, from, ends);
}

Found findWithoutAvx2(std::string_view data, std::size_t from, std::uint32_t* ends) {
#if defined(TUNEMARK_LINE_ENDS_X86)
    return findSse2(data, from, ends);
#else
    return findWith<blockEndsPlain>(data, from, ends);
#endif
}

}  // namespace core::line_ends
