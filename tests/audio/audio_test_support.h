#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/audio_decoder.h"
#include "core/songs/audio_player.h"

// The path of a generated audio file: in $TUNEMARK_FIXTURES if set, else where the build made it.
std::string fixturePath(const std::string& name);

std::vector<unsigned char> readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes);

// `text` with every character that may not stand in a test's name replaced by '_'.
std::string testNameFrom(std::string text);

// Up to `frames` frames (all of them by default) from the decoder's current place.
std::vector<float> decodeFrames(AudioDecoder& decoder, std::size_t frames = SIZE_MAX);

// Waits until the length that a cut stream's decoder counts on its own thread is known; false
// after a minute without it.
bool waitForLength(AudioDecoder& decoder);
bool waitForLength(core::AudioPlayer& player);

// SDL's output threads alive in this process: one while a device is open.
int sdlAudioThreadCount();

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string path(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    bool hadValue_ = false;
    std::string oldValue_;
};

// The player's position as the window's clock polls it: every 50 ms, with the time of each poll.
struct PositionPoll {
    std::chrono::steady_clock::time_point time;
    int32_t position;
};
std::vector<PositionPoll> pollPositions(core::AudioPlayer& player,
                                        std::chrono::milliseconds duration);
double msBetween(std::chrono::steady_clock::time_point from,
                 std::chrono::steady_clock::time_point to);
