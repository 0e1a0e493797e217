/*
 * Forwards the player operations to a real player. Only load and start bring that player into
 * being, through player(); the other calls test player_ first and answer for themselves while it
 * is empty.
 */
#include "core/songs/deferred_audio_player.h"

#include <utility>

namespace core {

DeferredAudioPlayer::DeferredAudioPlayer(Factory makePlayer) : makePlayer_(std::move(makePlayer)) {}

AudioPlayer& DeferredAudioPlayer::player() {
    if (!player_) {
        player_ = makePlayer_();
        if (!player_) throw AudioError("The audio engine could not be started");
        // Done before the load or start that asked for the player goes on, so its first sound
        // already has the chosen speed. Normal speed is a player's default and needs no call.
        if (speed_ != kNormalSpeed) player_->setSpeed(speed_);
    }
    return *player_;
}

void DeferredAudioPlayer::load(const std::string& path) {
    player().load(path);
}

void DeferredAudioPlayer::start() {
    player().start();
}

// With no player yet there is no clip: nothing to stop, pause or move.
void DeferredAudioPlayer::stop() {
    if (player_) player_->stop();
}

void DeferredAudioPlayer::pauseToggle() {
    if (player_) player_->pauseToggle();
}

void DeferredAudioPlayer::seek(int32_t ms) {
    if (player_) player_->seek(ms);
}

void DeferredAudioPlayer::setSpeed(double speed) {
    // Clamped before it is kept, so speed() gives a value a player accepts even while there is
    // none: 0.3 is kept as 0.5, and NaN as 1.
    speed_ = clampSpeed(speed);
    if (player_) player_->setSpeed(speed_);
}

double DeferredAudioPlayer::speed() {
    return player_ ? player_->speed() : speed_;
}

int32_t DeferredAudioPlayer::position() {
    return player_ ? player_->position() : 0;
}

PlayState DeferredAudioPlayer::playState() {
    return player_ ? player_->playState() : PlayState::NoClip;
}

int32_t DeferredAudioPlayer::length() {
    return player_ ? player_->length() : 0;
}

}  // namespace core
