// The engine as the application loads it at the first Play: the module, by its built path.
// A missing module is a clean audio failure, not a crash.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/audio_engine_loader.h"
#include "audio/audio_engine_module.h"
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

// The module's second entry point, looked up as the application's loader does.
TEST(AudioEngineModule, loaded_module_reads_a_songs_peaks_into_the_users_cache) {
    TempDir home;
    ScopedEnv cacheHome("XDG_CACHE_HOME", home.path("cache"));
    void* module = dlopen(TUNEMARK_AUDIO_ENGINE_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto make = reinterpret_cast<MakePeakReaderFunction>(dlsym(module, kMakePeakReaderSymbol));
    ASSERT_NE(make, nullptr) << dlerror();
    std::unique_ptr<PeakReader> reader(make());
    const auto peaks = reader->read(fixturePath("cbr_128k.mp3"));
    for (int i = 0; i < 3000 && !peaks->complete(); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(peaks->complete());
    EXPECT_EQ(peaks->sampleRate(), 44100);
    EXPECT_EQ(peaks->frames(), 3 * 44100);
    EXPECT_GT(peaks->span(0, peaks->columnCount()).high, 0.1f) << "the tones show";
    reader->cancel();
    int cached = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home.path("cache/Tunemark"))) {
        cached += entry.path().extension() == ".peaks";
    }
    EXPECT_EQ(cached, 1);
    EXPECT_THROW(reader->read(fixturePath("no such file.mp3")), AudioError);
}
