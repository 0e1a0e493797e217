#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace core {

// A failed player operation; the message says what went wrong in words a user understands.
class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a player is doing.
enum class PlayState {
    NoClip,   // nothing loaded, or the last load failed
    Stopped,  // a clip is loaded and the device is closed
    Ended,    // started and played to its end; the device is still open
    Playing,  // playing; the length may still be being found (length() is 0 until then)
    Paused,
};

// Playback speeds a user picks from; slower ones keep the pitch.
inline constexpr double kPlaybackSpeeds[] = {0.5, 0.6, 0.75, 0.9, 1.0};
inline constexpr double kSlowestSpeed = 0.5;
inline constexpr double kNormalSpeed = 1.0;

// A speed a player accepts: clamped to kSlowestSpeed .. kNormalSpeed, normal where not a number.
inline double clampSpeed(double speed) {
    return std::isnan(speed) ? kNormalSpeed : std::clamp(speed, kSlowestSpeed, kNormalSpeed);
}

// The operations the window needs from a player. Times are milliseconds of the song (the clip)
// from its start, also while it plays slower. Every operation may throw AudioError.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    // Closes the clip before (also when the new one fails to open) and leaves the new one stopped
    // at 0. The length is known at once, except where the whole stream must be decoded to find
    // it (a cut Ogg file): that is done off the caller's thread, and length() follows.
    virtual void load(const std::string& path) = 0;  // path as UTF-8 bytes
    // Opens the output device and plays from the current position; fails without a usable device.
    virtual void start() = 0;
    // Closes the device and rewinds to 0; the clip stays loaded.
    virtual void stop() = 0;
    virtual void pauseToggle() = 0;  // pauses when playing, resumes when paused
    // What is heard now: never backwards while playing, frozen while paused, the target right
    // after a seek.
    virtual int32_t position() = 0;  // 0 before any clip is open
    virtual PlayState playState() = 0;
    virtual int32_t length() = 0;  // 0 while not known
    // Clamped to 0 .. length (while the length is found, to what was found so far); while
    // stopped it sets where start begins.
    virtual void seek(int32_t ms) = 0;
    // The playback speed (clamped with clampSpeed); 1 by default. May be set in any state and is
    // kept across load, stop and seek; a change while playing takes effect at once, and the
    // position goes on from the song time heard.
    virtual void setSpeed(double speed) = 0;
    virtual double speed() = 0;
};

}  // namespace core
