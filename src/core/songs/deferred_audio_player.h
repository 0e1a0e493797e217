#pragma once

#include <functional>
#include <memory>

#include "core/songs/audio_player.h"

namespace core {

// Stands in for the real player until a song is loaded or played, so the window can show
// before the audio engine (and the libraries behind it) is loaded. Until then it answers as a
// player with no clip would. A failed creation throws from load or start like any other audio
// failure, and the next load or start tries again. A speed set before the player exists is kept
// and handed to it when it is made.
class DeferredAudioPlayer final : public AudioPlayer {
public:
    using Factory = std::function<std::unique_ptr<AudioPlayer>()>;

    explicit DeferredAudioPlayer(Factory makePlayer);

    void load(const std::string& path) override;
    void start() override;
    void stop() override;
    void pauseToggle() override;
    int32_t position() override;
    PlayState playState() override;
    int32_t length() override;
    void seek(int32_t ms) override;
    void setSpeed(double speed) override;
    double speed() override;

    bool created() const { return player_ != nullptr; }

private:
    AudioPlayer& player();

    Factory makePlayer_;
    std::unique_ptr<AudioPlayer> player_;
    double speed_ = kNormalSpeed;  // handed to the player when it is made
};

}  // namespace core
