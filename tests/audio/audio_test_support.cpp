/*
 * Helpers for the audio tests: they read and write whole files, collect decoded samples, sample a
 * player's position over time and wait for lengths that become known late. Failures to open, write
 * or create throw std::runtime_error, while the waits report a timeout by returning false. Both
 * waits share one polling loop. The temporary folder and the environment override undo themselves
 * in their destructors, so a test that leaves early still restores them.
 */
#include "audio/audio_test_support.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

std::string fixturePath(const std::string& name) {
    const char* folder = std::getenv("TUNEMARK_FIXTURES");
    return std::string(folder ? folder : TUNEMARK_FIXTURES_DIR) + "/" + name;
}

std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string testNameFrom(std::string text) {
    for (char& c : text) {
        // The cast matters: isalnum is undefined for negative values, which a plain char can hold
        // for non-ASCII bytes. "a-b.mp3" becomes "a_b_mp3".
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return text;
}

// Grows the result block by block because `frames` may be SIZE_MAX, far too much to allocate up
// front. A request for 5000 frames reads 2048, 2048 and 904.
std::vector<float> decodeFrames(AudioDecoder& decoder, std::size_t frames) {
    const std::size_t channels = static_cast<std::size_t>(decoder.channels());
    constexpr std::size_t kBlock = 2048;
    std::vector<float> samples;
    std::size_t done = 0;
    while (done < frames) {
        const std::size_t wanted = std::min(kBlock, frames - done);
        samples.resize((done + wanted) * channels);
        const std::size_t got = decoder.read(samples.data() + done * channels, wanted);
        done += got;
        // A short read is taken as the end of the stream; the resize below then drops the unfilled
        // tail.
        if (got < wanted) break;
    }
    samples.resize(done * channels);
    return samples;
}

int sdlAudioThreadCount() {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        // rfind with start 0 can match only at the beginning, so this is a prefix test.
        if (name.rfind("SDLAudio", 0) == 0) ++count;
    }
    return count;
}

TempDir::TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tunemark-audio-XXXXXX").string();
    // mkdtemp replaces the X's in `pattern` itself, so afterwards it holds the real folder's name.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Make folders that a test locked readable again, so they can be removed.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
        // Done before the iterator advances, since advancing is what opens this folder to descend
        // into it.
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(path_, ignored);
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv, which may invalidate getenv's pointer. `hadValue_`
    // tells a variable set to empty from one that was unset.
    if (const char* old = std::getenv(name)) {
        hadValue_ = true;
        oldValue_ = old;
    }
    ::setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (hadValue_) {
        ::setenv(name_.c_str(), oldValue_.c_str(), 1);
    } else {
        ::unsetenv(name_.c_str());
    }
}

std::vector<PositionPoll> pollPositions(core::AudioPlayer& player,
                                        std::chrono::milliseconds duration) {
    constexpr auto kPollInterval = std::chrono::milliseconds(50);
    std::vector<PositionPoll> polls;
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
        // Braces evaluate left to right, so the time is taken just before the position.
        polls.push_back({std::chrono::steady_clock::now(), player.position()});
        std::this_thread::sleep_for(kPollInterval);
    }
    return polls;
}

namespace {

template <typename Known>
bool waitUntil(Known&& known) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!known()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace

bool waitForLength(AudioDecoder& decoder) {
    return waitUntil([&] { return decoder.lengthKnown(); });
}

bool waitForLength(core::AudioPlayer& player) {
    // A length of 0 counts as not yet known, so a player without a clip waits out the full minute.
    return waitUntil([&] { return player.length() > 0; });
}

double msBetween(std::chrono::steady_clock::time_point from,
                 std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}
