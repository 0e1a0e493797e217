// Files that are no playable song: each is refused at load with a clear message and leaves no
// clip; sample rates inside the supported range play.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <random>
#include <string>

#include "audio/audio_decoder.h"
#include "audio/audio_test_support.h"
#include "audio/real_audio_player.h"

using namespace core;

namespace {

struct BadFile {
    const char* what;
    std::function<std::string(const TempDir&)> make;  // makes the file, returns its path
    const char* message;                              // what the error says before the path
};

std::string writeFile(const TempDir& dir, const char* name,
                      const std::vector<unsigned char>& bytes) {
    writeBytes(dir.path(name), bytes);
    return dir.path(name);
}

std::vector<unsigned char> textBytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// pcm.wav (16-bit stereo) with another sample rate in its header.
std::vector<unsigned char> pcmWavAtRate(uint32_t rate) {
    auto bytes = readBytes(fixturePath("pcm.wav"));
    const uint32_t byteRate = rate * 4;
    for (int i = 0; i < 4; ++i) {
        bytes[24 + i] = static_cast<unsigned char>(rate >> (8 * i));
        bytes[28 + i] = static_cast<unsigned char>(byteRate >> (8 * i));
    }
    return bytes;
}

const BadFile kBadFiles[] = {
    {"missing path", [](const TempDir& dir) { return dir.path("not there.mp3"); },
     "File not found: "},
    // Worded as the file commands word it: a file where a folder should be hides the song.
    {"path through a file",
     [](const TempDir& dir) {
         return writeFile(dir, "song.mp3", readBytes(fixturePath("cbr_128k.mp3"))) + "/inside.mp3";
     },
     "File not found: "},
    {"empty file", [](const TempDir& dir) { return writeFile(dir, "empty.mp3", {}); },
     "The file is empty: "},
    {"file cut within its first frames",
     [](const TempDir& dir) {
         auto bytes = readBytes(fixturePath("cbr_128k.mp3"));
         bytes.resize(300);
         return writeFile(dir, "cut.mp3", bytes);
     },
     "Not a supported audio file: "},
    {"WAV header without samples",
     [](const TempDir& dir) {
         auto bytes = readBytes(fixturePath("pcm.wav"));
         bytes.resize(44);
         return writeFile(dir, "header only.wav", bytes);
     },
     "Not a supported audio file: "},
    {"random bytes named .mp3",
     [](const TempDir& dir) {
         std::mt19937 random(20240611);
         std::vector<unsigned char> bytes(256 * 1024);
         for (auto& byte : bytes) byte = static_cast<unsigned char>(random());
         return writeFile(dir, "noise.mp3", bytes);
     },
     "Not a supported audio file: "},
    {"lyrics text named .mp3",
     [](const TempDir& dir) {
         return writeFile(dir, "song.mp3",
                          textBytes("[ti:Song]\r\n[00:12.34]First line\r\n[00:15.00]Second\r\n"));
     },
     "Not a supported audio file: "},
    // sndfile takes headerless formats by their extension; the content decides here.
    {"text named like a headerless sound format",
     [](const TempDir& dir) { return writeFile(dir, "notes.vox", textBytes("just some notes\n")); },
     "Not a supported audio file: "},
    // Found by the fuzz target: libsndfile took the tag for the start of an MP3 and had its own
    // mpg123 handle write warnings to the terminal.
    {"ID3v2 tag with a footer in front of a broken FLAC",
     [](const TempDir& dir) {
         return writeFile(
             dir, "tagged.flac",
             {0x49, 0x44, 0x33, 0x03, 0x20, 0xb7, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xf7,
              0x54, 0x4d, 0x7a, 0x20, 0x32, 0x39, 0x66, 0x4c, 0x61, 0x43, 0x49, 0x40, 0x33, 0x03,
              0x20, 0xb7, 0xff, 0xff, 0xff, 0xff, 0xff, 0x40, 0xff, 0xf4, 0x54, 0x4d, 0x45, 0x20,
              0x36, 0x38, 0x49, 0x44, 0x33, 0x71, 0x03, 0x00, 0x00, 0x00, 0x03, 0x00});
     },
     "Not a supported audio file: "},
    // At 1 Hz the output device's buffer lasts over an hour, and closing it waits that long.
    {"WAV at 1 Hz", [](const TempDir& dir) { return writeFile(dir, "1 Hz.wav", pcmWavAtRate(1)); },
     "Unsupported sample rate (1 Hz): "},
    {"WAV at 999 Hz",
     [](const TempDir& dir) { return writeFile(dir, "999 Hz.wav", pcmWavAtRate(999)); },
     "Unsupported sample rate (999 Hz): "},
    {"WAV at 768001 Hz",
     [](const TempDir& dir) { return writeFile(dir, "768001 Hz.wav", pcmWavAtRate(768001)); },
     "Unsupported sample rate (768001 Hz): "},
    {"folder",
     [](const TempDir& dir) {
         std::filesystem::create_directory(dir.path("album.mp3"));
         return dir.path("album.mp3");
     },
     "This is a folder, not an audio file: "},
    {"unreadable file",
     [](const TempDir& dir) {
         const std::string path =
             writeFile(dir, "locked.mp3", readBytes(fixturePath("cbr_128k.mp3")));
         ::chmod(path.c_str(), 0);
         return path;
     },
     "File access denied: "},
};

void PrintTo(const BadFile& file, std::ostream* out) {
    *out << file.what;
}

class BadFileLoad : public testing::TestWithParam<BadFile> {};

TEST_P(BadFileLoad, fails_with_a_clear_message_and_leaves_no_clip) {
    TempDir dir;
    const std::string path = GetParam().make(dir);
    if (std::string(GetParam().what) == "unreadable file" && ::access(path.c_str(), R_OK) == 0) {
        GTEST_SKIP() << "this user reads every file (root)";
    }
    RealAudioPlayer player;
    player.load(fixturePath("cbr_128k.mp3"));

    testing::internal::CaptureStderr();
    try {
        player.load(path);
        ADD_FAILURE() << "load accepted " << GetParam().what;
    } catch (const AudioError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message + path);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(player.playState(), PlayState::NoClip);
    EXPECT_EQ(player.length(), 0);
    EXPECT_EQ(player.position(), 0);
    EXPECT_EQ(sdlAudioThreadCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, BadFileLoad, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFile>& param) {
                             return testNameFrom(param.param.what);
                         });

TEST(SampleRate, from_1000_to_768000_hz_is_played) {
    TempDir dir;
    for (const uint32_t rate : {1000u, 768000u}) {
        SCOPED_TRACE(rate);
        writeBytes(dir.path("rate.wav"), pcmWavAtRate(rate));
        RealAudioPlayer player;
        player.load(dir.path("rate.wav"));
        // 2.75 s at 44.1 kHz are 121275 frames.
        EXPECT_EQ(player.length(), static_cast<int32_t>(121275 * 1000 / rate));
    }
}

}  // namespace
