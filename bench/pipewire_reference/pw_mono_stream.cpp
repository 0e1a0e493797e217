/*
 * Opens and closes the stream and the thread loop that the probe and the recorder each own.
 * Opening builds loop, stream and format in turn, and a failure at any step undoes the earlier
 * ones before throwing. Audio then reaches the owner through the process callback until the stream
 * is closed.
 */
#include "pipewire_reference/pw_mono_stream.h"

#include <spa/param/audio/format-utils.h>

#include <cstdint>
#include <stdexcept>

PwMonoStream openMonoStream(const char* loopName, const char* title, pw_properties* properties,
                            const pw_stream_events& events, void* self, pw_direction direction,
                            int rate, const char* failure) {
    pw_init(nullptr, nullptr);
    PwMonoStream open;
    open.loop = pw_thread_loop_new(loopName, nullptr);
    if (!open.loop) {
        // Only this path frees the properties: pw_stream_new_simple takes them over, even when it
        // fails.
        pw_properties_free(properties);
        throw std::runtime_error("cannot start PipeWire's loop");
    }
    open.stream =
        pw_stream_new_simple(pw_thread_loop_get_loop(open.loop), title, properties, &events, self);
    if (!open.stream) {
        closeMonoStream(open);
        throw std::runtime_error("cannot make a PipeWire stream");
    }
    // The format is built inside this buffer and params points into it, so it must live until
    // pw_stream_connect returns.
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
    if (pw_stream_connect(open.stream, direction, PW_ID_ANY, flags, params, 1) < 0 ||
        pw_thread_loop_start(open.loop) < 0) {
        closeMonoStream(open);
        throw std::runtime_error(failure);
    }
    return open;
}

// The loop is unlocked before it is stopped, since stopping waits for its thread, which may need
// the lock. The stream goes before the loop it belongs to.
void closeMonoStream(PwMonoStream& open) {
    if (!open.loop) return;
    pw_thread_loop_lock(open.loop);
    if (open.stream) pw_stream_disconnect(open.stream);
    pw_thread_loop_unlock(open.loop);
    pw_thread_loop_stop(open.loop);
    if (open.stream) pw_stream_destroy(open.stream);
    open.stream = nullptr;
    pw_thread_loop_destroy(open.loop);
    open.loop = nullptr;
}
