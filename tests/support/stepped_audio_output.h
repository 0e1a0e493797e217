#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "audio/audio_output.h"
#include "audio/decode_ahead.h"
#include "audio/real_audio_player.h"

// How a stepped output behaves: as a device with a buffer that it fills a period at a time.
struct SteppedOutputSettings {
    // Frames the output holds ahead of what is heard.
    int64_t bufferFrames = 4096;
    // Frames heard between two fills of the buffer.
    int64_t periodFrames = 1024;
    // true: a pause keeps what the output holds and plays it on at unpause (as the sound server
    // does); false: a pause drops it and the player starts again from the frame heard (as SDL).
    bool keepsAudioWhilePaused = false;
    // true: the callback runs on a decoding thread ahead of the output (DecodeAhead), as on the
    // sound server, and the buffer is filled from what it decoded (waiting for it, so every fill
    // is as full as without it).
    bool decodesAhead = false;
};

// An output whose clock the test advances: play(frames) hears exactly that many frames, taken
// from what the callback handed, or silence where there is none (not resumed yet, paused, or run
// dry at the end). It keeps every frame heard, so a test can compare it with the song.
class SteppedAudioOutput final : public AudioOutput {
public:
    SteppedAudioOutput(int sampleRate, int channels, Callback callback, void* userData,
                       const SteppedOutputSettings& settings);
    ~SteppedAudioOutput() override;
    SteppedAudioOutput(const SteppedAudioOutput&) = delete;
    SteppedAudioOutput& operator=(const SteppedAudioOutput&) = delete;

    // Called when the player closes the output.
    void whenClosed(std::function<void()> closed) { closed_ = std::move(closed); }

    const char* name() const override { return "stepped"; }
    void resume() override;
    void lock() override;
    void unlock() override;
    void lockPosition() override { mutex_.lock(); }
    void unlockPosition() override { mutex_.unlock(); }
    void restartAt(int64_t frame) override;
    bool pause() override;
    void unpause() override;
    int64_t heardFrame() override { return restartFrame_ + heardSinceRestart_; }
    int64_t underruns() override { return 0; }

    // The test's time moves on by `frames` frames. Not while the output is locked.
    void play(int64_t frames);

    int sampleRate() const { return sampleRate_; }
    int channels() const { return static_cast<int>(channels_); }
    // Every frame heard since the output opened, silence included, interleaved.
    const std::vector<float>& heard() const { return heard_; }

private:
    void fillBuffer();
    std::size_t fillFromAhead(float* out, std::size_t frames);
    static void onDecoded(void* self) noexcept;

    int sampleRate_;
    std::size_t channels_;
    Callback callback_;
    void* userData_;
    SteppedOutputSettings settings_;
    std::mutex mutex_;

    bool resumed_ = false;
    bool paused_ = false;
    int64_t restartFrame_ = 0;
    int64_t heardSinceRestart_ = 0;
    std::vector<float> held_;  // handed, not heard yet
    std::vector<float> scratch_;
    std::vector<float> heard_;
    std::function<void()> closed_;

    // With decodesAhead: the decoding thread's kicks, counted, for fillFromAhead to wait on.
    std::unique_ptr<DecodeAhead> ahead_;
    std::mutex kickMutex_;
    std::condition_variable kicked_;
    uint64_t kicks_ = 0;
};

// The test's clock for a RealAudioPlayer: hands the player stepped outputs to open, and plays
// the open one as far as the test moves the clock. Outlives the player's outputs safely.
class SteppedClock {
public:
    explicit SteppedClock(const SteppedOutputSettings& settings = {});

    // For RealAudioPlayer's constructor.
    RealAudioPlayer::OutputOpener opener();

    // Moves the test's time on by `ms`: the open output hears the frames that time holds at its
    // rate (counted from when it opened, so no fraction of a frame is lost). Nothing happens
    // while no output is open.
    void advance(int64_t ms);

    // The open output, or null while the player has none open.
    SteppedAudioOutput* output() const;
    // How many outputs the player opened so far.
    int openedCount() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};
