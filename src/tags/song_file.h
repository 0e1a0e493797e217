#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/songs/audio_format.h"
#include "core/unique_fd.h"

namespace tags {

// The song formats whose tags can hold lyrics, told apart by content, never by name.
enum class SongFileKind { Unknown, Mp3, Flac, OggVorbis, OggOpus, Wav };

// A song file opened for reading at any offset. Every failure raises core::IoError.
class SongFile {
public:
    explicit SongFile(const std::string& path);

    int64_t size() const { return size_; }
    int fd() const { return fd_.get(); }
    // Up to `length` bytes at `offset`, fewer at the end of the file.
    std::string readAt(int64_t offset, std::size_t length) const;
    // Exactly `length` bytes at `offset`, or an error naming a damaged file.
    std::string readExactly(int64_t offset, std::size_t length) const;

private:
    core::UniqueFd fd_;
    int64_t size_ = 0;
};

SongFileKind songFileKind(const SongFile& file);
// The song's audio format and where its audio starts, behind any ID3v2 tags.
core::AudioProbe probeSong(const SongFile& file);

// Raises core::IoError naming a damaged song.
[[noreturn]] void throwDamagedSong();

// Little- and big-endian numbers in a byte string.
uint32_t littleEndian32(std::string_view bytes, std::size_t at);
uint32_t bigEndian24(std::string_view bytes, std::size_t at);

}  // namespace tags
