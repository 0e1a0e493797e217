/*
 * Passes frames from a pushing to a popping thread with two counters that only grow and are taken
 * modulo the capacity to find a slot. Each side copies its samples first and then publishes its
 * counter with release, which the other side reads with acquire. So the consumer sees only
 * finished frames, and the producer reuses only slots already copied out.
 */
#include "audio/frame_ring.h"

#include <algorithm>
#include <cstring>

FrameRing::FrameRing(std::size_t capacityFrames, std::size_t channels)
    : capacity_(capacityFrames), channels_(channels), samples_(capacityFrames * channels) {}

std::size_t FrameRing::room() const noexcept {
    return capacity_ - queued();
}

std::size_t FrameRing::queued() const noexcept {
    return static_cast<std::size_t>(written_.load(std::memory_order_acquire) -
                                    read_.load(std::memory_order_acquire));
}

std::size_t FrameRing::push(const float* in, std::size_t frames) noexcept {
    // Relaxed is enough here, as only the producer changes this counter.
    const uint64_t written = written_.load(std::memory_order_relaxed);
    frames = std::min(frames, room());
    std::size_t done = 0;
    while (done < frames) {
        const std::size_t at = static_cast<std::size_t>((written + done) % capacity_);
        // At most two rounds: with capacity 8, written 14 and 4 frames to add, slots 6 and 7 fill
        // first, then 0 and 1.
        const std::size_t run = std::min(frames - done, capacity_ - at);
        std::memcpy(samples_.data() + at * channels_, in + done * channels_,
                    run * channels_ * sizeof(float));
        done += run;
    }
    written_.store(written + frames, std::memory_order_release);
    return frames;
}

std::size_t FrameRing::pop(float* out, std::size_t frames) noexcept {
    const uint64_t read = read_.load(std::memory_order_relaxed);
    frames = std::min(frames, queued());
    std::size_t done = 0;
    while (done < frames) {
        const std::size_t at = static_cast<std::size_t>((read + done) % capacity_);
        const std::size_t run = std::min(frames - done, capacity_ - at);
        std::memcpy(out + done * channels_, samples_.data() + at * channels_,
                    run * channels_ * sizeof(float));
        done += run;
    }
    read_.store(read + frames, std::memory_order_release);
    return frames;
}

void FrameRing::clear() noexcept {
    // The reader's count jumps to the writer's, so queued() becomes 0 and the next push goes on at
    // the slot it would have used anyway.
    read_.store(written_.load(std::memory_order_relaxed), std::memory_order_release);
}
