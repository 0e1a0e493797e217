#include "audio/pulse_audio_output.h"

#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>

#include "audio/pulse_support.h"
#include "audio/server_buffer_target.h"
#include "core/songs/audio_player.h"

using namespace core;
using namespace pulse_support;

namespace {

// On a server that takes audio a block per cycle, a timing report at most this often while the
// position is read: enough of them fall late in a cycle within a fraction of a second.
constexpr int64_t kBlockServerAskNs = 10'000'000;
// A server that accepts the connection but never answers must not hang the first Play.
constexpr pa_usec_t kConnectTimeoutUsec = 3 * PA_USEC_PER_SEC;

}  // namespace

PulseAudioOutput::PulseAudioOutput(int sampleRate, int channels, Callback callback, void* userData)
    : callback_(callback),
      userData_(userData),
      sampleRate_(sampleRate),
      channels_(static_cast<std::size_t>(channels)),
      frameBytes_(sizeof(float) * static_cast<std::size_t>(channels)),
      position_(sampleRate),
      bufferUsec_(learnedBufferUsec().load()) {
    try {
        connect(sampleRate, channels);
    } catch (...) {
        close();
        throw;
    }
}

PulseAudioOutput::~PulseAudioOutput() {
    close();
}

void PulseAudioOutput::connect(int sampleRate, int channels) {
    // First: the server asks for audio as soon as the stream exists. Idle until the first
    // restart. The ring holds as much as the server may ask for at its longest, so a refill after
    // a long wait for a CPU comes from audio already decoded.
    const auto ringFrames = static_cast<std::size_t>(server_buffer::kLongestUsec *
                                                     static_cast<int64_t>(sampleRate) / 1'000'000);
    ahead_ = std::make_unique<DecodeAhead>(callback_, userData_, channels_, ringFrames,
                                           &PulseAudioOutput::onDecoded, this);
    mainloop_ = pa_threaded_mainloop_new();
    if (!mainloop_) throw AudioError("No audio device: cannot start the sound server's loop");
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Tunemark");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, "tunemark");
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "music");
    context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(mainloop_), "Tunemark",
                                            properties);
    pa_proplist_free(properties);
    if (!context_) throw AudioError("No audio device: cannot talk to a sound server");
    pa_context_set_state_callback(context_, &PulseAudioOutput::onContextState, this);
    // No autospawn: where no server runs, SDL is the output, not a server started for us.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        throw AudioError(std::string("No audio device: ") +
                         pa_strerror(pa_context_errno(context_)));
    }
    if (pa_threaded_mainloop_start(mainloop_) < 0) {
        throw AudioError("No audio device: cannot start the sound server's loop");
    }

    pa_threaded_mainloop_lock(mainloop_);
    struct Unlock {
        pa_threaded_mainloop* loop;
        ~Unlock() { pa_threaded_mainloop_unlock(loop); }
    } unlock{mainloop_};
    pa_time_event* timeout = pa_context_rttime_new(
        context_, pa_rtclock_now() + kConnectTimeoutUsec,
        [](pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
            auto* output = static_cast<PulseAudioOutput*>(self);
            output->timedOut_ = true;
            pa_threaded_mainloop_signal(output->mainloop_, 0);
        },
        this);
    struct FreeTimeout {
        pa_threaded_mainloop* loop;
        pa_time_event* event;
        ~FreeTimeout() {
            if (event) pa_threaded_mainloop_get_api(loop)->time_free(event);
        }
    } freeTimeout{mainloop_, timeout};

    waitUntilReady(
        [](PulseAudioOutput& self) {
            return pa_context_get_state(self.context_) == PA_CONTEXT_READY;
        },
        "the sound server does not answer");

    learnServerKind();

    pa_sample_spec sampleFormat{};
    sampleFormat.format = PA_SAMPLE_FLOAT32NE;
    sampleFormat.rate = static_cast<uint32_t>(sampleRate);
    sampleFormat.channels = static_cast<uint8_t>(channels);
    stream_ = pa_stream_new(context_, "Tunemark", &sampleFormat, nullptr);
    if (!stream_) {
        throw AudioError(std::string("No audio device: ") +
                         pa_strerror(pa_context_errno(context_)));
    }
    pa_stream_set_state_callback(stream_, &PulseAudioOutput::onStreamState, this);
    pa_stream_set_write_callback(stream_, &PulseAudioOutput::onWritable, this);
    pa_stream_set_underflow_callback(stream_, &PulseAudioOutput::onUnderflow, this);
    pa_stream_set_started_callback(stream_, &PulseAudioOutput::onStarted, this);
    pa_stream_set_latency_update_callback(stream_, &PulseAudioOutput::onTimingReport, this);
    const pa_buffer_attr attributes = bufferAttributes(bufferUsec_, sampleFormat);
    // Corked until resume(), so the first audio is buffered before any is heard.
    const auto flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_START_CORKED | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_playback(stream_, nullptr, &attributes, flags, nullptr, nullptr) < 0) {
        throw AudioError(std::string("No audio device: ") +
                         pa_strerror(pa_context_errno(context_)));
    }
    waitUntilReady(
        [](PulseAudioOutput& self) { return pa_stream_get_state(self.stream_) == PA_STREAM_READY; },
        "the sound server refused the stream");
    connected_ = true;
}

// Waits on the main loop (its lock held) until `ready`, a failure, or the time-out.
void PulseAudioOutput::waitUntilReady(bool (*ready)(PulseAudioOutput&), const char* what) {
    for (;;) {
        if (ready(*this)) return;
        const bool contextFailed = !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_));
        const bool streamFailed = stream_ && !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_));
        if (contextFailed || streamFailed) {
            throw AudioError(std::string("No audio device: ") +
                             pa_strerror(pa_context_errno(context_)));
        }
        if (timedOut_) throw AudioError(std::string("No audio device: ") + what);
        pa_threaded_mainloop_wait(mainloop_);
    }
}

void PulseAudioOutput::close() noexcept {
    // The decoding thread first: its kick takes the main loop's lock and writes to the stream.
    if (ahead_) ahead_->stop();
    if (!mainloop_) return;
    pa_threaded_mainloop_lock(mainloop_);
    if (stream_) {
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
        pa_stream_set_started_callback(stream_, nullptr, nullptr);
        pa_stream_set_latency_update_callback(stream_, nullptr, nullptr);
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    pa_threaded_mainloop_unlock(mainloop_);
    pa_threaded_mainloop_stop(mainloop_);
    pa_threaded_mainloop_free(mainloop_);
    mainloop_ = nullptr;
}

// Fills what the server asks for from the decoded audio, straight into the server's own buffers
// (pa_stream_begin_write), so nothing is allocated or decoded here. Writes only what is decoded:
// unlike SDL, the server waits instead of playing silence, which would shift everything after
// it; the decoding thread calls again when it has more. Under the main loop's lock.
void PulseAudioOutput::write(std::size_t bytes) noexcept {
    while (bytes >= frameBytes_) {
        const std::size_t queued = ahead_->queued();
        if (queued == 0) {
            if (!ahead_->finished()) {
                ahead_->askForMore();
            } else if (position_.handedEnd() > position_.restartFrame() && !endTriggered_) {
                // The end of the song: the server must not wait for more to fill its prebuffer.
                endTriggered_ = true;
                dropOperation(pa_stream_trigger(stream_, nullptr, nullptr));
            }
            return;
        }
        void* buffer = nullptr;
        std::size_t size = std::min(bytes, queued * frameBytes_);
        if (pa_stream_begin_write(stream_, &buffer, &size) < 0 || !buffer) return;
        const std::size_t frames = std::min({size, bytes, queued * frameBytes_}) / frameBytes_;
        const std::size_t taken = ahead_->take(static_cast<float*>(buffer), frames);
        if (taken == 0) {
            pa_stream_cancel_write(stream_);
            return;
        }
        pa_stream_write(stream_, buffer, taken * frameBytes_, nullptr, 0, PA_SEEK_RELATIVE);
        position_.handed(static_cast<int64_t>(taken));
        bytes -= taken * frameBytes_;
    }
}

void PulseAudioOutput::resume() {
    lock();
    setCorked(false);
    write(pa_stream_writable_size(stream_));
    unlock();
}

// The decoding lock before the main loop's, as everywhere: the decoding thread takes the main
// loop's only when it holds no other.
void PulseAudioOutput::lock() {
    ahead_->lock();
    pa_threaded_mainloop_lock(mainloop_);
}

void PulseAudioOutput::unlock() {
    pa_threaded_mainloop_unlock(mainloop_);
    ahead_->unlock();
}

// The position is the main loop's: reading it never waits for a piece to be decoded.
void PulseAudioOutput::lockPosition() {
    pa_threaded_mainloop_lock(mainloop_);
}

void PulseAudioOutput::unlockPosition() {
    pa_threaded_mainloop_unlock(mainloop_);
}

// What the ring holds was never handed to the server, so it was not heard: dropped with the rest.
void PulseAudioOutput::restartAt(int64_t frame) {
    dropOperation(pa_stream_flush(stream_, nullptr, nullptr));
    ahead_->restart();
    position_.restartAt(frame);
    endTriggered_ = false;
    write(pa_stream_writable_size(stream_));
}

bool PulseAudioOutput::pause() {
    setCorked(true);
    return true;
}

void PulseAudioOutput::unpause() {
    setCorked(false);
    write(pa_stream_writable_size(stream_));
}

// Corked, the server takes no more audio, and what its sink holds is heard to its end; the
// position follows it there, and a report asked for at once tells how much that is.
void PulseAudioOutput::setCorked(bool corked) {
    if (corked) {
        position_.stopped(steadyNowNs());
    } else {
        position_.resumed();
    }
    dropOperation(pa_stream_cork(stream_, corked ? 1 : 0, nullptr, nullptr));
    askForTiming();
}

// From the server's last timing report, moved on by the time since it at the stream's rate.
// Not the library's interpolated clock: after a flush its smoother re-learns the playback rate,
// and for seconds it drifts by milliseconds (the position then drifts against what is heard).
int64_t PulseAudioOutput::heardFrame() {
    const int64_t nowNs = steadyNowNs();
    if (blocksPerCycle_ && nowNs - lastTimingAskNs_ >= kBlockServerAskNs) {
        lastTimingAskNs_ = nowNs;
        askForTiming();
    }
    const pa_timing_info* timing = pa_stream_get_timing_info(stream_);
    std::optional<ServerTimingReport> report;
    // No answer right after a flush or a cork, until the server has told the new indexes.
    if (timing && !timing->read_index_corrupt && !timing->write_index_corrupt) {
        const auto frameBytes = static_cast<int64_t>(frameBytes_);
        report = ServerTimingReport{
            (timing->write_index - timing->read_index) / frameBytes,
            static_cast<int64_t>(timing->sink_usec * static_cast<pa_usec_t>(sampleRate_) /
                                 PA_USEC_PER_SEC),
            static_cast<int64_t>(pa_timeval_age(&timing->timestamp)) * 1000, timing->playing != 0};
    }
    return position_.heardFrame(report, nowNs);
}
