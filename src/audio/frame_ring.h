#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

// A ring of interleaved float frames between one producer thread and one consumer thread,
// without a lock: each side moves only its own index. clear() needs both sides held off.
class FrameRing {
public:
    FrameRing(std::size_t capacityFrames, std::size_t channels);

    std::size_t capacity() const { return capacity_; }
    std::size_t channels() const { return channels_; }

    // The producer's side: room for how many frames, and adds up to `frames`; returns how many.
    std::size_t room() const noexcept;
    std::size_t push(const float* in, std::size_t frames) noexcept;

    // The consumer's side: frames queued, and takes up to `frames` of them in order.
    std::size_t queued() const noexcept;
    std::size_t pop(float* out, std::size_t frames) noexcept;

    // Drops everything queued. Neither side may run meanwhile.
    void clear() noexcept;

private:
    std::size_t capacity_;
    std::size_t channels_;
    std::vector<float> samples_;
    // Frames ever pushed and popped; their difference is what is queued.
    std::atomic<uint64_t> written_{0};
    std::atomic<uint64_t> read_{0};
};
