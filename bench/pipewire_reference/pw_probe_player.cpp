/*
 * Hands single pulses from the calling thread to PipeWire's process callback and records when each
 * will be presented. play() arms one pulse and waits; the next callback writes it, notes its time
 * and disarms. The atomics carry this exchange, so the callback needs no lock.
 */
#include "pipewire_reference/pw_probe_player.h"

#include <pipewire/pipewire.h>
#include <spa/param/audio/format-utils.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

void PwProbePlayer::onProcessFor(void* self) {
    static_cast<PwProbePlayer*>(self)->process();
}

PwProbePlayer::PwProbePlayer(const std::string& sinkName, int rate) : rate_(rate) {
    pw_properties* properties = pw_properties_new(
        PW_KEY_MEDIA_TYPE, "Audio", PW_KEY_MEDIA_CATEGORY, "Playback", PW_KEY_MEDIA_ROLE,
        "Production", PW_KEY_TARGET_OBJECT, sinkName.c_str(), PW_KEY_NODE_LATENCY, "8192/48000",
        PW_KEY_NODE_NAME, "tunemark-probe", nullptr);
    pw_ = openMonoStream("tunemark-probe", "Tunemark probe", properties,
                         processEventsFor<PwProbePlayer>(), this, PW_DIRECTION_OUTPUT, rate,
                         "cannot play into the sink through PipeWire");
}

PwProbePlayer::~PwProbePlayer() {
    close();
}

void PwProbePlayer::close() {
    closeMonoStream(pw_);
}

// Waits at most 500 x 2 ms, about a second, for each pulse, so a stalled graph cannot hang the
// caller. The limit of 16 also holds over the object's life, because played_ is not reset.
void PwProbePlayer::play(int count, int spacingMs) {
    count = std::min(count, kMaxPulses);
    for (int i = 0; i < count; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(spacingMs));
        armed_ = true;
        for (int wait = 0; wait < 500 && armed_.load(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Gives the last pulse time to reach the recorder before the caller looks for it.
    std::this_thread::sleep_for(std::chrono::milliseconds(spacingMs));
}

std::vector<int64_t> PwProbePlayer::presentedNs() const {
    return {presented_, presented_ + played_.load()};
}

void PwProbePlayer::process() {
    pw_buffer* buffer = pw_stream_dequeue_buffer(pw_.stream);
    if (!buffer) return;
    spa_data& data = buffer->buffer->datas[0];
    // A buffer without mapped memory still goes back to the stream, or it would be lost from the
    // pool.
    if (!data.data) {
        pw_stream_queue_buffer(pw_.stream, buffer);
        return;
    }
    uint64_t frames = data.maxsize / sizeof(float);
    // Zero means that the graph suggests no size, and the whole buffer is filled.
    if (buffer->requested > 0) frames = std::min<uint64_t>(frames, buffer->requested);
    auto* samples = static_cast<float*>(data.data);
    std::fill(samples, samples + frames, 0.0f);
    if (armed_.load() && played_.load() < kMaxPulses && frames > 0) {
        pw_time time{};
        pw_stream_get_time_n(pw_.stream, &time, sizeof(time));
        samples[0] = 0.9f;
        // The first sample of what is queued now is presented after the delay, once what is
        // already queued has played.
        const int64_t ahead =
            time.delay + static_cast<int64_t>(time.queued) + static_cast<int64_t>(time.buffered);
        // With 1536 samples ahead at a rate of 1/48000, the pulse is presented 32,000,000 ns after
        // the cycle's time. A zero denominator means that no rate is known yet.
        presented_[played_.load()] =
            time.now + (time.rate.denom > 0 ? ahead * 1'000'000'000 * time.rate.num /
                                                  static_cast<int64_t>(time.rate.denom)
                                            : 0);
        // Counted after its time is stored, so presentedNs() reads finished entries; disarming
        // last lets play() go on.
        played_.fetch_add(1);
        armed_ = false;
    }
    data.chunk->offset = 0;
    data.chunk->stride = sizeof(float);
    data.chunk->size = static_cast<uint32_t>(frames * sizeof(float));
    pw_stream_queue_buffer(pw_.stream, buffer);
}
