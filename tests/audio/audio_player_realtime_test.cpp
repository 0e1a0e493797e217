// The real player on a real output against the wall clock: SDL's dummy driver (set by ctest),
// and again on the private sound server. The exact behaviour is checked on a stepped clock
// (audio_player_test); this only shows that a real output plays at the speed asked for, pauses,
// seeks and ends. An output's thread that waits for a CPU falls behind the wall clock, so where
// a thread of the player or of the server waited longer than the rate's limit allows, the test
// skips and says so rather than fail on a busy machine.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_test_support.h"
#include "audio/real_audio_player.h"
#include "audio/run_queue_wait.h"

using namespace core;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The measured rate may be this far from the speed.
constexpr double kRateLimit = 0.05;
// Time a thread waited for a CPU within the measurement, as a share of it, past which the
// measurement says nothing: half of what the rate's limit allows.
constexpr double kStarvedShare = kRateLimit / 2;

class RealTimePlayer : public testing::TestWithParam<double> {};

std::string speedName(const testing::TestParamInfo<double>& speed) {
    return speed.param == 1.0 ? "normal_speed" : "half_speed";
}

INSTANTIATE_TEST_SUITE_P(Speeds, RealTimePlayer, testing::Values(1.0, 0.5), speedName);

TEST_P(RealTimePlayer, plays_at_the_speed_pauses_seeks_and_ends) {
    const double speed = GetParam();
    RealAudioPlayer player;
    player.setSpeed(speed);
    player.load(fixturePath("noise_65s.mp3"));
    player.start();
    EXPECT_EQ(player.playState(), PlayState::Playing);
    std::printf("output: %s\n", player.outputName());

    std::this_thread::sleep_for(300ms);  // past the start-up
    const RunQueueWatch watch(soundServerPids());
    const auto polls = pollPositions(player, 2000ms);
    const double waitedMs = watch.worstWaitMs();
    for (std::size_t i = 1; i < polls.size(); ++i) {
        ASSERT_GE(polls[i].position, polls[i - 1].position) << "poll " << i;
    }
    const double busiestMs = watch.busiestRunMs();
    const double windowMs = msBetween(polls.front().time, polls.back().time);
    // SDL's dummy driver sleeps a whole buffer's time after each callback, so the time its
    // thread spends in the callback (decoding, and stretching below normal speed) is added to
    // every period: its clock runs slow by that share, which a device's clock does not. The
    // busiest thread of the test is that one.
    const bool dummyDriver = std::string(player.outputName()) == "sdl";
    const double clockMs = dummyDriver ? windowMs - busiestMs : windowMs;
    const double songMs = (polls.back().position - polls.front().position) / speed;
    const double rate = songMs / clockMs;
    std::printf(
        "at %.2fx: %.3f of the speed over %.0f ms%s (%.3f of the wall clock); the busiest "
        "thread ran %.0f ms, a thread waited up to %.0f ms for a CPU\n",
        speed, rate, windowMs, dummyDriver ? " less the callbacks' time" : "", songMs / windowMs,
        busiestMs, waitedMs);

    // Paused, the position stands still; resumed, it goes on from there.
    player.pauseToggle();
    const int32_t pausedAt = player.position();
    for (const PositionPoll& poll : pollPositions(player, 300ms)) {
        EXPECT_EQ(poll.position, pausedAt);
    }
    player.pauseToggle();
    EXPECT_GE(player.position(), pausedAt);
    // A seek reads its target at once, and the song goes on from it.
    player.seek(30000);
    EXPECT_GE(player.position(), 30000);
    const auto started = Clock::now();
    while (player.position() == 30000 && Clock::now() - started < 10s) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_GT(player.position(), 30000);
    // The end is reported, at the song's length.
    player.seek(player.length() - 200);
    while (player.playState() != PlayState::Ended && Clock::now() - started < 20s) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(player.playState(), PlayState::Ended);
    EXPECT_EQ(player.position(), player.length());

    if (waitedMs > kStarvedShare * windowMs) {
        GTEST_SKIP() << "the machine is too busy to measure the rate: a thread of the player or "
                        "of the sound server waited "
                     << static_cast<int>(waitedMs) << " ms for a CPU in "
                     << static_cast<int>(windowMs) << " ms";
    }
    EXPECT_NEAR(rate, 1.0, kRateLimit);
}

}  // namespace
