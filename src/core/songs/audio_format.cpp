/*
 * Tells the format of an audio file from its bytes. probeAudioFormat steps over leading ID3v2 tags
 * with small reads, then passes one larger block to detectAudioFormat and returns the format with
 * the offset where the tags ended. Formats with a fixed signature are tried first. MPEG audio has
 * only short frame headers that other data can imitate, so it comes last and needs three agreeing
 * headers, each found where the one before says it should be. Nothing is kept between calls, and
 * data that is too short simply doesn't match.
 */
#include "core/songs/audio_format.h"

#include <cstdint>
#include <cstring>
#include <optional>

namespace core {

namespace {

// The length is checked before comparing, so short data is no match. strlen measures the magic,
// which therefore can't contain a zero byte.
bool startsWith(std::span<const unsigned char> bytes, std::size_t offset, const char* magic) {
    const std::size_t length = std::strlen(magic);
    return bytes.size() >= offset + length &&
           std::memcmp(bytes.data() + offset, magic, length) == 0;
}

// version keeps the header's raw bits, while layer is already decoded to its real number.
struct MpegFrame {
    int version;  // 3 = MPEG-1, 2 = MPEG-2, 0 = MPEG-2.5
    int layer;    // 1, 2 or 3
    int sampleRate;
    bool freeFormat;          // bit rate index 0: the header does not tell the size
    std::size_t size;         // bytes, header included; 0 in free format
    std::size_t paddingSize;  // bytes the padding bit adds to this frame
};

std::optional<MpegFrame> parseMpegHeader(std::span<const unsigned char> bytes, std::size_t at) {
    if (bytes.size() < at + 4) return std::nullopt;
    const unsigned char* h = bytes.data() + at;
    // A frame starts with eleven set bits: the whole first byte and the top three bits of the
    // second.
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return std::nullopt;
    const int version = (h[1] >> 3) & 3;
    const int layerBits = (h[1] >> 1) & 3;
    const int bitrateIndex = h[2] >> 4;
    const int rateIndex = (h[2] >> 2) & 3;
    const int padding = (h[2] >> 1) & 1;
    // Reserved values.
    if (version == 1 || layerBits == 0 || bitrateIndex == 15 || rateIndex == 3 || (h[3] & 3) == 2) {
        return std::nullopt;
    }
    // The bits count downwards: 3 means layer 1, and 1 means layer 3.
    const int layer = 4 - layerBits;
    static constexpr int kRates[3] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    // MPEG-2 halves the MPEG-1 rate and MPEG-2.5 quarters it: 44100, 22050, 11025.
    const int sampleRate = kRates[rateIndex] >> (mpeg1 ? 0 : (version == 2 ? 1 : 2));
    const std::size_t paddingSize = padding == 0 ? 0 : (layer == 1 ? 4 : 1);
    // Must return before the table lookup, where index 0 would read in front of the row.
    if (bitrateIndex == 0) return MpegFrame{version, layer, sampleRate, true, 0, paddingSize};
    static constexpr int kBitrates[5][14] = {
        {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG-1 layer 1
        {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG-1 layer 2
        {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG-1 layer 3
        {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG-2 layer 1
        {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG-2 layers 2, 3
    };
    const int table = mpeg1 ? layer - 1 : (layer == 1 ? 3 : 4);
    const int bitrate = kBitrates[table][bitrateIndex - 1] * 1000;
    int size = 0;
    if (layer == 1) {
        // Layer 1 counts in slots of four bytes, so padding is added before multiplying: 384
        // kbit/s at 48000 Hz gives 96 slots, 384 bytes.
        size = (12 * bitrate / sampleRate + padding) * 4;
    } else {
        // An MPEG-2 or 2.5 layer 3 frame holds half as many samples, hence half the factor. MPEG-1
        // layer 3 at 128 kbit/s and 44100 Hz gives 417 bytes, or 418 with padding.
        const int factor = (layer == 3 && !mpeg1) ? 72 : 144;
        size = factor * bitrate / sampleRate + padding;
    }
    return MpegFrame{version,    layer, sampleRate, false, static_cast<std::size_t>(size),
                     paddingSize};
}

// Bit rate and padding are left out, as they may change from frame to frame within one stream.
bool sameStream(const MpegFrame& a, const MpegFrame& b) {
    return a.version == b.version && a.layer == b.layer && a.sampleRate == b.sampleRate &&
           a.freeFormat == b.freeFormat;
}

// Free format: all frames have one size, but for the padding. The first matching header after
// this one marks the size, as the decoder finds it; the third frame must follow at that size.
bool freeFormatStreamAt(std::span<const unsigned char> bytes, std::size_t at,
                        const MpegFrame& first) {
    constexpr std::size_t kHeaderBytes = 4;
    const std::size_t searchEnd = at + kMaxMpegFrameBytes + first.paddingSize;
    for (std::size_t next = at + kHeaderBytes; next <= searchEnd; ++next) {
        const auto second = parseMpegHeader(bytes, next);
        if (!second || !sameStream(first, *second)) continue;
        // Padding is taken off the first frame and added back for the second by its own bit: a
        // padded layer 3 frame followed by a header at 401 means 400 bytes, so after an unpadded
        // second frame the third is due at 801.
        const std::size_t unpadded = next - at - first.paddingSize;
        if (unpadded < kHeaderBytes) return false;
        const auto third = parseMpegHeader(bytes, next + unpadded + second->paddingSize);
        return third && sameStream(first, *third);
    }
    return false;
}

// A header beyond the end of the data parses as nullopt, so all three headers must lie within the
// block.
bool mpegStreamAt(std::span<const unsigned char> bytes, std::size_t at) {
    const auto first = parseMpegHeader(bytes, at);
    if (!first) return false;
    if (first->freeFormat) return freeFormatStreamAt(bytes, at, *first);
    const auto second = parseMpegHeader(bytes, at + first->size);
    if (!second || !sameStream(*first, *second)) return false;
    const auto third = parseMpegHeader(bytes, at + first->size + second->size);
    return third && sameStream(*first, *third);
}

}  // namespace

std::size_t id3v2TagSize(std::span<const unsigned char> head) {
    if (!startsWith(head, 0, "ID3") || head.size() < 10) return 0;
    std::size_t body = 0;
    for (int i = 6; i < 10; ++i) {
        if (head[i] & 0x80) return 0;  // not a sync-safe size, so not a tag
        // Each byte carries seven bits: 0, 0, 2, 1 make 2 * 128 + 1 = 257, so the whole tag is 267
        // bytes, or 277 with a footer.
        body = (body << 7) | head[i];
    }
    const bool hasFooter = (head[5] & 0x10) != 0;
    return 10 + body + (hasFooter ? 10 : 0);
}

AudioFormat detectAudioFormat(std::span<const unsigned char> afterTags) {
    const auto& b = afterTags;
    // The four bytes between the two signatures hold a size and are not compared.
    if ((startsWith(b, 0, "RIFF") || startsWith(b, 0, "RIFX") || startsWith(b, 0, "RF64")) &&
        startsWith(b, 8, "WAVE")) {
        return AudioFormat::Wav;
    }
    if (startsWith(b, 0, "FORM") && (startsWith(b, 8, "AIFF") || startsWith(b, 8, "AIFC"))) {
        return AudioFormat::Aiff;
    }
    if (startsWith(b, 0, "fLaC")) return AudioFormat::Flac;
    if (startsWith(b, 0, "OggS")) return AudioFormat::Ogg;
    // Tries each offset in turn, so some stray bytes before the first frame don't hide the stream.
    for (std::size_t at = 0; at <= kMaxMpegJunk && at < b.size(); ++at) {
        if (mpegStreamAt(b, at)) return AudioFormat::Mpeg;
    }
    return AudioFormat::Unknown;
}

AudioProbe probeAudioFormat(const ReadFileAt& readAt) {
    // ID3v2 tags in a row that we skip before giving up; real files have one, rarely two.
    constexpr int kMaxTags = 8;
    int64_t offset = 0;
    for (int tag = 0; tag < kMaxTags; ++tag) {
        // At the end of the file fewer than ten bytes come back, which counts as no tag and ends
        // the loop. A tag found is at least ten bytes, so the offset always advances.
        const std::size_t size = id3v2TagSize(readAt(offset, 10));
        if (size == 0) break;
        offset += static_cast<int64_t>(size);
    }
    return {detectAudioFormat(readAt(offset, kFormatProbeBytes)), offset};
}

}  // namespace core
