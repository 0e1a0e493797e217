// The real player at slower speeds, on an output whose clock the test advances: the position
// stays song time, so it moves at exactly the speed's share of the clock, keeps its place across
// a seek, a pause and a change of speed, and the end is reported at the song's end.
#include <gtest/gtest.h>

#include <cstdint>

#include "audio/audio_test_support.h"
#include "audio/stepped_player.h"

using namespace core;

namespace {

class SlowPlayer : public SteppedPlayer {
protected:
    void SetUp() override {
        player.setSpeed(0.5);  // before the load: kept for the clip
        player.load(fixturePath("noise_65s.mp3"));
    }

    // Advances `ms` in steps of 20 ms (a whole number of frames at the song's rate and at any
    // speed tested), expecting the position to move by exactly `speed` times the clock.
    void expectRate(double speed, int64_t ms) {
        const int32_t from = player.position();
        for (int64_t elapsed = 20; elapsed <= ms; elapsed += 20) {
            clock.advance(20);
            const auto expected = from + static_cast<int32_t>(static_cast<double>(elapsed) * speed);
            // The song frame heard is rounded, and the position is in whole milliseconds.
            ASSERT_NEAR(player.position(), expected, 1) << "after " << elapsed << " ms";
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Outputs, SlowPlayer, testing::ValuesIn(kPauseKinds), pauseKindName);

TEST_P(SlowPlayer, moves_at_half_the_clock_and_keeps_the_speed_across_stop_and_load) {
    EXPECT_EQ(player.speed(), 0.5);
    EXPECT_EQ(player.length(), 65000);  // the song's length, not the time it takes
    player.start();
    EXPECT_EQ(player.position(), 0);
    expectRate(0.5, 2000);
    EXPECT_EQ(player.position(), 1000);

    player.stop();
    player.load(fixturePath("noise_65s.mp3"));
    EXPECT_EQ(player.speed(), 0.5);
    player.start();
    expectRate(0.5, 1000);
    EXPECT_EQ(player.position(), 500);
}

TEST_P(SlowPlayer, seek_and_pause_keep_song_time) {
    player.start();
    clock.advance(200);
    player.seek(30000);
    EXPECT_EQ(player.position(), 30000);
    expectRate(0.5, 1000);
    EXPECT_EQ(player.position(), 30500);

    player.pauseToggle();
    EXPECT_EQ(player.position(), 30500);
    clock.advance(300);
    EXPECT_EQ(player.position(), 30500);
    player.seek(20000);  // while paused
    EXPECT_EQ(player.position(), 20000);
    player.setSpeed(0.75);  // also while paused: the place is kept
    EXPECT_EQ(player.position(), 20000);
    EXPECT_EQ(player.playState(), PlayState::Paused);
    clock.advance(300);
    EXPECT_EQ(player.position(), 20000);
    player.pauseToggle();
    EXPECT_EQ(player.position(), 20000);
    expectRate(0.75, 1000);
    EXPECT_EQ(player.position(), 20750);
}

// Each change starts the output again from the song time heard: no jump either way, and the
// new speed at once.
TEST_P(SlowPlayer, change_of_speed_while_playing_goes_on_from_the_song_time_heard) {
    player.setSpeed(1.0);
    player.start();
    clock.advance(500);
    EXPECT_EQ(player.position(), 500);
    for (const double speed : {0.5, 0.75, 1.0, 0.6}) {
        SCOPED_TRACE(speed);
        const int32_t heard = player.position();
        player.setSpeed(speed);
        EXPECT_EQ(player.speed(), speed);
        EXPECT_EQ(player.position(), heard);
        expectRate(speed, 1200);
    }
}

TEST_P(SlowPlayer, change_of_speed_while_paused_then_resumed_goes_on_from_the_pause) {
    player.start();
    clock.advance(1000);
    player.pauseToggle();
    EXPECT_EQ(player.position(), 500);
    player.setSpeed(1.0);
    EXPECT_EQ(player.position(), 500);
    clock.advance(200);
    player.pauseToggle();
    EXPECT_EQ(player.position(), 500);
    expectRate(1.0, 400);
    EXPECT_EQ(player.position(), 900);
}

TEST_P(SlowPlayer, plays_to_the_end_of_the_song_and_reports_it) {
    player.start();
    player.seek(player.length() - 300);
    // 300 ms of song at half speed: 600 ms of listening, not cut short by the stretcher, and
    // not drawn out by its tail.
    advanceWatching(580, 20);
    EXPECT_EQ(player.playState(), PlayState::Playing);
    EXPECT_NEAR(player.position(), player.length() - 10, 1);
    clock.advance(20);
    EXPECT_EQ(player.playState(), PlayState::Ended);
    EXPECT_EQ(player.position(), player.length());
    player.setSpeed(1.0);  // at the end: it stays there
    EXPECT_EQ(player.playState(), PlayState::Ended);
    EXPECT_EQ(player.position(), player.length());
    clock.advance(500);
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
