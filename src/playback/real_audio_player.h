#pragma once
// placeholder until the audio engine lands
#include "playback/audio_player.h"
class RealAudioPlayer : public AudioPlayer {
public:
    void load(const std::string&) override { throw AudioError("not built yet"); }
    void start() override {}
    void stop() override {}
    void pauseToggle() override {}
    int32_t position() override { return 0; }
    int32_t playState() override { return 0; }
    int32_t length() override { return 0; }
    void seek(int32_t) override {}
};
