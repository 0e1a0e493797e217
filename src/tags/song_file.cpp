/*
 * Opens a song read-only, reads it by offset and tells its format from its bytes. The constructor
 * settles that it is a regular file; after that every read goes through readAt, which uses pread,
 * so calls share no file position and need no order. songFileKind narrows the probe's answer down
 * to the kinds whose tags can hold lyrics.
 */
#include "tags/song_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "core/lyrics/io_error.h"
#include "core/lyrics/text_file.h"
#include "core/songs/audio_format.h"

namespace tags {

// O_NONBLOCK makes the open of a pipe without a writer return at once, so the type check below is
// reached.
SongFile::SongFile(const std::string& path)
    : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
    if (!fd_) core::throwIoError(errno);
    struct stat info {};
    if (::fstat(fd_.get(), &info) != 0) core::throwIoError(errno);
    // A pipe or a device is no song and could block or never end.
    if (!S_ISREG(info.st_mode)) core::throwIoError(S_ISDIR(info.st_mode) ? EISDIR : EACCES);
    size_ = info.st_size;
}

std::string SongFile::readAt(int64_t offset, std::size_t length) const {
    std::string bytes(length, '\0');
    std::size_t filled = 0;
    while (filled < length) {
        // pread may give less than asked, so the loop goes on behind what it already has.
        const ssize_t got = ::pread(fd_.get(), bytes.data() + filled, length - filled,
                                    static_cast<off_t>(offset + static_cast<int64_t>(filled)));
        if (got < 0) {
            if (errno == EINTR) continue;
            core::throwIoError(errno);
        }
        // End of file: the string is cut to what came, which may be nothing.
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

std::string SongFile::readExactly(int64_t offset, std::size_t length) const {
    std::string bytes = readAt(offset, length);
    if (bytes.size() != length) throwDamagedSong();
    return bytes;
}

uint32_t littleEndian32(std::string_view bytes, std::size_t at) {
    uint32_t value = 0;
    // Bytes 01 02 00 00 give 513. The caller must make sure that four bytes follow `at`, as the
    // view does not check.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

uint32_t bigEndian24(std::string_view bytes, std::size_t at) {
    uint32_t value = 0;
    // Bytes 00 01 02 give 258.
    for (std::size_t i = 0; i < 3; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

void throwDamagedSong() {
    throw core::IoError("歌曲文件已损坏!");
}

core::AudioProbe probeSong(const SongFile& file) {
    return core::probeAudioFormat([&file](int64_t offset, std::size_t size) {
        const std::string bytes = file.readAt(offset, size);
        return std::vector<unsigned char>(bytes.begin(), bytes.end());
    });
}

SongFileKind songFileKind(const SongFile& file) {
    const core::AudioProbe probe = probeSong(file);
    switch (probe.format) {
        case core::AudioFormat::Mpeg:
            return SongFileKind::Mp3;
        case core::AudioFormat::Flac:
            return SongFileKind::Flac;
        case core::AudioFormat::Wav:
            return file.readAt(0, 4) == "RIFF" ? SongFileKind::Wav : SongFileKind::Unknown;
        case core::AudioFormat::Ogg: {
            // Anything in front of the first Ogg page, such as an ID3v2 tag, makes the song
            // Unknown.
            if (probe.audioStart != 0) return SongFileKind::Unknown;
            // The first page holds the codec's identification packet alone.
            const std::string head = file.readAt(probe.audioStart, 27 + 255);
            if (head.size() < 27) return SongFileKind::Unknown;
            // Byte 26 counts the segment table's entries, one byte each: with one entry the packet
            // starts at 28.
            const std::size_t body = 27 + static_cast<unsigned char>(head[26]);
            const std::string first = file.readAt(probe.audioStart + static_cast<int64_t>(body), 8);
            if (first.rfind("\x01vorbis", 0) == 0) return SongFileKind::OggVorbis;
            if (first == "OpusHead") return SongFileKind::OggOpus;
            return SongFileKind::Unknown;
        }
        default:
            return SongFileKind::Unknown;
    }
}

}  // namespace tags
