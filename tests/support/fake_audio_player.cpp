/*
 * Stands in for a player without any sound: every operation passes through record, which keeps the
 * call and then throws if an error is set for that operation. The getters return stored values,
 * and count and commands read the same list of calls, commands without the queries. A seek, a
 * start or a stop is only noted: it changes neither the position nor the play state.
 */
#include "support/fake_audio_player.h"

#include <algorithm>
#include <iterator>
#include <sstream>
#include <utility>

using namespace core;

namespace {

// commands drops these, so a clock tick that only asks for the position adds nothing to
// commandLog.
bool isQuery(AudioOp op) {
    return op == AudioOp::Position || op == AudioOp::PlayState || op == AudioOp::Length ||
           op == AudioOp::Speed;
}

std::string describe(const AudioCall& call) {
    switch (call.op) {
        case AudioOp::Load:
            return "load " + call.path;
        case AudioOp::Start:
            return "start";
        case AudioOp::Stop:
            return "stop";
        case AudioOp::PauseToggle:
            return "pauseToggle";
        case AudioOp::Position:
            return "position";
        case AudioOp::PlayState:
            return "playState";
        case AudioOp::Length:
            return "length";
        case AudioOp::Seek:
            return "seek " + std::to_string(call.ms);
        case AudioOp::SetSpeed: {
            // A stream writes 1.5 as 1.5, where std::to_string would give 1.500000.
            std::ostringstream text;
            text << "setSpeed " << call.speed;
            return text.str();
        }
        case AudioOp::Speed:
            return "speed";
    }
    return "?";
}

}  // namespace

std::vector<AudioCall> FakeAudioPlayer::commands() const {
    std::vector<AudioCall> result;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(result),
                 [](const AudioCall& call) { return !isQuery(call.op); });
    return result;
}

std::vector<std::string> FakeAudioPlayer::commandLog() const {
    std::vector<std::string> log;
    for (const AudioCall& call : commands()) log.push_back(describe(call));
    return log;
}

int FakeAudioPlayer::count(AudioOp op) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                          [op](const AudioCall& call) { return call.op == op; }));
}

void FakeAudioPlayer::record(AudioCall call) {
    // Copied first, because call is moved into the list before the lookup. The call is listed even
    // when it then throws, so count sees failed attempts, and the error stays set for the next
    // call.
    const AudioOp op = call.op;
    calls_.push_back(std::move(call));
    if (auto error = errors_.find(op); error != errors_.end()) throw AudioError(error->second);
}

void FakeAudioPlayer::load(const std::string& path) {
    record({AudioOp::Load, path});
}
void FakeAudioPlayer::start() {
    record({AudioOp::Start, {}});
}
void FakeAudioPlayer::stop() {
    record({AudioOp::Stop, {}});
}
void FakeAudioPlayer::pauseToggle() {
    record({AudioOp::PauseToggle, {}});
}

int32_t FakeAudioPlayer::position() {
    record({AudioOp::Position, {}});
    return position_;
}

core::PlayState FakeAudioPlayer::playState() {
    record({AudioOp::PlayState, {}});
    return playState_;
}

int32_t FakeAudioPlayer::length() {
    record({AudioOp::Length, {}});
    return length_;
}

void FakeAudioPlayer::seek(int32_t ms) {
    record({AudioOp::Seek, {}, ms});
}

void FakeAudioPlayer::setSpeed(double speed) {
    // Recorded first: if this throws, speed_ keeps its old value.
    record({AudioOp::SetSpeed, {}, 0, speed});
    speed_ = speed;
}

double FakeAudioPlayer::speed() {
    record({AudioOp::Speed, {}});
    return speed_;
}
