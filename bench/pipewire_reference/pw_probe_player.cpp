#include "pipewire_reference/pw_probe_player.h"

#include <pipewire/pipewire.h>
#include <spa/param/audio/format-utils.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

const pw_stream_events& probeEvents() {
    static const pw_stream_events events = [] {
        pw_stream_events e{};
        e.version = PW_VERSION_STREAM_EVENTS;
        e.process = [](void* self) { PwProbePlayer::onProcessFor(self); };
        return e;
    }();
    return events;
}

}  // namespace

void PwProbePlayer::onProcessFor(void* self) {
    static_cast<PwProbePlayer*>(self)->process();
}

PwProbePlayer::PwProbePlayer(const std::string& sinkName, int rate) : rate_(rate) {
    pw_init(nullptr, nullptr);
    loop_ = pw_thread_loop_new("tunemark-probe", nullptr);
    if (!loop_) throw std::runtime_error("cannot start PipeWire's loop");
    pw_properties* properties = pw_properties_new(
        PW_KEY_MEDIA_TYPE, "Audio", PW_KEY_MEDIA_CATEGORY, "Playback", PW_KEY_MEDIA_ROLE,
        "Production", PW_KEY_TARGET_OBJECT, sinkName.c_str(), PW_KEY_NODE_LATENCY, "8192/48000",
        PW_KEY_NODE_NAME, "tunemark-probe", nullptr);
    stream_ = pw_stream_new_simple(pw_thread_loop_get_loop(loop_), "Tunemark probe", properties,
                                   &probeEvents(), this);
    if (!stream_) {
        close();
        throw std::runtime_error("cannot make a PipeWire stream");
    }
    uint8_t buffer[1024];
    spa_pod_builder builder{};
    spa_pod_builder_init(&builder, buffer, sizeof(buffer));
    spa_audio_info_raw info{};
    info.format = SPA_AUDIO_FORMAT_F32;
    info.rate = static_cast<uint32_t>(rate);
    info.channels = 1;
    const spa_pod* params[1] = {spa_format_audio_raw_build(&builder, SPA_PARAM_EnumFormat, &info)};
    const auto flags = static_cast<pw_stream_flags>(
        PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS | PW_STREAM_FLAG_RT_PROCESS);
    if (pw_stream_connect(stream_, PW_DIRECTION_OUTPUT, PW_ID_ANY, flags, params, 1) < 0 ||
        pw_thread_loop_start(loop_) < 0) {
        close();
        throw std::runtime_error("cannot play into the sink through PipeWire");
    }
}

PwProbePlayer::~PwProbePlayer() {
    close();
}

void PwProbePlayer::close() {
    if (!loop_) return;
    pw_thread_loop_lock(loop_);
    if (stream_) pw_stream_disconnect(stream_);
    pw_thread_loop_unlock(loop_);
    pw_thread_loop_stop(loop_);
    if (stream_) pw_stream_destroy(stream_);
    stream_ = nullptr;
    pw_thread_loop_destroy(loop_);
    loop_ = nullptr;
}

void PwProbePlayer::play(int count, int spacingMs) {
    count = std::min(count, kMaxPulses);
    for (int i = 0; i < count; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(spacingMs));
        armed_ = true;
        for (int wait = 0; wait < 500 && armed_.load(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(spacingMs));
}

std::vector<int64_t> PwProbePlayer::presentedNs() const {
    return {presented_, presented_ + played_.load()};
}

void PwProbePlayer::process() {
    pw_buffer* buffer = pw_stream_dequeue_buffer(stream_);
    if (!buffer) return;
    spa_data& data = buffer->buffer->datas[0];
    if (!data.data) {
        pw_stream_queue_buffer(stream_, buffer);
        return;
    }
    uint64_t frames = data.maxsize / sizeof(float);
    if (buffer->requested > 0) frames = std::min<uint64_t>(frames, buffer->requested);
    auto* samples = static_cast<float*>(data.data);
    std::fill(samples, samples + frames, 0.0f);
    if (armed_.load() && played_.load() < kMaxPulses && frames > 0) {
        pw_time time{};
        pw_stream_get_time_n(stream_, &time, sizeof(time));
        samples[0] = 0.9f;
        // The first sample of what is queued now is presented after the delay, once what is
        // already queued has played.
        const int64_t ahead =
            time.delay + static_cast<int64_t>(time.queued) + static_cast<int64_t>(time.buffered);
        presented_[played_.load()] =
            time.now + (time.rate.denom > 0 ? ahead * 1'000'000'000 * time.rate.num /
                                                  static_cast<int64_t>(time.rate.denom)
                                            : 0);
        played_.fetch_add(1);
        armed_ = false;
    }
    data.chunk->offset = 0;
    data.chunk->stride = sizeof(float);
    data.chunk->size = static_cast<uint32_t>(frames * sizeof(float));
    pw_stream_queue_buffer(stream_, buffer);
}
