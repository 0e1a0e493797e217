// The PulseAudio output's answers to the server: its kind, the stream's and context's states,
// requests for audio, underruns and the buffer's growth, and timing reports.
#include <pulse/pulseaudio.h>

#include <cstring>

#include "audio/pulse_audio_output.h"
#include "audio/pulse_support.h"
#include "audio/server_buffer_target.h"

using namespace pulse_support;

std::atomic<int64_t>& pulse_support::learnedBufferUsec() {
    static std::atomic<int64_t> learned{server_buffer::kStartUsec};
    return learned;
}

// PipeWire's PulseAudio server takes a block of audio per cycle of its graph and reports it
// taken at once: its reports are read differently (ServerHeardPosition), and asked for more often,
// at whatever moments the position is read, so that some fall late in a cycle.
void PulseAudioOutput::learnServerKind() {
    struct Answer {
        PulseAudioOutput* self;
        bool done = false;
    } answer{this};
    pa_operation* operation = pa_context_get_server_info(
        context_,
        [](pa_context*, const pa_server_info* info, void* data) {
            auto* answer = static_cast<Answer*>(data);
            if (info && info->server_name && std::strstr(info->server_name, "PipeWire"))
                answer->self->blocksPerCycle_ = true;
            answer->done = true;
            pa_threaded_mainloop_signal(answer->self->mainloop_, 0);
        },
        &answer);
    if (!operation) return;
    // No answer in time: a server that does not tell is read as PulseAudio.
    while (!answer.done && !timedOut_ && PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)))
        pa_threaded_mainloop_wait(mainloop_);
    if (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) pa_operation_cancel(operation);
    pa_operation_unref(operation);
    position_.setTakesBlocksPerCycle(blocksPerCycle_);
}

void PulseAudioOutput::onContextState(pa_context* context, void* self) noexcept {
    auto* output = static_cast<PulseAudioOutput*>(self);
    if (output->connected_ && !PA_CONTEXT_IS_GOOD(pa_context_get_state(context)))
        output->lost_ = true;
    pa_threaded_mainloop_signal(output->mainloop_, 0);
}

void PulseAudioOutput::onStreamState(pa_stream* stream, void* self) noexcept {
    auto* output = static_cast<PulseAudioOutput*>(self);
    if (output->connected_ && !PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) output->lost_ = true;
    pa_threaded_mainloop_signal(output->mainloop_, 0);
}

void PulseAudioOutput::onWritable(pa_stream*, std::size_t bytes, void* self) noexcept {
    static_cast<PulseAudioOutput*>(self)->write(bytes);
}

void PulseAudioOutput::onUnderflow(pa_stream*, void* self) noexcept {
    auto* output = static_cast<PulseAudioOutput*>(self);
    // The server took the last audio it had: what its sink holds is still heard, nothing after
    // it until more comes (mid-song, a starved stream) or ever (the end of the song).
    output->position_.stopped(steadyNowNs());
    output->askForTiming();
    // Right after a flush (a seek, a change of speed) the server reports one while the new audio
    // is on its way: a seam, not a starved stream.
    const int64_t targetFrames = output->bufferUsec_ * output->sampleRate_ / 1'000'000;
    const ServerHeardPosition& position = output->position_;
    if (!output->endTriggered_ && position.handedEnd() - position.restartFrame() > targetFrames) {
        ++output->underruns_;
        output->growBuffer();
    }
}

// Asks the server to hold more of the stream. The change takes a round trip and may change the
// sink's latency: the position waits for a report made after it.
void PulseAudioOutput::growBuffer() noexcept {
    const int64_t grown = server_buffer::grownAfterUnderrun(bufferUsec_);
    if (grown == bufferUsec_) return;
    bufferUsec_ = grown;
    int64_t learned = learnedBufferUsec().load();
    while (learned < grown && !learnedBufferUsec().compare_exchange_weak(learned, grown)) {
    }
    const pa_sample_spec* format = pa_stream_get_sample_spec(stream_);
    if (!format) return;
    const pa_buffer_attr attributes = bufferAttributes(grown, *format);
    dropOperation(
        pa_stream_set_buffer_attr(stream_, &attributes, &PulseAudioOutput::onBufferResized, this));
}

void PulseAudioOutput::onBufferResized(pa_stream*, int, void* self) noexcept {
    static_cast<PulseAudioOutput*>(self)->askForTiming();
}

void PulseAudioOutput::onDecoded(void* self) noexcept {
    auto* output = static_cast<PulseAudioOutput*>(self);
    pa_threaded_mainloop_lock(output->mainloop_);
    output->write(pa_stream_writable_size(output->stream_));
    pa_threaded_mainloop_unlock(output->mainloop_);
}

void PulseAudioOutput::onStarted(pa_stream*, void* self) noexcept {
    // Playing again after an underrun or a start: until a report says so, the last one says the
    // stream stands still.
    static_cast<PulseAudioOutput*>(self)->askForTiming();
}

void PulseAudioOutput::onTimingReport(pa_stream*, void* self) noexcept {
    static_cast<PulseAudioOutput*>(self)->position_.reportArrived();
}

void PulseAudioOutput::askForTiming() noexcept {
    dropOperation(pa_stream_update_timing_info(stream_, nullptr, nullptr));
}
