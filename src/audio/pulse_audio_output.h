#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "audio/audio_output.h"
#include "audio/decode_ahead.h"
#include "audio/server_heard_position.h"

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

// A playback stream on the sound server (PulseAudio, or PipeWire through its PulseAudio
// interface), fed from a threaded main loop. The server knows when a sample is heard: the
// position is the end of the handed audio minus the stream's latency, which the server reports
// and libpulse interpolates between reports. A restart flushes what the server holds; a pause
// corks the stream, which keeps what it holds for the resume. Decoding runs ahead on a thread of
// its own (DecodeAhead); the server's requests are filled from what it has ready. After an
// underrun the server is asked to hold more (server_buffer). PipeWire's server counts a block
// taken at the start of the cycle that plays it and tells no latency for it: there the position
// comes from the reports made latest in their cycles.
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
    void lockPosition() override;
    void unlockPosition() override;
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
    static void onStarted(pa_stream* stream, void* self) noexcept;
    static void onTimingReport(pa_stream* stream, void* self) noexcept;
    static void onBufferResized(pa_stream* stream, int success, void* self) noexcept;
    // From the decoding thread: audio came in while the server wanted more than there was.
    static void onDecoded(void* self) noexcept;

    void connect(int sampleRate, int channels);
    void waitUntilReady(bool (*ready)(PulseAudioOutput&), const char* what);
    void learnServerKind();
    void write(std::size_t bytes) noexcept;
    void setCorked(bool corked);
    void growBuffer() noexcept;
    // Asks the server for a timing report now, not at the library's next scheduled one: the
    // position is only as good as the last report after the stream starts or stops.
    void askForTiming() noexcept;
    void close() noexcept;

    Callback callback_;
    void* userData_;
    int sampleRate_;
    std::size_t channels_;
    std::size_t frameBytes_;

    pa_threaded_mainloop* mainloop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    bool timedOut_ = false;
    // Made before the stream, which asks for audio as soon as it exists; its lock is taken
    // before the main loop's.
    std::unique_ptr<DecodeAhead> ahead_;

    // Under the main loop's lock.
    ServerHeardPosition position_;
    bool blocksPerCycle_ = false;  // PipeWire's PulseAudio server
    int64_t lastTimingAskNs_ = 0;
    bool endTriggered_ = false;
    int64_t underruns_ = 0;
    int64_t bufferUsec_;      // what the server was last asked to hold (server_buffer)
    bool connected_ = false;  // the stream was ready once
    bool lost_ = false;       // and then the connection failed
};
