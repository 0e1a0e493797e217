#pragma once

#include <memory>
#include <string>

#include "audio/audio_decoder.h"
#include "core/unique_fd.h"

// MPEG audio (MP3, MP2) through libmpg123: gapless, quiet, one fixed output format, and a full
// scan at open so the length is exact also for VBR files without a header. Throws AudioError
// when no MPEG audio stream is found; `path` is only for the message.
std::unique_ptr<AudioDecoder> openMpg123Decoder(core::UniqueFd file, const std::string& path);
