#include "audio/decode_ahead.h"

DecodeAhead::DecodeAhead(AudioOutput::Callback callback, void* userData, std::size_t channels,
                         std::size_t capacityFrames, Kick kick, void* owner)
    : callback_(callback),
      userData_(userData),
      kick_(kick),
      owner_(owner),
      ring_(capacityFrames, channels),
      piece_(kPieceFrames * channels) {
    thread_ = std::thread([this] { run(); });
}

DecodeAhead::~DecodeAhead() {
    stop();
}

void DecodeAhead::stop() noexcept {
    if (!thread_.joinable()) return;
    quitting_.store(true);
    wake();
    thread_.join();
}

void DecodeAhead::restart() noexcept {
    ring_.clear();
    sourceDone_ = false;
    sourceEnded_.store(false, std::memory_order_release);
    wanted_.store(false);
    wake();
}

std::size_t DecodeAhead::take(float* out, std::size_t frames) noexcept {
    const std::size_t taken = ring_.pop(out, frames);
    if (taken > 0) wake();
    return taken;
}

bool DecodeAhead::finished() const noexcept {
    // The end first: once it is set, nothing more comes into the ring.
    return sourceEnded_.load(std::memory_order_acquire) && ring_.queued() == 0;
}

void DecodeAhead::askForMore() noexcept {
    wanted_.store(true);
    wake();
}

void DecodeAhead::wake() noexcept {
    wakes_.fetch_add(1, std::memory_order_release);
    wakes_.notify_one();
}

void DecodeAhead::run() noexcept {
    while (!quitting_.load()) {
        // Read before the work, so a wake that comes during it is not slept through.
        const uint32_t seen = wakes_.load(std::memory_order_acquire);
        while (!quitting_.load() && decodePiece()) {
            if (wanted_.exchange(false)) kick_(owner_);
        }
        // Also when nothing more came: the end reached the ring while the writer asked.
        if (wanted_.exchange(false) && !quitting_.load()) kick_(owner_);
        wakes_.wait(seen, std::memory_order_acquire);
    }
}

// One piece into the ring, under the decoding lock; false when there is no room for a piece or
// nothing to decode.
bool DecodeAhead::decodePiece() noexcept {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (sourceDone_ || ring_.room() < kPieceFrames) return false;
    const std::size_t filled = callback_(userData_, piece_.data(), kPieceFrames);
    ring_.push(piece_.data(), filled);
    if (filled < kPieceFrames) {
        sourceDone_ = true;
        sourceEnded_.store(true, std::memory_order_release);
    }
    return true;
}
