#pragma once

#include "core/songs/audio_player.h"
#include "core/waveform/peak_reader.h"

// The audio engine is also built as a module that the application loads at its first Play,
// so the decoder and output libraries are not loaded before the window shows. The module
// exports one function by this name; it returns a new player that the caller owns.
inline constexpr char kMakeAudioPlayerSymbol[] = "tunemark_make_audio_player";
using MakeAudioPlayerFunction = core::AudioPlayer* (*)();

// The second entry point: a new reader of song peaks that the caller owns.
inline constexpr char kMakePeakReaderSymbol[] = "tunemark_make_peak_reader";
using MakePeakReaderFunction = core::PeakReader* (*)();
