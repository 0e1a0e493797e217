// The engine as the application loads it at the first Play: the module, by its built path.
// A missing module is a clean audio failure, not a crash.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/audio_engine_loader.h"
#include "audio/audio_test_support.h"

using namespace core;
using namespace std::chrono_literals;

TEST(AudioEngineModule, loaded_module_plays_a_song) {
    std::unique_ptr<AudioPlayer> player = loadAudioEngine(TUNEMARK_AUDIO_ENGINE_MODULE);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->playState(), PlayState::NoClip);
    player->load(fixturePath("noise_65s.mp3"));
    EXPECT_EQ(player->length(), 65000);
    player->start();
    const auto started = std::chrono::steady_clock::now();
    while (player->playState() != PlayState::Playing &&
           std::chrono::steady_clock::now() - started < 2s) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(player->playState(), PlayState::Playing);
    player->stop();
    // The module's errors are caught by their type here, across the module's border.
    EXPECT_THROW(player->load(fixturePath("no such file.mp3")), AudioError);
}

TEST(AudioEngineModule, missing_module_is_an_audio_error_that_names_it) {
    const std::string missing = std::string(TUNEMARK_AUDIO_ENGINE_MODULE) + ".missing";
    try {
        loadAudioEngine(missing);
        FAIL() << "a missing module loaded";
    } catch (const AudioError& error) {
        EXPECT_NE(std::string(error.what()).find(missing), std::string::npos) << error.what();
    }
}

TEST(AudioEngineModule, program_finds_the_module_beside_it) {
    // The program's own folder in the build tree, laid out as when installed.
    const std::string path = audioEnginePathFrom(TUNEMARK_PROGRAM_FOLDER);
    EXPECT_NE(loadAudioEngine(path), nullptr) << path;
    const std::string running = installedAudioEnginePath();
    EXPECT_EQ(running.substr(0, 1), "/");
    EXPECT_NE(running.find("/tunemark/tunemark-audio.so"), std::string::npos) << running;
}
