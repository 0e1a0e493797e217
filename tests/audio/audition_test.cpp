// An audition through the session on the real player, whose output clock the test advances: it
// plays the 500 ms after (or before) a tag and pauses exactly where they end, at any speed, as
// the window's audition timer drives it (wait as long as the session says, then tick).
#include <gtest/gtest.h>

#include "audio/audio_test_support.h"
#include "audio/stepped_player.h"
#include "core/session/session.h"
#include "support/fake_session_services.h"

using namespace core;

namespace {

class Audition : public SteppedPlayer {
protected:
    void SetUp() override {
        files.put(song);
        session.songs().text = song;
        session.document().setRowCount(2);
        session.document().setCell(0, 1, "[00:01.20]");
    }

    // The window's timer: each wait as the session tells it, `early` ms short the first time.
    void runTimer(int32_t early = 0) {
        for (int round = 0; round < 10; ++round) {
            const std::optional<int32_t> wait = session.auditionWaitMs();
            if (!wait) return;
            clock.advance(std::max(0, *wait - early));
            early = 0;
            session.auditionTick();
        }
        FAIL() << "the audition did not end";
    }

    const std::string song = fixturePath("pcm.wav");
    FakeFileAccess files;
    RecordingNoticeBoard notices;
    MarkingTextConverter converter;
    Session session{player, files, notices, converter};
};

INSTANTIATE_TEST_SUITE_P(Outputs, Audition, testing::ValuesIn(kPauseKinds), pauseKindName);

TEST_P(Audition, after_a_tag_plays_500_ms_from_it_and_pauses_at_the_end) {
    for (const double speed : {1.0, 0.5}) {
        SCOPED_TRACE(testing::Message() << "speed " << speed);
        session.setSpeed(speed);
        session.auditionAfter({0, 1});
        ASSERT_EQ(player.playState(), PlayState::Playing);
        EXPECT_EQ(player.position(), 1200);
        // The first wake comes early: the song plays on to the end.
        runTimer(120);
        EXPECT_EQ(player.playState(), PlayState::Paused);
        EXPECT_GE(player.position(), 1700);
        EXPECT_LE(player.position(), 1701);
        // Nothing more is heard.
        const int32_t paused = player.position();
        clock.advance(400);
        EXPECT_EQ(player.position(), paused);
    }
}

TEST_P(Audition, before_a_tag_plays_up_to_it_from_a_pause) {
    session.auditionAfter({0, 1});
    runTimer();
    ASSERT_EQ(player.playState(), PlayState::Paused);
    session.auditionBefore({0, 1});
    EXPECT_EQ(player.playState(), PlayState::Playing);
    EXPECT_EQ(player.position(), 700);
    runTimer();
    EXPECT_EQ(player.playState(), PlayState::Paused);
    EXPECT_GE(player.position(), 1200);
    EXPECT_LE(player.position(), 1201);
}

}  // namespace
