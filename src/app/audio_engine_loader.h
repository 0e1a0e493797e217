#pragma once

#include <memory>
#include <string>

#include "core/songs/audio_player.h"
#include "core/waveform/peak_reader.h"

// Loads the audio engine module and makes a player from it. The module stays loaded for the
// rest of the run. Throws AudioError, with the loader's reason, when the module is missing or
// broken, so the failure reaches the user as any other audio failure does.
std::unique_ptr<core::AudioPlayer> loadAudioEngine(const std::string& modulePath);

// Where a program in `programFolder` finds the module: a fixed place relative to it, the same
// in the build tree as when installed.
std::string audioEnginePathFrom(const std::string& programFolder);

// The module of the running program.
std::string installedAudioEnginePath();

// The player of the installed engine; what the application uses.
std::unique_ptr<core::AudioPlayer> loadInstalledAudioEngine();

// The peak reader of the installed engine, from the same module; throws AudioError as above.
std::unique_ptr<core::PeakReader> loadInstalledPeakReader();
