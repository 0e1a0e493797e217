#pragma once

// What the PulseAudio output's files share: small helpers over libpulse.
#include <pulse/pulseaudio.h>

#include <atomic>
#include <chrono>
#include <cstdint>

namespace pulse_support {

inline int64_t steadyNowNs() noexcept {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline void dropOperation(pa_operation* operation) {
    if (operation) pa_operation_unref(operation);
}

// The server holds `usec` of the stream, its own latency included (PA_STREAM_ADJUST_LATENCY);
// the rest is left to it.
inline pa_buffer_attr bufferAttributes(int64_t usec, const pa_sample_spec& format) {
    pa_buffer_attr attributes{};
    attributes.maxlength = static_cast<uint32_t>(-1);
    attributes.tlength =
        static_cast<uint32_t>(pa_usec_to_bytes(static_cast<pa_usec_t>(usec), &format));
    attributes.prebuf = static_cast<uint32_t>(-1);
    attributes.minreq = static_cast<uint32_t>(-1);
    attributes.fragsize = static_cast<uint32_t>(-1);
    return attributes;
}

// What the server was last asked to hold for a stream of this process: a machine busy enough to
// starve one stream starts the next (the next Play) where the last one had to grow to.
std::atomic<int64_t>& learnedBufferUsec();

}  // namespace pulse_support
