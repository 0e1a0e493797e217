#pragma once

#include <memory>
#include <string>

#include "playback/audio_decoder.h"
#include "playback/unique_fd.h"

// WAV, AIFF, FLAC and Ogg (Vorbis, Opus) through libsndfile. Throws AudioError when the content
// is not one of those; `path` is only for the message.
std::unique_ptr<AudioDecoder> openSndfileDecoder(UniqueFd file, const std::string& path);
