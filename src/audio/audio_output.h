#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// Where the player's audio goes: the sound server (libpulse) or SDL. It takes 32-bit float
// frames of the file's rate and channels from a callback on its own thread, and knows which of
// the frames it was handed is being heard. Frames are counted in song frames: restartAt() names
// the song frame the next handed audio starts at.
class AudioOutput {
public:
    // Fills up to `frames` frames at `out` and returns how many it filled: fewer only at the end
    // of the song or while there is nothing to play. Never runs while lock() is held; must not
    // allocate, throw or wait.
    using Callback = std::size_t (*)(void* userData, float* out, std::size_t frames) noexcept;

    virtual ~AudioOutput() = default;

    // "pulse" or "sdl": which output this is, for tests and benchmarks.
    virtual const char* name() const = 0;

    // The output starts silent; this starts taking audio from the callback.
    virtual void resume() = 0;

    // Excludes the callback, for a few microseconds at a time.
    virtual void lock() = 0;
    virtual void unlock() = 0;

    // Enough to call heardFrame(), underruns() and lost(), and to read what the callback
    // publishes through atomics. An output whose callback runs on a decoding thread of its own
    // does not make a reader of the position wait for it; the others take the full lock.
    virtual void lockPosition() { lock(); }
    virtual void unlockPosition() { unlock(); }

    // The rest are called with the output locked (the position's lock is enough where it says).

    // Audio handed from now on is song frame `frame` onwards; what the output still holds of
    // the audio before is dropped, so it is not heard any more.
    virtual void restartAt(int64_t frame) = 0;

    // Stops what is heard at once. Returns true when the output keeps the audio it holds and
    // plays it on at unpause(), so the callback should go on filling it; false when the player
    // must start again from the frame heard (restartAt) after unpause().
    virtual bool pause() = 0;
    virtual void unpause() = 0;

    // The song frame being heard now: never backwards, never before the restart frame, never
    // past the audio handed. The position's lock is enough.
    virtual int64_t heardFrame() = 0;

    // How often the output ran out of audio before the end of the song, since it was opened;
    // 0 where the output cannot tell. The position's lock is enough.
    virtual int64_t underruns() = 0;

    // The device went away while open (the sound server stopped or was killed): nothing is
    // heard any more, and only a new output can play again. False where the output cannot tell.
    // The position's lock is enough.
    virtual bool lost() { return false; }
};

// Opens an output for the first Play and remembers which kind answered, so later Plays use the
// same. TUNEMARK_AUDIO_OUTPUT=pulse or =sdl forces one; otherwise the sound server is asked
// first and SDL is used where none answers. Throws AudioError when no output can be opened.
class AudioOutputChooser {
public:
    std::unique_ptr<AudioOutput> open(int sampleRate, int channels, AudioOutput::Callback callback,
                                      void* userData);

private:
    enum class Kind { Undecided, Pulse, Sdl };
    Kind chosen_ = Kind::Undecided;
};
