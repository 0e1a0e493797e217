/*
 * Decides which kind of audio output gets built and keeps that decision for later opens. While
 * nothing is chosen, an environment variable can settle it; otherwise Pulse is tried, and SDL
 * follows if that throws AudioError. Once a kind is chosen it alone is built, with no fallback to
 * the other.
 */
#include <cstdlib>
#include <string>

#include "audio/audio_output.h"
#include "audio/pulse_audio_output.h"
#include "audio/sdl_audio_output.h"
#include "core/songs/audio_player.h"

using namespace core;

std::unique_ptr<AudioOutput> AudioOutputChooser::open(int sampleRate, int channels,
                                                      AudioOutput::Callback callback,
                                                      void* userData) {
    if (chosen_ == Kind::Undecided) {
        const char* forced = std::getenv("TUNEMARK_AUDIO_OUTPUT");
        // Unset and empty mean the same here: both leave the choice to the probing below.
        const std::string wanted = forced ? forced : "";
        if (wanted == "pulse") {
            chosen_ = Kind::Pulse;
        } else if (wanted == "sdl") {
            chosen_ = Kind::Sdl;
        } else if (!wanted.empty()) {
            throw AudioError("No audio device: TUNEMARK_AUDIO_OUTPUT must be pulse or sdl, not " +
                             wanted);
        } else {
            try {
                auto output =
                    std::make_unique<PulseAudioOutput>(sampleRate, channels, callback, userData);
                // Set only after the constructor succeeded, so a failed probe leaves the choice
                // open for SDL or the next open().
                chosen_ = Kind::Pulse;
                return output;
            } catch (const AudioError&) {
                // No sound server (plain ALSA, or none at all): SDL finds what there is.
            }
            auto output =
                std::make_unique<SdlAudioOutput>(sampleRate, channels, callback, userData);
            chosen_ = Kind::Sdl;
            return output;
        }
    }
    if (chosen_ == Kind::Pulse) {
        return std::make_unique<PulseAudioOutput>(sampleRate, channels, callback, userData);
    }
    return std::make_unique<SdlAudioOutput>(sampleRate, channels, callback, userData);
}
