// The real player at slower speeds, on SDL's dummy driver (and again on the sound server): the
// position stays song time, so it moves at the speed's share of the wall clock, keeps its place
// across a seek, a pause and a change of speed, and the end is reported at the song's end.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "audio/audio_test_support.h"
#include "audio/real_audio_player.h"

using namespace core;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using Poll = PositionPoll;

// Song milliseconds per wall-clock millisecond over the polls; fails where they go backwards.
double rateOf(const std::vector<Poll>& polls) {
    for (std::size_t i = 1; i < polls.size(); ++i) {
        EXPECT_GE(polls[i].position, polls[i - 1].position) << "poll " << i;
    }
    return (polls.back().position - polls.front().position) /
           msBetween(polls.front().time, polls.back().time);
}

class SlowPlayer : public testing::Test {
protected:
    void SetUp() override {
        player.setSpeed(0.5);  // before the load: kept for the clip
        player.load(fixturePath("noise_65s.mp3"));
    }

    RealAudioPlayer player;
};

TEST_F(SlowPlayer, moves_at_half_the_wall_clock_and_keeps_the_speed_across_stop_and_load) {
    EXPECT_EQ(player.speed(), 0.5);
    EXPECT_EQ(player.length(), 65000);  // the song's length, not the time it takes
    player.start();
    std::this_thread::sleep_for(300ms);
    EXPECT_NEAR(rateOf(pollPositions(player, 2000ms)), 0.5, 0.05);

    player.stop();
    player.load(fixturePath("noise_65s.mp3"));
    EXPECT_EQ(player.speed(), 0.5);
    player.start();
    std::this_thread::sleep_for(300ms);
    EXPECT_NEAR(rateOf(pollPositions(player, 1000ms)), 0.5, 0.05);
}

TEST_F(SlowPlayer, seek_and_pause_keep_song_time) {
    player.start();
    player.seek(30000);
    EXPECT_EQ(player.position(), 30000);
    const auto polls = pollPositions(player, 1000ms);
    EXPECT_GE(polls.front().position, 30000);
    EXPECT_NEAR(polls.back().position - 30000, msBetween(polls.front().time, polls.back().time) / 2,
                100);

    player.pauseToggle();
    const int32_t pausedAt = player.position();
    for (const Poll& poll : pollPositions(player, 300ms)) EXPECT_EQ(poll.position, pausedAt);
    player.seek(20000);  // while paused
    EXPECT_EQ(player.position(), 20000);
    player.setSpeed(0.75);  // also while paused: the place is kept
    EXPECT_EQ(player.position(), 20000);
    EXPECT_EQ(player.playState(), PlayState::Paused);
    player.pauseToggle();
    const auto resumed = pollPositions(player, 1000ms);
    EXPECT_GE(resumed.front().position, 20000);
    EXPECT_NEAR(rateOf(resumed), 0.75, 0.1);
}

// Each change starts the output again from the song time heard: no jump either way, and the
// new speed at once.
TEST_F(SlowPlayer, change_of_speed_while_playing_goes_on_from_the_song_time_heard) {
    struct Step {
        double speed;
        double rate;
    };
    player.setSpeed(1.0);
    player.start();
    std::this_thread::sleep_for(500ms);
    for (const Step& step : {Step{0.5, 0.5}, Step{0.75, 0.75}, Step{1.0, 1.0}, Step{0.6, 0.6}}) {
        SCOPED_TRACE(step.speed);
        const auto before = Clock::now();
        const int32_t heard = player.position();
        player.setSpeed(step.speed);
        const int32_t after = player.position();
        EXPECT_GE(after, heard);
        EXPECT_LE(after - heard, msBetween(before, Clock::now()) + 1);
        EXPECT_EQ(player.speed(), step.speed);
        const auto polls = pollPositions(player, 1200ms);
        EXPECT_GE(polls.front().position, after);
        EXPECT_NEAR(rateOf(polls), step.rate, 0.06);
    }
}

TEST_F(SlowPlayer, plays_to_the_end_of_the_song_and_reports_it) {
    player.start();
    player.seek(player.length() - 300);
    const auto started = Clock::now();
    int32_t last = 0;
    while (player.playState() != PlayState::Ended && Clock::now() - started < 5s) {
        const int32_t position = player.position();
        EXPECT_GE(position, last);
        last = position;
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(player.playState(), PlayState::Ended);
    EXPECT_EQ(player.position(), player.length());
    // 300 ms of song at half speed: about 600 ms of listening, not cut short by the stretcher.
    EXPECT_GE(msBetween(started, Clock::now()), 500);
    EXPECT_GE(last, player.length() - 100);  // the song ran up to its end before Ended
    player.setSpeed(1.0);                    // at the end: it stays there
    EXPECT_EQ(player.playState(), PlayState::Ended);
    EXPECT_EQ(player.position(), player.length());
}

TEST(AudioPlayerSpeed, is_clamped_and_may_be_set_with_no_clip) {
    RealAudioPlayer player;
    EXPECT_EQ(player.speed(), 1.0);
    player.setSpeed(0.1);
    EXPECT_EQ(player.speed(), 0.5);
    player.setSpeed(2.0);
    EXPECT_EQ(player.speed(), 1.0);
    player.setSpeed(0.9);
    EXPECT_EQ(player.position(), 0);
    EXPECT_EQ(player.playState(), PlayState::NoClip);
    EXPECT_EQ(player.speed(), 0.9);
}

}  // namespace
