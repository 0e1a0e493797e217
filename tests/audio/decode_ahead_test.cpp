// The ring between the decoding thread and the sound server's writer, the decoding thread's
// hand-over, and how the server's buffer grows after underruns. No wall clock: the writer waits
// for the decoding thread's kicks, as the output does.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "audio/decode_ahead.h"
#include "audio/frame_ring.h"
#include "audio/server_buffer_target.h"

namespace {

constexpr std::size_t kChannels = 2;

// Sample c of frame n is n + c / 4: any frame lost, doubled or shifted shows.
float sampleOf(int64_t frame, std::size_t channel) {
    return static_cast<float>(frame) + static_cast<float>(channel) / 4;
}

std::vector<float> framesFrom(int64_t first, std::size_t frames) {
    std::vector<float> samples;
    for (std::size_t i = 0; i < frames; ++i) {
        for (std::size_t c = 0; c < kChannels; ++c)
            samples.push_back(sampleOf(first + static_cast<int64_t>(i), c));
    }
    return samples;
}

struct RingStep {
    std::size_t push;
    std::size_t pop;
};
struct RingCase {
    const char* name;
    std::size_t capacity;
    std::vector<RingStep> steps;
};

const RingCase kRingCases[] = {
    {"fills_and_empties_whole", 8, {{8, 8}, {8, 8}, {8, 8}}},
    {"wraps_in_odd_pieces", 7, {{5, 3}, {4, 4}, {6, 5}, {3, 6}, {7, 2}, {0, 7}}},
    {"refuses_what_it_has_no_room_for", 4, {{6, 1}, {3, 2}, {9, 9}}},
    {"pops_only_what_is_queued", 5, {{2, 4}, {1, 3}, {5, 1}, {0, 9}}},
};

void PrintTo(const RingCase& ringCase, std::ostream* out) {
    *out << ringCase.name;
}

class RingOrder : public testing::TestWithParam<RingCase> {};

// Frames come out in the order they went in, across the ring's end, and a push takes no more
// than the room there is.
TEST_P(RingOrder, gives_back_every_frame_once_in_order) {
    const RingCase& ringCase = GetParam();
    FrameRing ring(ringCase.capacity, kChannels);
    std::deque<float> expected;
    int64_t nextIn = 0;
    for (const RingStep& step : ringCase.steps) {
        const std::size_t room = ring.room();
        const std::vector<float> in = framesFrom(nextIn, step.push);
        const std::size_t pushed = ring.push(in.data(), step.push);
        ASSERT_EQ(pushed, std::min(step.push, room));
        expected.insert(expected.end(), in.begin(),
                        in.begin() + static_cast<std::ptrdiff_t>(pushed * kChannels));
        nextIn += static_cast<int64_t>(pushed);
        ASSERT_EQ(ring.queued(), expected.size() / kChannels);
        ASSERT_EQ(ring.room(), ringCase.capacity - ring.queued());

        std::vector<float> out(step.pop * kChannels, -1.0f);
        const std::size_t popped = ring.pop(out.data(), step.pop);
        ASSERT_EQ(popped, std::min(step.pop, expected.size() / kChannels));
        for (std::size_t i = 0; i < popped * kChannels; ++i) {
            ASSERT_EQ(out[i], expected.front()) << "sample " << i;
            expected.pop_front();
        }
    }
    ring.clear();
    EXPECT_EQ(ring.queued(), 0u);
    EXPECT_EQ(ring.room(), ringCase.capacity);
}

INSTANTIATE_TEST_SUITE_P(Cases, RingOrder, testing::ValuesIn(kRingCases),
                         [](const testing::TestParamInfo<RingCase>& info) {
                             return std::string(info.param.name);
                         });

// A source of numbered frames that ends at `length`, read by the decoding thread through the
// output's callback; seek() is called under the decoding lock, as the player moves its decoder.
struct NumberedSource {
    int64_t next = 0;
    int64_t length = 0;

    static std::size_t fill(void* self, float* out, std::size_t frames) noexcept {
        auto* source = static_cast<NumberedSource*>(self);
        std::size_t filled = 0;
        while (filled < frames && source->next < source->length) {
            for (std::size_t c = 0; c < kChannels; ++c)
                out[filled * kChannels + c] = sampleOf(source->next, c);
            ++source->next;
            ++filled;
        }
        return filled;
    }
};

// The output's writer in miniature: takes what the decoding thread has, asks for more and waits
// for its kick, as the sound server's writer does.
class Writer {
public:
    static void onDecoded(void* self) noexcept {
        auto* writer = static_cast<Writer*>(self);
        {
            const std::lock_guard<std::mutex> lock(writer->mutex_);
            ++writer->kicks_;
        }
        writer->kicked_.notify_all();
    }

    // `frames` frames, or fewer where the source ends first.
    std::vector<float> take(DecodeAhead& ahead, std::size_t frames) {
        std::vector<float> out(frames * kChannels);
        std::size_t got = 0;
        while (got < frames) {
            uint64_t seen = 0;
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                seen = kicks_;
            }
            got += ahead.take(out.data() + got * kChannels, frames - got);
            if (got == frames || ahead.finished()) break;
            if (ahead.queued() > 0) continue;
            ahead.askForMore();
            std::unique_lock<std::mutex> lock(mutex_);
            kicked_.wait(lock, [&] { return kicks_ != seen; });
        }
        out.resize(got * kChannels);
        return out;
    }

private:
    std::mutex mutex_;
    std::condition_variable kicked_;
    uint64_t kicks_ = 0;
};

constexpr std::size_t kRingFrames = 3 * DecodeAhead::kPieceFrames;

// Many times the ring's size, taken in pieces that do not divide it: every frame arrives once,
// in order, and the end is known only once the last frame was taken.
TEST(DecodeAhead, hands_over_the_whole_source_in_order_and_then_its_end) {
    NumberedSource source{0, static_cast<int64_t>(10 * kRingFrames + 123)};
    Writer writer;
    DecodeAhead ahead(&NumberedSource::fill, &source, kChannels, kRingFrames, &Writer::onDecoded,
                      &writer);
    EXPECT_TRUE(ahead.finished()) << "nothing is decoded before a restart names where";
    ahead.lock();
    ahead.restart();
    ahead.unlock();
    int64_t taken = 0;
    for (const std::size_t piece : {1u, 700u, 4096u, 333u, 5000u}) {
        if (taken >= source.length) break;
        const std::vector<float> got = writer.take(ahead, piece);
        EXPECT_FALSE(ahead.finished() &&
                     taken + static_cast<int64_t>(got.size() / kChannels) < source.length);
        ASSERT_EQ(got, framesFrom(taken, got.size() / kChannels)) << "from frame " << taken;
        taken += static_cast<int64_t>(got.size() / kChannels);
    }
    const std::vector<float> rest = writer.take(ahead, static_cast<std::size_t>(source.length));
    ASSERT_EQ(rest, framesFrom(taken, rest.size() / kChannels));
    taken += static_cast<int64_t>(rest.size() / kChannels);
    EXPECT_EQ(taken, source.length);
    EXPECT_TRUE(ahead.finished());
}

// A seek while the ring is full of the old place's audio: none of it comes out after the
// restart, the first frame taken is the new place's, and an end reached before is forgotten.
TEST(DecodeAhead, a_restart_drops_what_was_decoded_ahead) {
    NumberedSource source{0, 5000};
    Writer writer;
    DecodeAhead ahead(&NumberedSource::fill, &source, kChannels, kRingFrames, &Writer::onDecoded,
                      &writer);
    ahead.lock();
    ahead.restart();
    ahead.unlock();
    ASSERT_EQ(writer.take(ahead, 5000), framesFrom(0, 5000));
    ASSERT_TRUE(ahead.finished());

    ahead.lock();
    source.next = 100;
    source.length = 100'000;
    ahead.restart();
    ahead.unlock();
    ASSERT_FALSE(ahead.finished());
    ASSERT_EQ(writer.take(ahead, 10), framesFrom(100, 10));
    // Let it decode ahead as far as the ring holds.
    while (ahead.queued() + DecodeAhead::kPieceFrames <= kRingFrames) std::this_thread::yield();

    ahead.lock();
    const int64_t decodedTo = source.next;
    source.next = 60'000;
    ahead.restart();
    EXPECT_EQ(ahead.queued(), 0u) << "what the ring held before the seek";
    ahead.unlock();
    EXPECT_GT(decodedTo, 110) << "the ring held audio of the old place";
    EXPECT_EQ(writer.take(ahead, 2000), framesFrom(60'000, 2000));
}

// After each underrun the server is asked to hold more, up to the longest, and never less.
TEST(ServerBuffer, grows_after_each_underrun_up_to_the_longest) {
    struct Step {
        int64_t before;
        int64_t after;
    };
    const Step steps[] = {{server_buffer::kStartUsec, 300'000},
                          {300'000, server_buffer::kLongestUsec},
                          {server_buffer::kLongestUsec, server_buffer::kLongestUsec},
                          {0, server_buffer::kStartUsec}};
    for (const Step& step : steps) {
        EXPECT_EQ(server_buffer::grownAfterUnderrun(step.before), step.after) << step.before;
    }
    int64_t usec = server_buffer::kStartUsec;
    int underruns = 0;
    while (usec < server_buffer::kLongestUsec && underruns < 10) {
        const int64_t grown = server_buffer::grownAfterUnderrun(usec);
        ASSERT_GT(grown, usec);
        usec = grown;
        ++underruns;
    }
    EXPECT_EQ(usec, server_buffer::kLongestUsec);
    EXPECT_LE(underruns, 3) << "dropouts before the buffer is at its longest";
}

}  // namespace
