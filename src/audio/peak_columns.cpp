#include "audio/peak_columns.h"

#include <algorithm>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

core::PeakPair peakOf(const float* samples, std::size_t count) {
    if (count == 0) return {};
    float low = samples[0];
    float high = samples[0];
    std::size_t i = 0;
#if defined(__SSE__)
    // Four lanes at a time: a song has tens of millions of samples, and the compiler does not
    // vectorize a float min/max on its own (it must keep the order for NaN).
    if (count >= 4) {
        __m128 lows = _mm_loadu_ps(samples);
        __m128 highs = lows;
        for (i = 4; i + 4 <= count; i += 4) {
            const __m128 four = _mm_loadu_ps(samples + i);
            lows = _mm_min_ps(lows, four);
            highs = _mm_max_ps(highs, four);
        }
        float lane[4];
        _mm_storeu_ps(lane, lows);
        low = std::min({lane[0], lane[1], lane[2], lane[3]});
        _mm_storeu_ps(lane, highs);
        high = std::max({lane[0], lane[1], lane[2], lane[3]});
    }
#endif
    for (; i < count; ++i) {
        low = std::min(low, samples[i]);
        high = std::max(high, samples[i]);
    }
    // Written so that a NaN, which fails every comparison, counts as full scale.
    return {low >= -1.0f ? std::min(low, 1.0f) : -1.0f,
            high <= 1.0f ? std::max(high, -1.0f) : 1.0f};
}

void columnsOf(const float* samples, std::size_t frames, int channels, int framesPerColumn,
               core::PeakPair* out) {
    const auto perColumn = static_cast<std::size_t>(framesPerColumn);
    const auto width = static_cast<std::size_t>(channels);
    for (std::size_t first = 0; first < frames; first += perColumn) {
        const std::size_t count = std::min(perColumn, frames - first);
        *out++ = peakOf(samples + first * width, count * width);
    }
}
