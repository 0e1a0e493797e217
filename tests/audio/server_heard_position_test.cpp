// The sound server's position from its timing reports, with a clock the test drives: 1000
// frames a second, so a frame is a millisecond.
#include "audio/server_heard_position.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr int kRate = 1000;
constexpr int64_t kNsPerMs = 1'000'000;

// A report current at `atMs`, read at `nowMs`.
ServerTimingReport report(int64_t queued, int64_t sink, int64_t atMs, int64_t nowMs,
                          bool playing = true) {
    return {queued, sink, (nowMs - atMs) * kNsPerMs, playing};
}

// Song frame 1000 on: 600 frames handed; at 100 ms the server reports 400 still queued and 50 in
// the sink, so frame 1150 is heard then.
ServerHeardPosition playingFrom1000() {
    ServerHeardPosition position(kRate);
    position.restartAt(1000);
    position.handed(600);
    return position;
}

TEST(ServerHeardPosition, follows_the_clock_from_the_last_report) {
    ServerHeardPosition position = playingFrom1000();
    EXPECT_EQ(position.heardFrame(report(400, 50, 100, 100), 100 * kNsPerMs), 1150);
    EXPECT_EQ(position.heardFrame(report(400, 50, 100, 180), 180 * kNsPerMs), 1230);
    // Never past the audio handed, never backwards.
    EXPECT_EQ(position.heardFrame(report(400, 50, 100, 900), 900 * kNsPerMs), 1600);
    EXPECT_EQ(position.heardFrame(report(400, 50, 100, 100), 100 * kNsPerMs), 1600);
}

TEST(ServerHeardPosition, holds_before_the_first_report_and_at_the_restart) {
    ServerHeardPosition position(kRate);
    position.restartAt(5000);
    EXPECT_EQ(position.heardFrame(report(0, 50, 0, 10), 10 * kNsPerMs), 5000);
    position.handed(300);
    EXPECT_EQ(position.heardFrame(std::nullopt, 20 * kNsPerMs), 5000);
    // The server has not started the stream yet: what its sink holds is not ours.
    EXPECT_EQ(position.heardFrame(report(300, 50, 20, 30, false), 30 * kNsPerMs), 5000);
}

// An underrun at 150 ms that lasts until more audio comes: the old report says the stream plays
// on, but the server took nothing after the underrun, so the position stops where its sink's
// audio ends and does not run ahead by the underrun's length.
TEST(ServerHeardPosition, stops_at_an_underrun_until_a_report_says_it_plays) {
    ServerHeardPosition position = playingFrom1000();
    // The library counts what is written since the report into the queued frames.
    int64_t queued = 400;
    const auto old = [&](int64_t nowMs) { return report(queued, 50, 100, nowMs); };
    EXPECT_EQ(position.heardFrame(old(150), 150 * kNsPerMs), 1200);
    position.stopped(150 * kNsPerMs);  // the server took up to 1250 then
    position.handed(500);              // more audio comes, late
    queued += 500;
    EXPECT_EQ(position.heardFrame(old(190), 190 * kNsPerMs), 1240);
    EXPECT_EQ(position.heardFrame(old(200), 200 * kNsPerMs), 1250);  // the sink played out
    EXPECT_EQ(position.heardFrame(old(400), 400 * kNsPerMs), 1250);
    // The report asked for after the underrun: not playing, the sink empty of ours.
    position.reportArrived();
    EXPECT_EQ(position.heardFrame(report(850, 50, 410, 420, false), 420 * kNsPerMs), 1250);
    // Playing again from 430 ms: the frames after 1250 are heard 50 ms later.
    position.reportArrived();
    EXPECT_EQ(position.heardFrame(report(850, 50, 430, 440), 440 * kNsPerMs), 1250);
    EXPECT_EQ(position.heardFrame(report(850, 50, 430, 500), 500 * kNsPerMs), 1270);
}

// Paused on a sink that cannot take back what it holds: the 40 ms in it are still heard, and the
// position follows them to where they end rather than freezing 40 ms before.
TEST(ServerHeardPosition, follows_what_the_sink_plays_out_after_a_pause) {
    ServerHeardPosition position = playingFrom1000();
    EXPECT_EQ(position.heardFrame(report(400, 40, 100, 100), 100 * kNsPerMs), 1160);
    position.stopped(100 * kNsPerMs);
    EXPECT_EQ(position.heardFrame(std::nullopt, 102 * kNsPerMs), 1160);  // indexes not told yet
    position.reportArrived();
    const auto corked = [](int64_t nowMs) { return report(400, 40, 104, nowMs, false); };
    EXPECT_EQ(position.heardFrame(corked(110), 110 * kNsPerMs), 1170);
    EXPECT_EQ(position.heardFrame(corked(140), 140 * kNsPerMs), 1200);
    EXPECT_EQ(position.heardFrame(corked(900), 900 * kNsPerMs), 1200);
    // Resumed: nothing more is heard until a report says the stream plays.
    position.resumed();
    EXPECT_EQ(position.heardFrame(corked(950), 950 * kNsPerMs), 1200);
    position.reportArrived();
    EXPECT_EQ(position.heardFrame(report(400, 40, 960, 1000), 1000 * kNsPerMs), 1200);
    EXPECT_EQ(position.heardFrame(report(400, 40, 960, 1010), 1010 * kNsPerMs), 1210);
}

// A sink that takes back what it holds at a pause reports less taken than was heard: the position
// stays where it was heard and goes on from there only when the audio does.
TEST(ServerHeardPosition, never_goes_back_when_the_sink_takes_audio_back) {
    ServerHeardPosition position = playingFrom1000();
    EXPECT_EQ(position.heardFrame(report(400, 40, 100, 100), 100 * kNsPerMs), 1160);
    position.stopped(100 * kNsPerMs);
    position.reportArrived();
    // Rewound: taken up to 1165, 40 ms of the sink's latency is other audio now.
    EXPECT_EQ(position.heardFrame(report(435, 40, 104, 110, false), 110 * kNsPerMs), 1160);
    EXPECT_EQ(position.heardFrame(report(435, 40, 104, 200, false), 200 * kNsPerMs), 1165);
}

}  // namespace
