#include "audio/heard_position.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

// 1000 frames a second, so a frame is a millisecond; each callback hands 100 frames, which is
// also the latency.
constexpr int kRate = 1000;
constexpr int64_t kBlock = 100;
constexpr int64_t kNsPerMs = 1'000'000;

struct Schedule {
    const char* name;
    std::vector<int64_t> callbackMs;  // when the callbacks run
    int64_t heardAtEnd;               // the frame heard at 1000 ms
    bool followsTheClock;             // heard == elapsed ms all along
};

const Schedule kSchedules[] = {
    {"steady", {0, 100, 200, 300, 400, 500, 600, 700, 800, 900}, 1000, true},
    {"one late callback", {0, 100, 200, 360, 400, 500, 600, 700, 800, 900}, 1000, false},
    {"jitter", {0, 70, 200, 270, 400, 470, 600, 670, 800, 870}, 1000, false},
    // The device stopped taking audio: the estimate stops where the handed audio ends.
    {"stalled device", {0, 100, 200, 300}, 400, false},
};

void PrintTo(const Schedule& schedule, std::ostream* out) {
    *out << schedule.name;
}

class HeardPositionSchedule : public testing::TestWithParam<Schedule> {};

TEST_P(HeardPositionSchedule, never_goes_backwards_nor_past_the_handed_audio) {
    HeardPosition position(kRate, kBlock);
    position.restartAt(0);
    int64_t handedEnd = 0;
    int64_t previous = 0;
    std::size_t next = 0;
    for (int64_t ms = 0; ms <= 1000; ms += 5) {
        const auto& callbacks = GetParam().callbackMs;
        if (next < callbacks.size() && callbacks[next] <= ms) {
            handedEnd += kBlock;
            position.handed(handedEnd, ms * kNsPerMs);
            ++next;
        }
        const int64_t heard = position.heardFrame(ms * kNsPerMs);
        ASSERT_GE(heard, previous) << "at " << ms << " ms";
        ASSERT_LE(heard, handedEnd) << "at " << ms << " ms";
        if (GetParam().followsTheClock) {
            ASSERT_EQ(heard, ms);
        }
        previous = heard;
    }
    EXPECT_EQ(previous, GetParam().heardAtEnd);
}

INSTANTIATE_TEST_SUITE_P(Callbacks, HeardPositionSchedule, testing::ValuesIn(kSchedules),
                         [](const testing::TestParamInfo<Schedule>& param) {
                             std::string name = param.param.name;
                             for (char& c : name) {
                                 if (c == ' ') c = '_';
                             }
                             return name;
                         });

TEST(HeardPosition, reads_the_restart_frame_until_audio_from_there_is_heard) {
    HeardPosition position(kRate, kBlock);
    position.restartAt(0);
    position.handed(kBlock, 0);
    position.handed(2 * kBlock, 100 * kNsPerMs);
    ASSERT_EQ(position.heardFrame(150 * kNsPerMs), 150);

    // A seek to 5000 at 150 ms; the next callback hands 5000..5100 at 200 ms.
    position.restartAt(5000);
    EXPECT_EQ(position.heardFrame(150 * kNsPerMs), 5000);
    EXPECT_EQ(position.heardFrame(199 * kNsPerMs), 5000);
    position.handed(5000 + kBlock, 200 * kNsPerMs);
    EXPECT_EQ(position.heardFrame(200 * kNsPerMs), 5000);
    EXPECT_EQ(position.heardFrame(230 * kNsPerMs), 5030);

    // A seek backwards is obeyed, although the position never goes back while playing on.
    position.restartAt(1000);
    EXPECT_EQ(position.heardFrame(240 * kNsPerMs), 1000);
}

}  // namespace
