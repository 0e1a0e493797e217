#pragma once

#include <memory>
#include <string>

#include "core/songs/audio_player.h"

// Hands code that owns its player (a dialog made with a factory) one that the test keeps and
// reads after that code is gone.
class SharedPlayer final : public core::AudioPlayer {
public:
    explicit SharedPlayer(std::shared_ptr<core::AudioPlayer> player) : player_(std::move(player)) {}
    void load(const std::string& path) override { player_->load(path); }
    void start() override { player_->start(); }
    void stop() override { player_->stop(); }
    void pauseToggle() override { player_->pauseToggle(); }
    int32_t position() override { return player_->position(); }
    core::PlayState playState() override { return player_->playState(); }
    int32_t length() override { return player_->length(); }
    void seek(int32_t ms) override { player_->seek(ms); }
    void setSpeed(double speed) override { player_->setSpeed(speed); }
    double speed() override { return player_->speed(); }

private:
    std::shared_ptr<core::AudioPlayer> player_;
};
