// The sound server's position from its timing reports, with a clock the test drives: 1000
// frames a second, so a frame is a millisecond.
#include "audio/server_heard_position.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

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

// PipeWire's PulseAudio server: from 100 ms on, every 20 ms it takes a block of 20 frames into its
// sink at once and counts it taken; the block is heard from then, so frame t - 100 is heard at t
// ms. The sink reports no latency. Its reports fall early, late and in between in their cycles.
// (A second stretch of play starts later, at `startMs`.)
struct BlockServer {
    int64_t handed;
    int64_t startMs;
    static constexpr int64_t kBlock = 20;
    int64_t takenBy(int64_t ms) const { return ((ms - startMs) / kBlock + 1) * kBlock; }
    ServerTimingReport reportAt(int64_t atMs, int64_t nowMs) const {
        return report(handed - takenBy(atMs), 0, atMs, nowMs);
    }
};

// Reports every 7 ms from 1 ms into the first cycle, each read 4 ms later; returns the largest
// error from 150 ms into the play on (about twenty reports in). The report at `strayMs` into the
// play, if any, was put together before the server had counted the two cycles begun before it.
int64_t worstAfterSomeReports(ServerHeardPosition& position, const BlockServer& server,
                              int64_t restartFrame, int64_t strayMs = -1) {
    int64_t worst = 0;
    for (int64_t intoMs = 1; intoMs < 300; intoMs += 7) {
        const int64_t reportMs = server.startMs + intoMs;
        const int64_t nowMs = reportMs + 4;
        ServerTimingReport told = server.reportAt(reportMs, nowMs);
        if (intoMs == strayMs) told.queuedFrames += 2 * BlockServer::kBlock;
        const int64_t heard = position.heardFrame(told, nowMs * kNsPerMs);
        if (intoMs >= 150)
            worst = std::max(worst, std::abs(heard - restartFrame - (nowMs - server.startMs)));
    }
    return worst;
}

TEST(ServerHeardPosition, takes_the_latest_in_a_cycle_of_the_reports_of_a_block_server) {
    const struct {
        const char* name;
        bool blocksPerCycle;
        int64_t strayMs;
        int64_t least, most;  // the worst error's bounds, in frames
    } cases[] = {
        {"read as a block server", true, -1, 0, 2},
        {"one report stray by two cycles", true, 127, 0, 2},
        {"read as PulseAudio", false, -1, 15, BlockServer::kBlock},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerHeardPosition position(kRate);
        position.setTakesBlocksPerCycle(c.blocksPerCycle);
        position.restartAt(0);
        position.handed(600);
        const int64_t worst = worstAfterSomeReports(position, {600, 100}, 0, c.strayMs);
        EXPECT_GE(worst, c.least);
        EXPECT_LE(worst, c.most);
    }
}

// A seek starts a new line of frames against time: the reports before it say nothing of it.
TEST(ServerHeardPosition, forgets_the_reports_before_a_restart_on_a_block_server) {
    ServerHeardPosition position(kRate);
    position.setTakesBlocksPerCycle(true);
    position.restartAt(0);
    position.handed(600);
    worstAfterSomeReports(position, {600, 100}, 0);
    position.restartAt(5000);
    position.handed(600);
    EXPECT_LE(worstAfterSomeReports(position, {600, 500}, 5000), 2);
}

}  // namespace
