// The module's one exported entry point; everything else in it stays hidden.
#include "audio/audio_engine_module.h"

#include "audio/real_audio_player.h"

extern "C" __attribute__((visibility("default"))) core::AudioPlayer* tunemark_make_audio_player() {
    return new RealAudioPlayer;
}
