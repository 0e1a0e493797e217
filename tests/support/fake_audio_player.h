#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/songs/audio_player.h"

// The player's operations, to name them in recorded calls and in errors to raise.
enum class AudioOp {
    Load,
    Start,
    Stop,
    PauseToggle,
    Position,
    PlayState,
    Length,
    Seek,
    SetSpeed,
    Speed
};

struct AudioCall {
    AudioOp op;
    std::string path;  // the path given to load
    int32_t ms = 0;    // the time given to seek
    double speed = 0;  // the speed given to setSpeed

    bool operator==(const AudioCall&) const = default;
};

// A player for window tests. The test says what the queries return and which operations fail;
// the fake records every call in order (queries too) and changes none of its values by itself,
// so each test states exactly what the player reports. Qt-free.
class FakeAudioPlayer final : public core::AudioPlayer {
public:
    void setPosition(int32_t ms) { position_ = ms; }
    void setLength(int32_t ms) { length_ = ms; }
    void setPlayState(core::PlayState state) { playState_ = state; }

    // From now on every call of `op` is recorded and then throws AudioError(message).
    void failWith(AudioOp op, const std::string& message) { errors_[op] = message; }
    void succeed(AudioOp op) { errors_.erase(op); }

    const std::vector<AudioCall>& calls() const { return calls_; }
    // The calls without the queries (position, playState, length, speed), which a clock polls.
    std::vector<AudioCall> commands() const;
    // The commands as text: "load <path>", "start", "stop", "pauseToggle", "seek <ms>",
    // "setSpeed <speed>".
    std::vector<std::string> commandLog() const;
    int count(AudioOp op) const;
    void clearCalls() { calls_.clear(); }

    void load(const std::string& path) override;
    void start() override;
    void stop() override;
    void pauseToggle() override;
    int32_t position() override;
    core::PlayState playState() override;
    int32_t length() override;
    void seek(int32_t ms) override;
    // Keeps the speed as given (unclamped), so a test sees what the caller asked for.
    void setSpeed(double speed) override;
    double speed() override;

private:
    void record(AudioCall call);

    int32_t position_ = 0;
    int32_t length_ = 0;
    core::PlayState playState_ = core::PlayState::NoClip;
    double speed_ = core::kNormalSpeed;
    std::map<AudioOp, std::string> errors_;
    std::vector<AudioCall> calls_;
};
