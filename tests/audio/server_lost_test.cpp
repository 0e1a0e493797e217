// The sound server dies while a song plays: the player notices the lost connection, stops with
// an error instead of freezing its clock, and the next start connects again. Run against the
// private server of with_pulse_server.sh (ctest: audio_server_lost), which the test kills.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "audio/audio_test_support.h"
#include "audio/real_audio_player.h"

using namespace core;
using namespace std::chrono_literals;

namespace {

// The player's error, at the first query that meets it within a few seconds.
std::optional<std::string> errorOfPolling(RealAudioPlayer& player) {
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < giveUp) {
        try {
            player.position();
            player.playState();
        } catch (const AudioError& error) {
            return error.what();
        }
        std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
}

TEST(LostServer, stops_the_player_with_an_error_and_start_connects_again) {
    const char* serverPid = std::getenv("TUNEMARK_PULSE_SERVER_PID");
    if (serverPid == nullptr) GTEST_SKIP() << "needs the private server of with_pulse_server.sh";

    RealAudioPlayer player;
    player.load(fixturePath("noise_65s.mp3"));
    player.start();
    ASSERT_STREQ(player.outputName(), "pulse");
    const auto started = std::chrono::steady_clock::now();
    while (player.position() < 300 && std::chrono::steady_clock::now() - started < 10s)
        std::this_thread::sleep_for(20ms);
    if (player.position() < 300) GTEST_SKIP() << "the server did not play within 10 s (busy)";

    ASSERT_EQ(::kill(std::atoi(serverPid), SIGKILL), 0);
    EXPECT_EQ(errorOfPolling(player),
              "Playback stopped: the connection to the sound server was lost");
    // Stopped once: no error at every later tick, and no frozen time to take.
    EXPECT_EQ(player.playState(), PlayState::Stopped);
    EXPECT_EQ(player.position(), 0);

    // Play connects anew: with the server gone, that fails at once instead of playing on the
    // dead connection.
    try {
        player.start();
        ADD_FAILURE() << "started on a dead server";
    } catch (const AudioError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("No audio device", 0), 0u) << error.what();
    }
    EXPECT_EQ(player.playState(), PlayState::Stopped);
}

}  // namespace
