// The real player on an output whose clock the test advances, so every position, pause, seek
// and end of song is checked exactly, whatever else the machine is doing. The same cases run
// on an output that keeps its audio across a pause (as the sound server does) and on one that
// drops it (as SDL does).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "audio/audio_test_support.h"
#include "audio/stepped_player.h"

using namespace core;

namespace {

constexpr int kRate = 44100;  // the rate of noise_65s.mp3
constexpr std::size_t kChannels = 2;

constexpr std::size_t framesOf(int64_t ms) {
    return static_cast<std::size_t>(ms * kRate / 1000);
}

class PlayingPlayer : public SteppedPlayer {
protected:
    void SetUp() override { player.load(song); }

    const std::string song = fixturePath("noise_65s.mp3");
};

INSTANTIATE_TEST_SUITE_P(Outputs, PlayingPlayer, testing::ValuesIn(kPauseKinds), pauseKindName);

TEST_P(PlayingPlayer, plays_at_once_and_moves_exactly_with_the_clock) {
    player.start();
    EXPECT_EQ(player.playState(), PlayState::Playing);
    EXPECT_EQ(player.position(), 0);
    EXPECT_EQ(player.length(), 65000);
    for (int64_t elapsed = 10; elapsed <= 2500; elapsed += 10) {
        clock.advance(10);
        ASSERT_EQ(player.position(), elapsed);
    }
    // What is heard is the song from its start.
    EXPECT_EQ(firstDifference(heardFrom(0, framesOf(2500)), songFrames(song, 0, framesOf(2500)),
                              kChannels),
              -1);
}

TEST_P(PlayingPlayer, pause_freezes_the_position_and_resume_goes_on_without_a_jump) {
    player.start();
    clock.advance(500);
    player.pauseToggle();
    EXPECT_EQ(player.playState(), PlayState::Paused);
    EXPECT_EQ(player.position(), 500);
    for (int step = 0; step < 10; ++step) {
        clock.advance(100);
        ASSERT_EQ(player.position(), 500);
    }
    player.pauseToggle();
    EXPECT_EQ(player.playState(), PlayState::Playing);
    EXPECT_EQ(player.position(), 500);
    advanceWatching(250);
    EXPECT_EQ(player.position(), 750);

    // Heard: half a second of the song, a second of silence, and the song on from where it
    // stopped, nothing skipped and nothing heard twice.
    const auto expected = songFrames(song, 0, framesOf(750));
    const std::vector<float> before(expected.begin(), expected.begin() + framesOf(500) * kChannels);
    const std::vector<float> after(expected.begin() + framesOf(500) * kChannels, expected.end());
    EXPECT_EQ(firstDifference(heardFrom(0, framesOf(500)), before, kChannels), -1);
    EXPECT_EQ(heardFrom(framesOf(500), framesOf(1000)),
              std::vector<float>(framesOf(1000) * kChannels, 0.0f));
    EXPECT_EQ(firstDifference(heardFrom(framesOf(1500), framesOf(250)), after, kChannels), -1);
}

TEST_P(PlayingPlayer, seek_reads_the_target_at_once_in_every_state) {
    struct Case {
        const char* state;
        void (*prepare)(AudioPlayer&);
        PlayState expectedState;
    };
    const Case cases[] = {
        {"stopped", [](AudioPlayer&) {}, PlayState::Stopped},
        {"playing", [](AudioPlayer& p) { p.start(); }, PlayState::Playing},
        {"paused",
         [](AudioPlayer& p) {
             p.start();
             p.pauseToggle();
         },
         PlayState::Paused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        player.stop();
        c.prepare(player);
        clock.advance(200);
        for (int32_t target : {30000, 1234, 64999}) {
            player.seek(target);
            EXPECT_EQ(player.position(), target);
        }
        player.seek(5'000'000);
        EXPECT_EQ(player.position(), player.length());
        player.seek(-5);
        EXPECT_EQ(player.position(), 0);
        player.seek(30000);
        EXPECT_EQ(player.playState(), c.expectedState);
        clock.advance(200);
        EXPECT_EQ(player.position(), c.expectedState == PlayState::Playing ? 30200 : 30000);
    }
    // Playing goes on from the target, and the song from there is what is heard.
    player.stop();
    player.start();
    clock.advance(300);
    player.seek(30000);
    advanceWatching(500);
    EXPECT_EQ(player.position(), 30500);
    EXPECT_EQ(firstDifference(heardFrom(framesOf(300), framesOf(500)),
                              songFrames(song, framesOf(30000), framesOf(500)), kChannels),
              -1);
}

TEST_P(PlayingPlayer, start_while_stopped_begins_at_the_position_sought) {
    player.seek(42000);
    player.start();
    EXPECT_EQ(player.position(), 42000);
    clock.advance(300);
    EXPECT_EQ(player.position(), 42300);
}

TEST_P(PlayingPlayer, plays_to_the_end_and_reports_it) {
    player.start();
    player.seek(player.length() - 200);
    advanceWatching(190);
    EXPECT_EQ(player.playState(), PlayState::Playing);
    EXPECT_EQ(player.position(), player.length() - 10);
    clock.advance(10);
    EXPECT_EQ(player.playState(), PlayState::Ended);
    EXPECT_EQ(player.position(), player.length());
    clock.advance(1000);
    EXPECT_EQ(player.playState(), PlayState::Ended);
    EXPECT_EQ(player.position(), player.length());
    // Start after the end plays again from the beginning.
    player.start();
    EXPECT_EQ(player.position(), 0);
    EXPECT_EQ(player.playState(), PlayState::Playing);
    clock.advance(100);
    EXPECT_EQ(player.position(), 100);
}

TEST_P(PlayingPlayer, stop_closes_the_output_and_rewinds) {
    player.start();
    clock.advance(200);
    player.stop();
    EXPECT_EQ(clock.output(), nullptr);
    EXPECT_EQ(player.playState(), PlayState::Stopped);
    EXPECT_EQ(player.position(), 0);
    EXPECT_EQ(player.length(), 65000);
    player.start();
    EXPECT_EQ(clock.openedCount(), 2);
    clock.advance(200);
    EXPECT_EQ(player.position(), 200);
    EXPECT_EQ(player.playState(), PlayState::Playing);
}

TEST_P(PlayingPlayer, load_while_playing_replaces_the_clip) {
    player.start();
    player.seek(30000);
    player.load(fixturePath("cbr_128k.mp3"));
    EXPECT_EQ(clock.output(), nullptr);
    EXPECT_EQ(player.playState(), PlayState::Stopped);
    EXPECT_EQ(player.position(), 0);
    EXPECT_EQ(player.length(), 3000);
    player.start();
    clock.advance(300);
    EXPECT_EQ(player.position(), 300);

    // A file that fails to load leaves no clip and no output.
    EXPECT_THROW(player.load(fixturePath("no such file.mp3")), AudioError);
    EXPECT_EQ(clock.output(), nullptr);
    EXPECT_EQ(player.playState(), PlayState::NoClip);
}

TEST(AudioPlayerWithoutClip, answers_zero_and_refuses_to_start) {
    SteppedClock clock;
    RealAudioPlayer player(clock.opener());
    EXPECT_EQ(player.position(), 0);
    EXPECT_EQ(player.length(), 0);
    EXPECT_EQ(player.playState(), PlayState::NoClip);
    EXPECT_THROW(player.start(), AudioError);
    player.seek(1000);
    player.pauseToggle();
    player.stop();
    EXPECT_EQ(player.position(), 0);
    EXPECT_EQ(clock.openedCount(), 0);
}

// An Ogg stream cut short has no last page to tell its length: it must still play, and end at
// the length shown.
TEST(CutOggFile, plays_and_ends_at_its_length) {
    TempDir dir;
    for (const char* source : {"vorbis.ogg", "opus.opus"}) {
        SCOPED_TRACE(source);
        auto bytes = readBytes(fixturePath(source));
        bytes.resize(bytes.size() * 6 / 10);
        writeBytes(dir.path("cut"), bytes);

        SteppedClock clock;
        RealAudioPlayer player(clock.opener());
        player.load(dir.path("cut"));
        ASSERT_TRUE(waitForLength(player));  // counted on another thread
        ASSERT_GT(player.length(), 1000);
        player.start();
        clock.advance(300);
        EXPECT_EQ(player.playState(), PlayState::Playing);
        EXPECT_EQ(player.position(), 300);

        // The length is in whole milliseconds: the last frame is heard within one more.
        player.seek(player.length() - 200);
        int32_t last = player.position();
        for (int elapsed = 0; elapsed < 200; elapsed += 10) {
            clock.advance(10);
            EXPECT_GE(player.position(), last);
            last = player.position();
        }
        EXPECT_EQ(player.position(), player.length());
        clock.advance(1);
        EXPECT_EQ(player.playState(), PlayState::Ended);
        EXPECT_EQ(player.position(), player.length());
    }
}

}  // namespace
