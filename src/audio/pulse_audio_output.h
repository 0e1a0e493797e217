#pragma once

#include <cstddef>
#include <cstdint>

#include "audio/audio_output.h"

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

// A playback stream on the sound server (PulseAudio, or PipeWire through its PulseAudio
// interface), fed from a threaded main loop. The server knows when a sample is heard: the
// position is the end of the handed audio minus the stream's latency, which the server reports
// and libpulse interpolates between reports. A restart flushes what the server holds; a pause
// corks the stream, which keeps what it holds for the resume.
class PulseAudioOutput final : public AudioOutput {
public:
    // Throws AudioError when no server answers or it refuses the stream.
    PulseAudioOutput(int sampleRate, int channels, Callback callback, void* userData);
    ~PulseAudioOutput() override;
    PulseAudioOutput(const PulseAudioOutput&) = delete;
    PulseAudioOutput& operator=(const PulseAudioOutput&) = delete;

    const char* name() const override { return "pulse"; }
    void resume() override;
    void lock() override;
    void unlock() override;
    void restartAt(int64_t frame) override;
    bool pause() override;
    void unpause() override;
    int64_t heardFrame() override;
    int64_t underruns() override { return underruns_; }
    bool lost() override { return lost_; }

private:
    static void onContextState(pa_context* context, void* self) noexcept;
    static void onStreamState(pa_stream* stream, void* self) noexcept;
    static void onWritable(pa_stream* stream, std::size_t bytes, void* self) noexcept;
    static void onUnderflow(pa_stream* stream, void* self) noexcept;

    void connect(int sampleRate, int channels);
    void waitUntilReady(bool (*ready)(PulseAudioOutput&), const char* what);
    void write(std::size_t bytes) noexcept;
    void setCorked(bool corked);
    void close() noexcept;

    Callback callback_;
    void* userData_;
    int sampleRate_;
    std::size_t frameBytes_;

    pa_threaded_mainloop* mainloop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    bool timedOut_ = false;

    // Under the main loop's lock.
    int64_t restartFrame_ = 0;
    int64_t handedEnd_ = 0;  // the song frame after the last one written to the stream
    bool handedSinceRestart_ = false;
    bool endTriggered_ = false;
    // The stream ran dry after the last audio was handed: from then on the sink's own latency
    // is not counted down by the server's timing any more, so the clock does it.
    bool ranDryAtEnd_ = false;
    int64_t ranDryAtNs_ = 0;
    int64_t lastAnswer_ = 0;
    int64_t underruns_ = 0;
    bool connected_ = false;  // the stream was ready once
    bool lost_ = false;       // and then the connection failed
};
