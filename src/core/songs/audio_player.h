#pragma once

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
    Stopped,  // a clip is loaded (its length is known) and the device is closed
    Ended,    // started and played to its end; the device is still open
    Playing,  // playing, and the length is known
    Paused,
};

// The eight operations the window needs from a player. Times are milliseconds from the start
// of the clip. Every operation may throw AudioError.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    // Closes the clip before (also when the new one fails to open) and leaves the new one stopped
    // at 0 with its length known.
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
    // Clamped to 0 .. length; while stopped it sets where start begins.
    virtual void seek(int32_t ms) = 0;
};

}  // namespace core
