/*
 * Splits a song file into the parts that carry its sound and compares two files part by part.
 * audioPieces picks a walker by file kind, and the walker lists its pieces in file order, mostly
 * as offsets and lengths that are read later. Ogg header packets are the exception: their bytes
 * are copied, because page boundaries may cut them differently in two files. sameAudio then needs
 * both lists together with the files they were made from.
 */
#include "tags/audio_pieces.h"

#include <algorithm>

#include "core/lyrics/io_error.h"
#include "core/songs/audio_format.h"

namespace tags {

namespace {

constexpr std::size_t kId3v1Size = 128;
constexpr std::size_t kApeFooterSize = 32;

AudioPiece fileRange(int64_t offset, int64_t length) {
    return AudioPiece{offset, length, {}, false};
}

// The length is taken first, since moving the string may leave it empty.
AudioPiece inMemory(std::string bytes) {
    const auto length = static_cast<int64_t>(bytes.size());
    return AudioPiece{0, length, std::move(bytes), true};
}

int64_t afterId3v2Tags(const SongFile& file) {
    return probeSong(file).audioStart;
}

// The end of the audio before an ID3v1 tag and, before that, an APE tag.
int64_t beforeEndTags(const SongFile& file, int64_t start) {
    int64_t end = file.size();
    // Measuring from `start` keeps the search inside the audio, so bytes of the leading tags
    // cannot pass for an end tag.
    if (end - start >= static_cast<int64_t>(kId3v1Size) &&
        file.readAt(end - static_cast<int64_t>(kId3v1Size), 3) == "TAG") {
        end -= static_cast<int64_t>(kId3v1Size);
    }
    if (end - start >= static_cast<int64_t>(kApeFooterSize)) {
        const std::string footer =
            file.readAt(end - static_cast<int64_t>(kApeFooterSize), kApeFooterSize);
        if (footer.rfind("APETAGEX", 0) == 0) {
            // The size field counts the items and this footer but not the optional header. With
            // 232 in the field and the header flag set, 264 bytes come off the end.
            int64_t size = littleEndian32(footer, 12);
            if (littleEndian32(footer, 20) & 0x80000000u) size += kApeFooterSize;  // a header
            if (size > end - start) throwDamagedSong();
            end -= size;
        }
    }
    return end;
}

std::vector<AudioPiece> mp3Pieces(const SongFile& file) {
    const int64_t start = afterId3v2Tags(file);
    return {fileRange(start, beforeEndTags(file, start) - start)};
}

std::vector<AudioPiece> flacPieces(const SongFile& file) {
    int64_t at = afterId3v2Tags(file);
    if (file.readAt(at, 4) != "fLaC") throwDamagedSong();
    at += 4;
    std::vector<AudioPiece> pieces;
    for (bool last = false; !last;) {
        const std::string header = file.readExactly(at, 4);
        // The top bit marks the last metadata block and the other seven give the type: 0x84 is a
        // last block of type 4.
        last = (static_cast<unsigned char>(header[0]) & 0x80) != 0;
        const int type = static_cast<unsigned char>(header[0]) & 0x7f;
        const int64_t length = bigEndian24(header, 1);
        if (at + 4 + length > file.size()) throwDamagedSong();
        if (type == 0) pieces.push_back(fileRange(at + 4, length));  // the stream information
        // The length leaves out the block's own four-byte header, so a block of length 34 moves
        // `at` by 38.
        at += 4 + length;
    }
    pieces.push_back(fileRange(at, beforeEndTags(file, at) - at));
    return pieces;
}

std::vector<AudioPiece> wavPieces(const SongFile& file) {
    if (file.readAt(0, 4) != "RIFF" || file.readAt(8, 4) != "WAVE") throwDamagedSong();
    std::vector<AudioPiece> pieces;
    for (int64_t at = 12; at + 8 <= file.size();) {
        const std::string header = file.readExactly(at, 8);
        const std::string id = header.substr(0, 4);
        // A stream's data chunk may claim more than the file holds.
        const int64_t length = std::min<int64_t>(littleEndian32(header, 4), file.size() - at - 8);
        if (id == "fmt " || id == "data") pieces.push_back(fileRange(at + 8, length));
        // Chunks are padded to an even size and the pad byte is not in the length: a chunk of
        // length 5 takes 8 + 5 + 1 = 14 bytes.
        at += 8 + length + (length & 1);
    }
    // Fewer than two pieces means the format chunk or the data chunk was not found.
    if (pieces.size() < 2) throwDamagedSong();
    return pieces;
}

// The codec's header packets are reassembled (the first pages); after them, the pages.
std::vector<AudioPiece> oggPieces(const SongFile& file, std::size_t headerPackets) {
    // Counted from 0: the comment packet comes second in both Vorbis and Opus.
    constexpr std::size_t kCommentPacket = 1;
    constexpr std::size_t kPageHeader = 27;
    std::vector<AudioPiece> pieces;
    std::size_t packetsDone = 0;
    std::string packet;
    for (int64_t at = 0; at < file.size();) {
        const std::string header = file.readExactly(at, kPageHeader);
        if (header.rfind("OggS", 0) != 0) throwDamagedSong();
        const std::size_t segments = static_cast<unsigned char>(header[26]);
        const std::string lacing = file.readExactly(at + 27, segments);
        int64_t bodyLength = 0;
        for (const char value : lacing) bodyLength += static_cast<unsigned char>(value);
        const int64_t bodyStart = at + static_cast<int64_t>(kPageHeader + segments);
        if (bodyStart + bodyLength > file.size()) throwDamagedSong();
        if (packetsDone < headerPackets) {
            const std::string body =
                file.readExactly(bodyStart, static_cast<std::size_t>(bodyLength));
            std::size_t offset = 0;
            for (const char value : lacing) {
                const std::size_t size = static_cast<unsigned char>(value);
                if (packetsDone < headerPackets) {
                    packet.append(body, offset, size);
                    // A segment of 255 bytes continues the packet and a shorter one ends it: 600
                    // bytes are laced as 255, 255, 90, and 510 bytes as 255, 255, 0. `packet`
                    // lives outside the page loop, so a packet can run on into the next page.
                    if (size < 255) {
                        // The comment packet is still counted, or the packets after it would be
                        // taken for the wrong ones.
                        if (packetsDone != kCommentPacket) pieces.push_back(inMemory(packet));
                        packet.clear();
                        ++packetsDone;
                    }
                } else {
                    // Audio on a header page, which the codecs forbid: compared all the same.
                    pieces.push_back(inMemory(body.substr(offset, size)));
                }
                offset += size;
            }
        } else {
            // Bytes 5 to 13 of the page; the next piece resumes at byte 26, the segment count. The
            // skipped bytes 14 to 25 hold the stream's serial number, the sequence number and the
            // checksum.
            pieces.push_back(fileRange(at + 5, 9));  // flags and granule position
            pieces.push_back(fileRange(at + 26, static_cast<int64_t>(1 + segments) + bodyLength));
        }
        at = bodyStart + bodyLength;
    }
    if (packetsDone < headerPackets) throwDamagedSong();
    return pieces;
}

bool sameRange(const SongFile& a, int64_t aOffset, const SongFile& b, int64_t bOffset,
               int64_t length) {
    // Comparing in chunks keeps a long data range out of memory: 2,500,000 bytes take two full
    // chunks and a last one of 402,848.
    constexpr int64_t kChunk = 1 << 20;
    for (int64_t done = 0; done < length; done += kChunk) {
        const auto size = static_cast<std::size_t>(std::min(kChunk, length - done));
        if (a.readExactly(aOffset + done, size) != b.readExactly(bOffset + done, size))
            return false;
    }
    return true;
}

}  // namespace

std::vector<AudioPiece> audioPieces(const SongFile& file, SongFileKind kind) {
    switch (kind) {
        case SongFileKind::Mp3:
            return mp3Pieces(file);
        case SongFileKind::Flac:
            return flacPieces(file);
        case SongFileKind::Wav:
            return wavPieces(file);
        case SongFileKind::OggVorbis:
            // Vorbis has three header packets (identification, comment, setup), Opus only the
            // first two kinds.
            return oggPieces(file, 3);
        case SongFileKind::OggOpus:
            return oggPieces(file, 2);
        case SongFileKind::Unknown:
            break;
    }
    throwDamagedSong();
}

bool sameAudio(const SongFile& a, const std::vector<AudioPiece>& aPieces, const SongFile& b,
               const std::vector<AudioPiece>& bPieces) {
    if (aPieces.size() != bPieces.size()) return false;
    for (std::size_t i = 0; i < aPieces.size(); ++i) {
        const AudioPiece& x = aPieces[i];
        const AudioPiece& y = bPieces[i];
        // Offsets are not compared, since a longer tag moves the audio without changing it. Equal
        // lengths must be settled here, because sameRange reads both files by one length.
        if (x.length != y.length || x.inMemory != y.inMemory) return false;
        if (x.inMemory ? x.bytes != y.bytes : !sameRange(a, x.offset, b, y.offset, x.length))
            return false;
    }
    return true;
}

}  // namespace tags
