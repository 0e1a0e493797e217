// Which output the player takes at the first Play: the sound server where one answers, SDL
// where none does, or the one TUNEMARK_AUDIO_OUTPUT forces. The cases that need a server run
// under with_pulse_server.sh (ctest's audio_output_choice_on_server) and skip elsewhere.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "audio/audio_test_support.h"
#include "audio/real_audio_player.h"

using namespace core;

namespace {

// Only the variable's presence counts: getenv returns non-null for a variable set to nothing too,
// so the server cases would run then as well.
bool privateServerRuns() {
    return std::getenv("TUNEMARK_PULSE_SINK_RATE") != nullptr;
}

// What `pactl list sink-inputs` says about the streams playing now.
std::string sinkInputs() {
    // The unique_ptr calls pclose on every way out, but not on a null pipe. If popen fails, the
    // loop is skipped and the text stays empty, so a caller's search finds nothing and its check
    // fails.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen("pactl list sink-inputs", "r"), ::pclose);
    std::string text;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) text += buffer;
    return text;
}

class OutputChoice : public testing::Test {
protected:
    // Each test sets its environment after this load and before start(), so the tests rely on the
    // output being picked at start, not at load.
    void SetUp() override { player.load(fixturePath("cbr_128k.mp3")); }

    TempDir dir;
    RealAudioPlayer player;
};

TEST_F(OutputChoice, falls_back_to_sdl_where_no_server_answers_and_keeps_the_choice) {
    // Nothing creates this socket in the test's own folder, so connecting fails even on a machine
    // whose sound server is running.
    ScopedEnv noServer("PULSE_SERVER", "unix:" + dir.path("no-server"));
    ScopedEnv automatic("TUNEMARK_AUDIO_OUTPUT", "");
    player.start();
    EXPECT_STREQ(player.outputName(), "sdl");
    EXPECT_EQ(player.playState(), PlayState::Playing);
    player.stop();
    // The name is cleared by stop, so the "sdl" below comes from the second start and is not left
    // over from the first.
    EXPECT_STREQ(player.outputName(), "");
    player.start();
    EXPECT_STREQ(player.outputName(), "sdl");
}

TEST_F(OutputChoice, forced_outputs_that_cannot_open_fail_cleanly) {
    struct Case {
        const char* output;
        const char* expectedStart;
    };
    // For pulse only the fixed beginning is compared, for alsa the message up to its last word.
    const Case cases[] = {
        {"pulse", "No audio device: "},
        {"alsa", "No audio device: TUNEMARK_AUDIO_OUTPUT must be pulse or sdl, not alsa"},
    };
    ScopedEnv noServer("PULSE_SERVER", "unix:" + dir.path("no-server"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        RealAudioPlayer fresh;
        fresh.load(fixturePath("cbr_128k.mp3"));
        ScopedEnv forced("TUNEMARK_AUDIO_OUTPUT", c.output);
        try {
            fresh.start();
            ADD_FAILURE() << "start succeeded";
        } catch (const AudioError& error) {
            // Searching backwards from index 0 can match only at index 0, so this is a prefix
            // test; any other message gives npos.
            EXPECT_EQ(std::string(error.what()).rfind(c.expectedStart, 0), 0u) << error.what();
        }
        EXPECT_EQ(fresh.playState(), PlayState::Stopped);
        // The clip outlives the failed start: a seek to 1000 ms still moves the position.
        fresh.seek(1000);
        EXPECT_EQ(fresh.position(), 1000);
    }
}

TEST_F(OutputChoice, plays_through_the_sound_server_as_tunemark_when_one_answers) {
    if (!privateServerRuns()) GTEST_SKIP() << "needs the private server of with_pulse_server.sh";
    ScopedEnv automatic("TUNEMARK_AUDIO_OUTPUT", "");
    player.start();
    EXPECT_STREQ(player.outputName(), "pulse");
    // Asked while the song still plays, because pactl lists only streams that exist at that
    // moment.
    const std::string streams = sinkInputs();
    EXPECT_NE(streams.find("application.name = \"Tunemark\""), std::string::npos) << streams;
    EXPECT_NE(streams.find("media.name = \"Tunemark\""), std::string::npos) << streams;
}

TEST_F(OutputChoice, sdl_on_the_sound_server_names_its_stream_tunemark_too) {
    if (!privateServerRuns()) GTEST_SKIP() << "needs the private server of with_pulse_server.sh";
    ScopedEnv forced("TUNEMARK_AUDIO_OUTPUT", "sdl");
    // SDL itself must connect to the server here, or its stream would not be in pactl's list. The
    // output's name stays "sdl" all the same, as it tells the player's choice and not SDL's
    // driver.
    ScopedEnv driver("SDL_AUDIODRIVER", "pulseaudio");
    player.start();
    EXPECT_STREQ(player.outputName(), "sdl");
    const std::string streams = sinkInputs();
    EXPECT_NE(streams.find("application.name = \"Tunemark\""), std::string::npos) << streams;
    EXPECT_NE(streams.find("media.name = \"Tunemark\""), std::string::npos) << streams;
}

}  // namespace
