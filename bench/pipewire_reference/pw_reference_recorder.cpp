/*
 * Records the sink's monitor together with the clock of each block, then works out where the
 * recording lies on that clock. The process callback writes samples and block records into buffers
 * allocated beforehand and publishes them through two counters, so other threads can copy the
 * finished part while recording goes on. calibrate() compares recorded pulses with their
 * presentation times and stores a lag; recordingOffset() uses that lag, or the reported delay
 * where there is none. Calibration therefore belongs before the final offset is taken.
 */
#include "pipewire_reference/pw_reference_recorder.h"

#include <pipewire/pipewire.h>
#include <spa/param/audio/format-utils.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

void PwReferenceRecorder::onProcessFor(void* self) {
    static_cast<PwReferenceRecorder*>(self)->process();
}

// All memory is taken here so that the callback allocates nothing. There is room for 2000 blocks a
// second: 240 s gives 480,000 block records.
PwReferenceRecorder::PwReferenceRecorder(const std::string& sinkName, int rate, int maxSeconds)
    : rate_(rate),
      samples_(new float[static_cast<std::size_t>(rate) * static_cast<std::size_t>(maxSeconds)]),
      blocks_(new Block[static_cast<std::size_t>(maxSeconds) * 2000]),
      capacity_(int64_t{rate} * maxSeconds),
      blockCapacity_(int64_t{maxSeconds} * 2000) {
    // Follows the graph's block size rather than setting one: a native client asking for a small
    // latency would change what is measured.
    pw_properties* properties = pw_properties_new(
        PW_KEY_MEDIA_TYPE, "Audio", PW_KEY_MEDIA_CATEGORY, "Capture", PW_KEY_MEDIA_ROLE,
        "Production", PW_KEY_TARGET_OBJECT, sinkName.c_str(), PW_KEY_STREAM_CAPTURE_SINK, "true",
        PW_KEY_NODE_LATENCY, "8192/48000", PW_KEY_NODE_NAME, "tunemark-reference", nullptr);
    pw_ = openMonoStream("tunemark-reference", "Tunemark reference", properties,
                         processEventsFor<PwReferenceRecorder>(), this, PW_DIRECTION_INPUT, rate,
                         "cannot record the sink's monitor through PipeWire");
    // Linked by the session manager; the first buffers say it is.
    for (int i = 0; i < 300 && blockCount_.load() < 5; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // After up to 3 s without five blocks the stream is given up. It is closed by hand because the
    // destructor does not run when a constructor throws.
    if (blockCount_.load() < 5) {
        finish();
        throw std::runtime_error("PipeWire's stream of the sink's monitor delivers nothing");
    }
}

PwReferenceRecorder::~PwReferenceRecorder() {
    finish();
}

void PwReferenceRecorder::process() {
    pw_time time{};
    pw_stream_get_time_n(pw_.stream, &time, sizeof(time));
    pw_buffer* buffer = pw_stream_dequeue_buffer(pw_.stream);
    if (!buffer) return;
    const spa_data& data = buffer->buffer->datas[0];
    if (data.data && data.chunk) {
        // Offset and size are both held within the mapped memory, so the copy below cannot read
        // past it.
        const uint32_t offset = std::min(data.chunk->offset, data.maxsize);
        const uint32_t size = std::min(data.chunk->size, data.maxsize - offset);
        const int64_t frames = size / sizeof(float);
        const int64_t block = blockCount_.load(std::memory_order_relaxed);
        // Placed by the graph's position, so that a missed cycle leaves silence where it was
        // and every sample keeps its own time.
        if (block == 0) firstTicks_ = time.ticks;
        const int64_t filled = sampleCount_.load(std::memory_order_relaxed);
        // With 2048 samples filled and the graph 3072 ticks on, the block goes to 3072 and the
        // missed 1024 become silence. Should the ticks lag behind, the block is appended instead
        // of overwriting samples. Ticks count as samples here, which holds while the graph runs at
        // rate_.
        const int64_t at = std::max(filled, static_cast<int64_t>(time.ticks - firstTicks_));
        // A block that does not fit whole is dropped, and what was recorded before it stays as it
        // is.
        if (at + frames > capacity_ || block >= blockCapacity_) {
            overflow_ = true;
        } else {
            std::fill(samples_.get() + filled, samples_.get() + at, 0.0f);
            std::memcpy(samples_.get() + at, static_cast<const char*>(data.data) + offset,
                        static_cast<std::size_t>(frames) * sizeof(float));
            blocks_[static_cast<std::size_t>(block)] = {at,
                                                        frames,
                                                        time.now,
                                                        time.ticks,
                                                        time.delay,
                                                        static_cast<int64_t>(time.buffered),
                                                        time.rate.denom};
            // The counters are raised after the data is written, with release order, so a reader
            // that loads them with acquire sees complete samples and blocks.
            sampleCount_.store(at + frames, std::memory_order_release);
            blockCount_.store(block + 1, std::memory_order_release);
        }
    }
    pw_stream_queue_buffer(pw_.stream, buffer);
}

// Ends the callback but keeps the buffers, so the results can still be read; the destructor's
// second call then does nothing.
void PwReferenceRecorder::finish() {
    closeMonoStream(pw_);
}

std::vector<float> PwReferenceRecorder::samples() const {
    const int64_t count = sampleCount_.load(std::memory_order_acquire);
    return {samples_.get(), samples_.get() + count};
}

std::vector<PwReferenceRecorder::Block> PwReferenceRecorder::blocks() const {
    const int64_t count = blockCount_.load(std::memory_order_acquire);
    return {blocks_.get(), blocks_.get() + count};
}

// A block of 1024 frames at tick 1000 should be followed by tick 2024; any other value counts as
// one gap, however long. Overflow adds a single gap, no matter how many blocks were dropped.
int64_t PwReferenceRecorder::gaps() const {
    const std::vector<Block> all = blocks();
    int64_t gaps = 0;
    for (std::size_t i = 1; i < all.size(); ++i) {
        if (all[i].ticks != all[i - 1].ticks + static_cast<uint64_t>(all[i - 1].frames)) ++gaps;
    }
    return gaps + (overflow_ ? 1 : 0);
}

// Finds how long after its cycle's time the monitor's sound is presented, by matching the recorded
// pulses with the times the probe noted.
PwReferenceRecorder::Calibration PwReferenceRecorder::calibrate(
    const std::vector<int64_t>& presentedNs) {
    const std::vector<float> recorded = samples();
    // Cleared first so that the base below rests on the reported delay, not on the lag of an
    // earlier calibration.
    calibrated_ = false;
    const int64_t base = recordingOffset().medianUs;  // cycle time of sample n: n / rate - base
    std::vector<int64_t> lags;
    if (presentedNs.empty()) return {};
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        // The probe's pulses are 0.9 high, so a third of that finds them even when lowered. Other
        // loud sound recorded so far would be taken for a pulse too.
        if (std::abs(recorded[i]) < 0.3f) continue;
        // Against the blocks' common clock (their median), not one block's: a block handed
        // late carries a later cycle's time. Each pulse is matched with the nearest one played,
        // so one lost in a missed cycle does not shift the others.
        const auto sample = static_cast<int64_t>(i);
        const int64_t atNs = (sample * 1'000'000 / rate_ - base) * 1000;
        const int64_t presented = *std::min_element(
            presentedNs.begin(), presentedNs.end(),
            [&](int64_t a, int64_t b) { return std::abs(a - atNs) < std::abs(b - atNs); });
        lags.push_back(presented - atNs);
        // Skips 960 samples, or 20 ms, at 48 kHz, so that a pulse smeared over several samples
        // counts once. Pulses must be further apart than this.
        i += static_cast<std::size_t>(rate_ / 50);  // past this pulse
    }
    Calibration result;
    if (lags.empty()) return result;
    std::sort(lags.begin(), lags.end());
    result.pulses = static_cast<int>(lags.size());
    result.lagNs = lags[lags.size() / 2];
    result.spreadNs = lags.back() - lags.front();
    // The base counted the reported delay off; the lag replaces it.
    std::vector<int64_t> delays;
    for (const Block& block : blocks()) delays.push_back(block.delay * 1'000'000'000 / rate_);
    std::nth_element(delays.begin(), delays.begin() + delays.size() / 2, delays.end());
    // The base placed a sample at cycle minus delay. If pulses came 30 ms after that and the delay
    // is 10 ms, they came 20 ms after the cycle, and that is the lag kept.
    result.lagNs -= delays.empty() ? 0 : delays[delays.size() / 2];
    calibrated_ = true;
    lagNs_ = result.lagNs;
    return result;
}

// Gives recording time minus clock time, so subtracting it from a sample's time yields when that
// sample was heard. The median keeps a few late blocks from moving it.
PwReferenceRecorder::Offset PwReferenceRecorder::recordingOffset() const {
    std::vector<int64_t> offsets;
    for (const Block& block : blocks()) {
        // Heard at the cycle's start, less the sink-to-stream delay, unless pulses told better.
        const int64_t heardNs = calibrated_ ? block.cycleNs + lagNs_
                                            : block.cycleNs - block.delay * 1'000'000'000 / rate_;
        // Uncalibrated, at 48 kHz: first sample 48000, cycle at 7,000,000,000 ns and delay 480
        // give 1,000,000 - 6,990,000 = -5,990,000 us.
        offsets.push_back(block.firstSample * 1'000'000 / rate_ - heardNs / 1000);
    }
    Offset result;
    if (offsets.empty()) return result;
    result.blocks = static_cast<int64_t>(offsets.size());
    // The median is sought in a copy, because the jump check below compares neighbouring blocks in
    // their recorded order.
    std::vector<int64_t> sorted = offsets;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    result.medianUs = sorted[sorted.size() / 2];
    if (std::getenv("TUNEMARK_PW_DEBUG")) {
        const std::vector<Block> all = blocks();
        for (std::size_t i = 1; i < offsets.size(); ++i) {
            if (std::abs(offsets[i] - offsets[i - 1]) > 100)
                std::fprintf(stderr,
                             "offset jump at block %zu (sample %lld): %lld -> %lld us, frames %lld "
                             "-> %lld\n",
                             i, static_cast<long long>(all[i].firstSample),
                             static_cast<long long>(offsets[i - 1]),
                             static_cast<long long>(offsets[i]),
                             static_cast<long long>(all[i - 1].frames),
                             static_cast<long long>(all[i].frames));
        }
    }
    // Here the spread is the largest distance from the median, so one late block sets it; in
    // calibrate() it is the full range of the lags.
    for (int64_t offset : offsets)
        result.spreadUs =
            std::max(result.spreadUs, std::abs(static_cast<double>(offset - result.medianUs)));
    return result;
}
