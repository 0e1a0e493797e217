#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "audio/audio_decoder.h"
#include "core/unique_fd.h"

// WAV, AIFF, FLAC and Ogg (Vorbis, Opus) through libsndfile, the container starting at byte
// `start` of the file (after any ID3v2 tags). Throws AudioError when the content is not one of
// those; `path` is only for the message.
std::unique_ptr<AudioDecoder> openSndfileDecoder(core::UniqueFd file, off_t start,
                                                 const std::string& path);
