// The deferred player: no engine before the first load or start, answers of a player with no
// clip until then, one engine made for the whole run, and a failed creation reported as an
// audio failure that the next attempt retries.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/songs/deferred_audio_player.h"

using namespace core;

namespace {

// Records the operations it receives; its queries answer fixed, recognisable values.
class RecordingPlayer final : public AudioPlayer {
public:
    // Keeps a reference, so the log must outlive the player. The log belongs to CountingFactory
    // and can still be read whichever object owns the player.
    explicit RecordingPlayer(std::vector<std::string>& log) : log_(log) {}
    void load(const std::string& path) override { log_.push_back("load " + path); }
    void start() override { log_.push_back("start"); }
    void stop() override { log_.push_back("stop"); }
    void pauseToggle() override { log_.push_back("pauseToggle"); }
    // Unlike the 0 that the deferred player answers without an engine, so a test can tell who
    // replied.
    int32_t position() override { return 1234; }
    PlayState playState() override { return PlayState::Playing; }
    int32_t length() override { return 5678; }
    void seek(int32_t ms) override { log_.push_back("seek " + std::to_string(ms)); }
    void setSpeed(double speed) override {
        speed_ = speed;
        // std::to_string writes six decimals; the first four characters turn 0.500000 into "0.50".
        log_.push_back("setSpeed " + std::to_string(speed).substr(0, 4));
    }
    double speed() override { return speed_; }

private:
    std::vector<std::string>& log_;
    double speed_ = kNormalSpeed;
};

// Stands in for the engine's creation: counts the attempts, fails as many of them as failuresLeft
// says, and gives its players one shared log.
struct CountingFactory {
    int made = 0;
    int failuresLeft = 0;
    std::vector<std::string> log;

    DeferredAudioPlayer::Factory factory() {
        // The function holds a pointer to this object, so the tests declare the CountingFactory
        // before the player, which is then destroyed first.
        return [this]() -> std::unique_ptr<AudioPlayer> {
            // Counted before the possible throw, so a failed attempt counts too.
            ++made;
            if (failuresLeft > 0) {
                --failuresLeft;
                throw AudioError("libpulse.so.0: cannot open shared object file");
            }
            return std::make_unique<RecordingPlayer>(log);
        };
    }
};

// Queries answer 0 or NoClip, and stop, pauseToggle and seek are dropped without error. The count
// stays 0 after all six calls, so none of them may create an engine.
TEST(DeferredAudioPlayer, answers_as_a_player_without_clip_and_makes_no_engine_before_a_load) {
    CountingFactory engine;
    DeferredAudioPlayer player(engine.factory());
    EXPECT_EQ(player.position(), 0);
    EXPECT_EQ(player.playState(), PlayState::NoClip);
    EXPECT_EQ(player.length(), 0);
    player.stop();
    player.pauseToggle();
    player.seek(5000);
    EXPECT_EQ(engine.made, 0);
    EXPECT_FALSE(player.created());
    EXPECT_TRUE(engine.log.empty());
}

struct FirstUseCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*use)(AudioPlayer&);
    // What the engine must have logged from the first use alone; the test appends the entries of
    // its later calls.
    std::vector<std::string> expectedLog;
};

class DeferredAudioPlayerFirstUse : public ::testing::TestWithParam<FirstUseCase> {};

TEST_P(DeferredAudioPlayerFirstUse, makes_the_engine_once_and_passes_every_call_on) {
    CountingFactory engine;
    DeferredAudioPlayer player(engine.factory());
    GetParam().use(player);
    // Checked before the other calls, so it is the first use itself that must create the engine.
    // The same check at the end shows that no later call made a second one.
    EXPECT_EQ(engine.made, 1);
    // Once made, every operation reaches the engine, queries included.
    player.seek(250);
    player.stop();
    player.load("b.mp3");
    EXPECT_EQ(player.position(), 1234);
    EXPECT_EQ(player.playState(), PlayState::Playing);
    EXPECT_EQ(player.length(), 5678);
    EXPECT_EQ(engine.made, 1);
    std::vector<std::string> expected = GetParam().expectedLog;
    expected.insert(expected.end(), {"seek 250", "stop", "load b.mp3"});
    EXPECT_EQ(engine.log, expected);
}

INSTANTIATE_TEST_SUITE_P(
    FirstUse, DeferredAudioPlayerFirstUse,
    ::testing::Values(FirstUseCase{"load", [](AudioPlayer& p) { p.load("a.mp3"); }, {"load a.mp3"}},
                      FirstUseCase{"start", [](AudioPlayer& p) { p.start(); }, {"start"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The first load raises made to 1 and throws, the second raises it to 2 and succeeds. The log then
// holds a single load, so the failed one is not kept and replayed.
TEST(DeferredAudioPlayer, failed_creation_is_an_audio_error_and_the_next_load_tries_again) {
    CountingFactory engine;
    engine.failuresLeft = 1;
    DeferredAudioPlayer player(engine.factory());
    EXPECT_THROW(player.load("a.mp3"), AudioError);
    EXPECT_FALSE(player.created());
    // After the failure the queries must again answer as without a clip, not throw or reach for an
    // engine that does not exist.
    EXPECT_EQ(player.playState(), PlayState::NoClip);
    EXPECT_EQ(player.position(), 0);

    player.load("a.mp3");
    EXPECT_EQ(engine.made, 2);
    EXPECT_EQ(engine.log, std::vector<std::string>{"load a.mp3"});
}

// An empty pointer from the factory must be caught at creation and turned into AudioError; calling
// start through it would be undefined behaviour.
TEST(DeferredAudioPlayer, factory_that_gives_nothing_is_an_audio_error) {
    DeferredAudioPlayer player([] { return std::unique_ptr<AudioPlayer>(); });
    EXPECT_THROW(player.start(), AudioError);
    EXPECT_EQ(player.playState(), PlayState::NoClip);
}

TEST(DeferredAudioPlayer, keeps_a_speed_set_before_the_engine_and_hands_it_over_once_made) {
    CountingFactory engine;
    DeferredAudioPlayer player(engine.factory());
    EXPECT_EQ(player.speed(), 1.0);
    player.setSpeed(0.75);
    EXPECT_EQ(player.speed(), 0.75);
    player.setSpeed(0.2);  // below the slowest speed: clamped
    EXPECT_EQ(player.speed(), 0.5);
    EXPECT_EQ(engine.made, 0);

    player.load("a.mp3");
    EXPECT_EQ(player.speed(), 0.5);
    player.setSpeed(0.9);
    EXPECT_EQ(player.speed(), 0.9);
    EXPECT_EQ(engine.log,
              (std::vector<std::string>{"setSpeed 0.50", "load a.mp3", "setSpeed 0.90"}));
}

// 1.5 is clamped to 1.0, the speed a new engine is expected to have, so the log must hold "start"
// and no setSpeed entry.
TEST(DeferredAudioPlayer, hands_no_speed_over_at_normal_speed) {
    CountingFactory engine;
    DeferredAudioPlayer player(engine.factory());
    player.setSpeed(1.5);  // above normal: clamped to normal
    player.start();
    EXPECT_EQ(player.speed(), 1.0);
    EXPECT_EQ(engine.log, std::vector<std::string>{"start"});
}

}  // namespace
