/*
 * Converts text between bytes and QString, and from one document encoding to the other without
 * losing bytes that have no meaning. convertText() splits its input into runs of well-formed
 * sequences and single bytes that fit none; runs go through appendConverted(), which decodes and
 * re-encodes them, and stray bytes are copied. When Qt has no GB18030 codec, decoding and encoding
 * fall back to something usable, while convertText() returns its input unchanged.
 */
#include "app/document_encoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include "core/lyrics/utf8.h"

using namespace core;

namespace {

constexpr char16_t kReplacementCharacter = 0xFFFD;
constexpr std::string_view kGb18030ReplacementCharacter = "\x84\x31\xA4\x37";

// The length of the well-formed GB18030 sequence at `at`: one byte below 0x80, two bytes (lead
// 0x81-0xFE, then 0x40-0x7E or 0x80-0xFE) or four (lead, 0x30-0x39, 0x81-0xFE, 0x30-0x39);
// 0 when none starts there.
std::size_t gb18030SequenceLength(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
    const auto isLead = [](unsigned char c) { return c >= 0x81 && c <= 0xFE; };
    const auto isDigit = [](unsigned char c) { return c >= 0x30 && c <= 0x39; };
    // Each later byte is read only after this count allows it: 0x84 0x31 at the very end has a
    // digit second but only 2 bytes left, so it yields 0.
    const std::size_t left = bytes.size() - at;
    if (byte(0) < 0x80) return 1;
    if (!isLead(byte(0)) || left < 2) return 0;
    const unsigned char second = byte(1);
    if ((second >= 0x40 && second <= 0x7E) || (second >= 0x80 && second <= 0xFE)) return 2;
    if (isDigit(second) && left >= 4 && isLead(byte(2)) && isDigit(byte(3))) return 4;
    return 0;
}

std::size_t sequenceLength(std::string_view bytes, std::size_t at, TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 ? utf8SequenceLength(bytes, at)
                                          : gb18030SequenceLength(bytes, at);
}

bool canConvert(TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 || QStringDecoder("GB18030").isValid();
}

// Converts a run of well-formed sequences. A GB18030 code that is well-formed but unassigned
// decodes to a replacement character; such sequences are kept as they were.
void appendConverted(std::string& out, std::string_view run, TextEncoding from, TextEncoding to) {
    const QString decoded = decodeText(run, from);
    if (from == TextEncoding::Utf8 || !decoded.contains(QChar(kReplacementCharacter))) {
        out += encodeText(decoded, to);
        return;
    }
    // Slow path, one sequence at a time, to find which ones are unassigned. The caller built the
    // run from sequences of nonzero length, so each step moves forward.
    for (std::size_t at = 0; at < run.size();) {
        const std::string_view sequence = run.substr(at, sequenceLength(run, at, from));
        const QString character = decodeText(sequence, from);
        // The text may hold a genuine replacement character; its own GB18030 bytes tell it from a
        // code that merely decodes to one.
        const bool unassigned = character == QString(QChar(kReplacementCharacter)) &&
                                sequence != kGb18030ReplacementCharacter;
        out += unassigned ? std::string(sequence) : encodeText(character, to);
        at += sequence.size();
    }
}

}  // namespace

QString decodeText(std::string_view bytes, TextEncoding encoding) {
    const QByteArrayView view(bytes);
    if (encoding == TextEncoding::Utf8) return QString::fromUtf8(view);
    QStringDecoder decoder("GB18030");
    // Latin-1 gives every byte some character, so the text can still be displayed.
    if (!decoder.isValid()) return QString::fromLatin1(view);
    return decoder.decode(view);
}

std::string encodeText(const QString& text, TextEncoding encoding) {
    QByteArray bytes;
    if (encoding == TextEncoding::Utf8) {
        bytes = text.toUtf8();
    } else {
        QStringEncoder encoder("GB18030");
        bytes = encoder.isValid() ? QByteArray(encoder.encode(text)) : text.toUtf8();
    }
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string convertText(std::string_view bytes, TextEncoding from, TextEncoding to) {
    // Without the codec the fallbacks above would misread the bytes and write them back altered,
    // so they are returned as they came.
    if (from == to || !canConvert(from) || !canConvert(to)) return std::string(bytes);
    std::string out;
    // Two-byte GB18030 characters mostly become three bytes in UTF-8: 100 bytes may need 150.
    out.reserve(bytes.size() + bytes.size() / 2);
    std::size_t at = 0;
    // With 'A' 0xFF 'B' from GB18030, the first pass converts 'A' and copies 0xFF, which is no
    // lead byte; the second starts at 'B' and reaches the end.
    while (at < bytes.size()) {
        std::size_t end = at;
        while (end < bytes.size()) {
            const std::size_t length = sequenceLength(bytes, end, from);
            if (length == 0) break;
            end += length;
        }
        if (end > at) appendConverted(out, bytes.substr(at, end - at), from, to);
        if (end < bytes.size()) out += bytes[end];  // no character: kept as it is
        at = end + 1;
    }
    return out;
}
