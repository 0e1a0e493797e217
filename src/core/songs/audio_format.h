#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace core {

// Audio file formats told apart by their content, never by the file's name.
enum class AudioFormat { Unknown, Mpeg, Wav, Aiff, Flac, Ogg };

// Bytes of junk allowed between the tags and the first MPEG frame; the decoder's resync limit
// is the same, so what is detected here is what the decoder finds.
inline constexpr std::size_t kMaxMpegJunk = 4096;

// The largest MPEG frame the decoder takes, free format included.
inline constexpr std::size_t kMaxMpegFrameBytes = 3456;

// Bytes to look at after the tags: the junk plus three frames of the largest size, each with
// its padding.
inline constexpr std::size_t kFormatProbeBytes = kMaxMpegJunk + 3 * (kMaxMpegFrameBytes + 4);

// Size of the ID3v2 tag (header, body and footer) at the start of `head`, 0 if there is none.
// `head` needs 10 bytes.
std::size_t id3v2TagSize(std::span<const unsigned char> head);

// The format of the bytes that follow any ID3v2 tags. MPEG audio has no magic number, only an
// 11-bit sync word that any large binary file contains somewhere, so it counts only when three
// frames follow each other with the same version, layer and rate. A free-format stream's
// headers do not tell the frame size: like the decoder, we take the distance to the next
// matching header as the size, and the third frame has to be there too.
AudioFormat detectAudioFormat(std::span<const unsigned char> afterTags);

// Reads up to `size` bytes at `offset` of a file, fewer at its end; throws on a read error.
using ReadFileAt = std::function<std::vector<unsigned char>(int64_t offset, std::size_t size)>;

struct AudioProbe {
    AudioFormat format;
    int64_t audioStart;  // where the audio starts, after any ID3v2 tags
};

// The format of a whole file: the ID3v2 tags at its start are skipped, then the bytes that
// follow them are looked at.
AudioProbe probeAudioFormat(const ReadFileAt& readAt);

}  // namespace core
