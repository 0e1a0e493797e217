// The user's seeks: each goes to the player once and at once, the clock only reports where the
// player is, and the banner shows the line due at the new position.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/session/session.h"
#include "session_rig.h"

using core::PlayState;
using core::Session;
using Log = std::vector<std::string>;

namespace {

struct SeekCase {
    const char* name;
    int32_t length;
    std::function<void(Session&)> act;
    int32_t target;
};

// Playing at 60 s, with line 1 tagged at 30 s for the play from a row.
const SeekCase kSeekCases[] = {
    {"slider_drag", 300000,
     [](Session& s) {
         s.sliderMoved(60500, true);
         s.sliderMoved(70000, true);
         s.sliderClicked();
     },
     70000},
    {"slider_track_click_or_page_key", 300000,
     [](Session& s) {
         s.sliderMoved(90000);
         s.sliderClicked();
     },
     90000},
    // A tenth of a 15-second song is under two seconds: the step still seeks.
    {"slider_key_on_a_short_song", 15000, [](Session& s) { s.sliderMoved(11500); }, 11500},
    {"jump_forward", 300000, [](Session& s) { s.jumpForward(); }, 15000},
    {"jump_back", 300000, [](Session& s) { s.jumpBack(); }, 5000},
    {"play_from_a_row", 300000,
     [](Session& s) {
         s.playFromRow({0, 1});
     },
     28000},
};

class SeekTable : public testing::TestWithParam<SeekCase> {};

TEST_P(SeekTable, seeks_once_and_the_clock_only_follows) {
    const SeekCase& c = GetParam();
    SessionRig rig;
    rig.lyricLines({"one"});
    rig.document().setCell(0, 1, "[00:30.00]");
    rig.playingAt(10000, c.length);

    c.act(rig.session);
    EXPECT_EQ(rig.player.commandLog(), Log{"seek " + std::to_string(c.target)});
    EXPECT_EQ(rig.state().slider.value, c.target);  // shown at once, before the clock's tick

    for (int32_t played : {50, 100, 150}) {
        rig.player.setPosition(c.target + played);
        rig.session.clockTick();
    }
    EXPECT_EQ(rig.player.commandLog(), Log{"seek " + std::to_string(c.target)});
    EXPECT_EQ(rig.state().slider.value, c.target + 150);
}

INSTANTIATE_TEST_SUITE_P(Session, SeekTable, testing::ValuesIn(kSeekCases), caseName<SeekCase>);

// While the user holds the handle the clock does not move it, and nothing seeks yet.
TEST(SessionSlider, a_held_handle_stays_where_the_user_put_it) {
    SessionRig rig;
    rig.playingAt(10000, 300000);
    rig.session.sliderMoved(100000, true);
    rig.player.setPosition(10050);
    rig.session.clockTick();
    EXPECT_EQ(rig.state().slider.value, 100000);
    EXPECT_EQ(rig.state().clockText, "00:10.050");
    EXPECT_TRUE(rig.player.commandLog().empty());
    // A release without a drag before it, as on a click on the handle, moves nothing.
    rig.session.sliderClicked();
    rig.session.sliderClicked();
    EXPECT_EQ(rig.player.commandLog(), Log{"seek 100000"});
}

struct BannerSeekCase {
    const char* name;
    std::function<void(Session&)> act;
    int32_t landsAt;       // where the player goes
    std::string expected;  // at once after the seek
};

// Lines at 6 s, 9 s and 15 s, shown from 300 ms before their time; the clock at 16 s showed
// the last.
const BannerSeekCase kBannerSeekCases[] = {
    {"back_between_lines", [](Session& s) { s.jumpBack(); }, 11000, "World"},
    {"back_before_every_line", [](Session& s) { s.sliderMoved(1900); }, 1900, ""},
    {"back_exactly_to_a_line", [](Session& s) { s.sliderMoved(6000); }, 6000, "Hello"},
    {"forward_past_lines_by_time", [](Session& s) { s.sliderMoved(40000); }, 40000, "Last"},
    {"play_from_a_row",
     [](Session& s) {
         s.playFromRow({0, 1});
     },
     4000, ""},
};

class BannerSeekTable : public testing::TestWithParam<BannerSeekCase> {};

TEST_P(BannerSeekTable, shows_the_line_due_at_the_new_position_at_once) {
    const BannerSeekCase& c = GetParam();
    SessionRig rig;
    // Not in time order: the line shown after a long seek forward is the latest by time.
    rig.playWithLyrics("[00:30.00]Last\r\n[00:06.00]Hello\r\n[00:09.00]World\r\n");
    rig.lyricLines({"Hello"});
    rig.document().setCell(0, 1, "[00:06.00]");
    rig.playingAt(16000, 300000);
    rig.session.previewTick();
    ASSERT_EQ(rig.state().bannerText, "World");

    c.act(rig.session);
    EXPECT_EQ(rig.state().bannerText, c.expected);

    // From there the lines come in their time again.
    if (c.landsAt < 5700) {
        rig.player.setPosition(5800);
        rig.session.previewTick();
        EXPECT_EQ(rig.state().bannerText, "Hello");
    }
}

INSTANTIATE_TEST_SUITE_P(Session, BannerSeekTable, testing::ValuesIn(kBannerSeekCases),
                         caseName<BannerSeekCase>);

// After Stop, a play from a row starts the song there and clears the line of the earlier play.
TEST(SessionPreview, a_play_from_a_row_after_stop_clears_the_old_line) {
    SessionRig rig;
    rig.playWithLyrics("[00:03.90]Early\r\n[00:15.00]Late\r\n");
    rig.player.setPosition(15000);
    rig.session.previewTick();
    ASSERT_EQ(rig.state().bannerText, "Late");
    rig.session.stop();
    rig.lyricLines({"Early"});
    rig.document().setCell(0, 1, "[00:03.90]");
    rig.player.clearCalls();

    rig.session.playFromRow({0, 1});

    EXPECT_EQ(rig.player.commandLog(), (Log{"load /m/a.mp3", "seek 1900", "start"}));
    EXPECT_EQ(rig.state().bannerText, "");
    rig.player.setPosition(3650);
    rig.session.previewTick();
    EXPECT_EQ(rig.state().bannerText, "Early");
}

// The banner keeps the bytes it shows in the encoding they were read in, whatever the next
// song's lyrics file is written in.
TEST(SessionPreview, the_kept_line_keeps_its_encoding) {
    SessionRig rig;
    const std::string gb18030Hello = "\xc4\xe3\xba\xc3";  // 你好, not valid UTF-8
    rig.playWithLyrics("[00:01.00]" + gb18030Hello + "\r\n");
    rig.player.setPosition(1000);
    rig.session.previewTick();
    ASSERT_EQ(rig.state().bannerText, gb18030Hello);
    ASSERT_EQ(rig.state().bannerEncoding, core::TextEncoding::Gb18030);

    rig.session.stop();
    rig.files.put("/m/b.mp3");
    rig.files.put("/m/b.lrc", "[00:05.00]Hello\r\n");
    rig.session.songs().text = "/m/b.mp3";
    rig.session.play();
    rig.player.setPosition(100);
    rig.session.previewTick();
    EXPECT_EQ(rig.state().bannerText, gb18030Hello);
    EXPECT_EQ(rig.state().bannerEncoding, core::TextEncoding::Gb18030);

    rig.player.setPosition(4800);
    rig.session.previewTick();
    EXPECT_EQ(rig.state().bannerText, "Hello");
    EXPECT_EQ(rig.state().bannerEncoding, core::TextEncoding::Utf8);
}

}  // namespace
