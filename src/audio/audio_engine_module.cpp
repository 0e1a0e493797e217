// The module's exported entry points; everything else in it stays hidden.
#include "audio/audio_engine_module.h"

#include "audio/engine_peak_reader.h"
#include "audio/real_audio_player.h"

extern "C" __attribute__((visibility("default"))) core::AudioPlayer* tunemark_make_audio_player() {
    return new RealAudioPlayer;
}

extern "C" __attribute__((visibility("default"))) core::PeakReader* tunemark_make_peak_reader() {
    return new EnginePeakReader;
}
