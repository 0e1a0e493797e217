#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tags/song_file.h"

namespace tags {

// The parts of a song file that make its sound, as opposed to its tags: where writing tags
// must leave every byte as it was.
// - MP3: everything between the ID3v2 tags at the start and an APE tag or ID3v1 tag at the end.
// - FLAC: the stream information block and the frames after the metadata blocks.
// - WAV: the format chunk and the data chunk.
// - Ogg Vorbis and Opus: the codec's header packets other than the comment packet, and every
//   later page's flags, granule position, segment table and body. The sequence numbers and
//   checksums are left out, since a longer comment packet can take more pages and renumber the
//   rest.
struct AudioPiece {
    int64_t offset = 0;  // in the file; ignored when `bytes` holds the piece itself
    int64_t length = 0;
    std::string bytes;
    bool inMemory = false;
};

// Raises core::IoError when the file's structure is broken.
std::vector<AudioPiece> audioPieces(const SongFile& file, SongFileKind kind);

// The pieces of two files hold the same bytes.
bool sameAudio(const SongFile& a, const std::vector<AudioPiece>& aPieces, const SongFile& b,
               const std::vector<AudioPiece>& bPieces);

}  // namespace tags
