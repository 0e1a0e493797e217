#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// A decoded audio file: interleaved 32-bit float frames at the file's own rate. The exact length
// is known from the moment it is open, except for a stream that must be decoded to its end to
// count it (a cut Ogg file): that is counted on a thread of its own while the stream plays.
class AudioDecoder {
public:
    virtual ~AudioDecoder() = default;

    virtual int sampleRate() const = 0;
    virtual int channels() const = 0;
    // The exact length once lengthKnown(); before, the frames found so far (a growing least).
    virtual int64_t lengthFrames() const = 0;
    virtual bool lengthKnown() const { return true; }

    // Writes up to `frames` frames to `out` (frames * channels() floats) and returns how many it
    // wrote; fewer only at the end of the stream (or at an error, which ends it). Called in the
    // audio callback: it must not throw, and allocates nothing itself.
    virtual std::size_t read(float* out, std::size_t frames) noexcept = 0;

    // Moves to exactly `frame`, clamped to 0 .. lengthFrames(); throws AudioError on failure.
    // Any thread may call lengthFrames() and lengthKnown(); the rest is the player's.
    virtual void seek(int64_t frame) = 0;
    // False where a seek may not give what decoding from the start gives: libsndfile 1.2's Ogg
    // Vorbis seek into a stream's last page was seen to land 65 frames late, and after an Opus
    // seek the first samples differ in their last bits.
    virtual bool seeksExactly() const { return true; }
};

// Sample rates a decoder accepts; others are refused as unsupported. Below the floor a device's
// buffer lasts minutes (closing it waits that long); the ceiling is the highest rate sound
// servers take, and keeps the player's frame arithmetic far inside 64 bits.
inline constexpr int kMinSampleRate = 1000;
inline constexpr int kMaxSampleRate = 768000;

// Throws the AudioError for a rate outside kMinSampleRate .. kMaxSampleRate.
void checkSampleRate(long sampleRate, const std::string& path);

// Opens the file at `path` (UTF-8) with the decoder its content calls for. Throws AudioError
// with a message for the user: file not found, access denied, a folder, empty, not a supported
// audio file, an unsupported sample rate.
std::unique_ptr<AudioDecoder> openAudioDecoder(const std::string& path);
