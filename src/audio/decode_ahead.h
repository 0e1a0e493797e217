#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/audio_output.h"
#include "audio/frame_ring.h"

// Decodes ahead of an output on a thread of its own: the thread fills a ring from the player's
// callback, and the output's writes only copy from the ring, so a request of the sound server
// never waits for decoding or stretching. What the ring holds was not handed to the output yet,
// so it is not heard: the output counts only what it writes.
//
// Two sides: the decoding thread (the producer), and the output's writer (the consumer), which
// runs under the output's own lock whichever thread it is on.
class DecodeAhead {
public:
    // Called on the decoding thread, without the decoding lock, after audio came into the ring
    // while the writer wanted more than the ring had: the output writes what it can now.
    using Kick = void (*)(void* owner) noexcept;

    // Frames the callback is asked for at a time: the decoding lock is held for one such piece.
    static constexpr std::size_t kPieceFrames = 1024;

    // Starts the thread, idle until the first restart().
    DecodeAhead(AudioOutput::Callback callback, void* userData, std::size_t channels,
                std::size_t capacityFrames, Kick kick, void* owner);
    ~DecodeAhead();
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

    // Excludes the callback while held.
    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }

    // With the decoding lock held and the writer held off: drops what the ring holds; decoding
    // goes on from the callback's new place.
    void restart() noexcept;

    // The writer's side. Takes up to `frames` frames in order, and lets the thread refill.
    std::size_t take(float* out, std::size_t frames) noexcept;
    std::size_t queued() const noexcept { return ring_.queued(); }
    // The callback gave its last frame (until the next restart) and the writer took all of it.
    bool finished() const noexcept;
    // The writer wanted more than the ring held: the thread kicks once it has more.
    void askForMore() noexcept;

    // Ends the thread; after it no kick comes. Also done by the destructor.
    void stop() noexcept;

private:
    void run() noexcept;
    bool decodePiece() noexcept;
    void wake() noexcept;

    AudioOutput::Callback callback_;
    void* userData_;
    Kick kick_;
    void* owner_;
    FrameRing ring_;
    std::vector<float> piece_;

    std::mutex mutex_;
    bool sourceDone_ = true;  // under mutex_: no callback until the next restart

    std::atomic<bool> sourceEnded_{true};  // the last frame is in the ring (or none is coming)
    std::atomic<bool> wanted_{false};
    std::atomic<bool> quitting_{false};
    std::atomic<uint32_t> wakes_{0};
    std::thread thread_;
};
