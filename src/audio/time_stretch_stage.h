#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/songs/audio_player.h"

class AudioDecoder;

namespace RubberBand {
class RubberBandStretcher;
}

// Slower playback with the pitch kept: the player's fill pulls decoded frames through this stage,
// which stretches them with Rubber Band's real-time mode. At speed 1 it hands the decoder's
// frames straight on, and no stretcher is even made until a slower speed is first asked for.
//
// After restart() the stage primes the stretcher (its preferred start pad in, its start delay
// out), so output frame n since the restart stands for source frame n * speed since the restart:
// the player turns a heard output frame into song time without knowing anything of the
// stretcher's own buffering. At the end of the source the stretcher is drained and its output
// cut at source frames / speed, so the end is heard at the song's end.
//
// Each speed gets a stretcher of its own, made when that speed is first asked for, so a change
// of speed never reconfigures a stretcher (which may allocate) in the callback.
class TimeStretchStage {
public:
    static constexpr double kNormal = core::kNormalSpeed;

    TimeStretchStage(int sampleRate, int channels, double speed = kNormal);
    ~TimeStretchStage();
    TimeStretchStage(const TimeStretchStage&) = delete;
    TimeStretchStage& operator=(const TimeStretchStage&) = delete;

    // Makes the speed's stretcher where it needs one and has none yet: allocates, so call it
    // outside the output's lock and never from the callback.
    void prepareFor(double speed);
    // Changes the speed (clamped with core::clampSpeed) and restarts. Call it where the callback
    // cannot run; after prepareFor(speed) it allocates nothing.
    void setSpeed(double speed);
    double speed() const { return speed_; }

    // Forgets what the stretcher holds: the next pull starts at the source's current frame.
    void restart();

    // Fills up to `frames` interleaved frames at `out` from `source`, which is at the frame
    // the stage last restarted at plus sourceFramesRead(). Returns fewer only at the end of the
    // source, with everything drained. Runs in the audio callback: no allocation, no lock.
    std::size_t pull(AudioDecoder& source, float* out, std::size_t frames) noexcept;

    // Source frames read since the restart, and the source frames that the first
    // `outputFrames` output frames since the restart stand for.
    int64_t sourceFramesRead() const { return sourceRead_; }
    int64_t sourceFramesFor(int64_t outputFrames) const;

private:
    RubberBand::RubberBandStretcher* stretcherFor(double speed) const;
    std::size_t pullStretched(AudioDecoder& source, float* out, std::size_t frames) noexcept;
    void prime() noexcept;
    void feed(AudioDecoder& source) noexcept;
    std::size_t retrieve(float* out, std::size_t frames) noexcept;

    int sampleRate_;
    std::size_t channels_;
    double speed_ = kNormal;
    struct SpeedStretcher {
        double speed;
        std::unique_ptr<RubberBand::RubberBandStretcher> stretcher;
    };
    std::vector<SpeedStretcher> stretchers_;
    RubberBand::RubberBandStretcher* stretcher_ = nullptr;  // the current speed's; none at 1

    // Scratch space of one block, made with the first stretcher.
    std::vector<float> interleaved_;
    std::vector<std::vector<float>> planar_;
    std::vector<float*> planarPointers_;

    // Since the restart.
    bool primed_ = false;
    std::size_t delayToDrop_ = 0;
    bool sourceEnded_ = false;
    int64_t sourceRead_ = 0;
    int64_t outputGiven_ = 0;
};
