/*
 * Records the server's default source through libpulse's threaded mainloop and notes on the steady
 * clock when each batch of samples arrived. The constructor returns only once the stream is ready;
 * from then on the loop's own thread runs onRead, which fills the samples and the arrivals.
 * finish() takes the samples out and closes, while the arrivals and the hole flag stay readable.
 * close() is the single teardown, shared by finish(), the destructor and a failed constructor.
 */
#include "audio/heard_time/monitor_recorder.h"

#include <pulse/pulseaudio.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// Takes the context's last error, so it has to run while the context still exists; the constructor
// closes only after the message is built.
void throwPulseError(pa_context* context, const char* what) {
    throw std::runtime_error(std::string(what) + ": " + pa_strerror(pa_context_errno(context)));
}

}  // namespace

MonitorRecorder::MonitorRecorder(int rate) {
    // Two minutes of room, 5,292,000 floats at 44100 Hz, spare onRead a reallocation on the loop's
    // thread; a longer recording still grows.
    samples_.reserve(static_cast<std::size_t>(rate) * 120);
    // One arrival per 5 ms fragment over the same two minutes makes 24,000.
    arrivals_.reserve(static_cast<std::size_t>(120 * 1000 / 5));
    mainloop_ = pa_threaded_mainloop_new();
    context_ = pa_context_new(pa_threaded_mainloop_get_api(mainloop_), "Tunemark heard-time test");
    pa_context_set_state_callback(
        context_,
        [](pa_context*, void* loop) {
            pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
        },
        mainloop_);
    // The loop's thread is not running yet, so no lock is needed. The error text is copied before
    // close() releases the context.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        const std::string error = pa_strerror(pa_context_errno(context_));
        close();
        throw std::runtime_error("cannot reach the sound server: " + error);
    }
    pa_threaded_mainloop_start(mainloop_);
    pa_threaded_mainloop_lock(mainloop_);
    try {
        // A signal says only that something changed, so the state is read again after each wake.
        // The wait releases the lock while it sleeps, which lets the loop's thread make progress.
        while (pa_context_get_state(context_) != PA_CONTEXT_READY) {
            if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context_))) {
                throwPulseError(context_, "cannot reach the sound server");
            }
            pa_threaded_mainloop_wait(mainloop_);
        }
        pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(rate), 1};
        stream_ = pa_stream_new(context_, "monitor", &sampleFormat, nullptr);
        pa_stream_set_state_callback(
            stream_,
            [](pa_stream*, void* loop) {
                pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
            },
            mainloop_);
        pa_stream_set_read_callback(stream_, &MonitorRecorder::onRead, this);
        pa_buffer_attr attributes{};
        attributes.maxlength = static_cast<uint32_t>(-1);
        // At 44100 Hz, 5000 us is 220 whole samples, so 880 bytes.
        attributes.fragsize = static_cast<uint32_t>(pa_usec_to_bytes(5000, &sampleFormat));
        // Interpolated, automatically updated timing lets streamTimeUs() be asked often between
        // the server's updates, and the stream may not be moved to another source midway.
        const auto flags =
            static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING |
                                           PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_DONT_MOVE);
        // libpulse lets PULSE_LATENCY_MSEC override every stream's buffer when it connects; it
        // is meant for the player under measurement, not for the reference.
        const char* latency = std::getenv("PULSE_LATENCY_MSEC");
        // Copied because changing the environment may invalidate the pointer from getenv.
        const std::string playerLatency = latency ? latency : "";
        ::unsetenv("PULSE_LATENCY_MSEC");
        const int connected = pa_stream_connect_record(stream_, nullptr, &attributes, flags);
        if (latency) ::setenv("PULSE_LATENCY_MSEC", playerLatency.c_str(), 1);
        if (connected < 0) {
            throwPulseError(context_, "cannot record the monitor");
        }
        while (pa_stream_get_state(stream_) != PA_STREAM_READY) {
            if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream_))) {
                throwPulseError(context_, "cannot record the monitor");
            }
            pa_threaded_mainloop_wait(mainloop_);
        }
    } catch (...) {
        // The loop cannot be stopped with its lock held, so the lock goes before close(). The
        // destructor does not run for a constructor that throws, hence the explicit close().
        pa_threaded_mainloop_unlock(mainloop_);
        close();
        throw;
    }
    pa_threaded_mainloop_unlock(mainloop_);
}

MonitorRecorder::~MonitorRecorder() {
    close();
}

// Runs on the loop's thread with its lock held, and drains all that is readable before noting one
// arrival for the batch.
void MonitorRecorder::onRead(pa_stream* stream, std::size_t, void* self) noexcept {
    auto* recorder = static_cast<MonitorRecorder*>(self);
    const void* data = nullptr;
    std::size_t bytes = 0;
    while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &bytes) == 0 &&
           bytes > 0) {
        const std::size_t count = bytes / sizeof(float);
        const std::size_t at = recorder->samples_.size();
        // The new samples start as zeros, so a hole keeps its length and later samples keep their
        // place in time.
        recorder->samples_.resize(at + count);
        if (data) {
            std::memcpy(recorder->samples_.data() + at, data, count * sizeof(float));
        } else {
            recorder->holes_ = true;  // zeros stand in for what was lost
        }
        pa_stream_drop(stream);
    }
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The count is the total after the batch: with totals 220 and then 440, sample 220 came with
    // the second.
    recorder->arrivals_.push_back(
        {static_cast<int64_t>(recorder->samples_.size()),
         std::chrono::duration_cast<std::chrono::microseconds>(now).count()});
}

std::optional<int64_t> MonitorRecorder::streamTimeUs() {
    pa_threaded_mainloop_lock(mainloop_);
    pa_usec_t time = 0;
    const bool known = pa_stream_get_time(stream_, &time) == 0;
    pa_threaded_mainloop_unlock(mainloop_);
    if (!known) return std::nullopt;
    return static_cast<int64_t>(time);
}

// The samples are moved under the lock so that onRead cannot be appending meanwhile.
// streamTimeUs() needs the stream and the loop, so it must not be called after this.
std::vector<float> MonitorRecorder::finish() {
    pa_threaded_mainloop_lock(mainloop_);
    std::vector<float> samples = std::move(samples_);
    samples_.clear();
    pa_threaded_mainloop_unlock(mainloop_);
    close();
    return samples;
}

// A second call finds no mainloop and returns. The stream goes before its context, and the loop is
// stopped only after the unlock, as its thread may need the lock to end.
void MonitorRecorder::close() noexcept {
    if (!mainloop_) return;
    pa_threaded_mainloop_lock(mainloop_);
    if (stream_) {
        pa_stream_set_read_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    if (context_) {
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    pa_threaded_mainloop_unlock(mainloop_);
    pa_threaded_mainloop_stop(mainloop_);
    pa_threaded_mainloop_free(mainloop_);
    mainloop_ = nullptr;
}
