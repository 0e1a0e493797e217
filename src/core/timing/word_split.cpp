#include "core/timing/word_split.h"

#include <cstdint>

namespace core {

namespace {

enum class CharKind { Blank, Latin, Ideograph, Punctuation };

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

CharKind kindOfCodePoint(uint32_t cp) {
    // CJK symbols and punctuation, full-width forms' punctuation: they follow a word.
    if ((cp >= 0x3000 && cp <= 0x303F) || (cp >= 0xFF01 && cp <= 0xFF0F) ||
        (cp >= 0xFF1A && cp <= 0xFF20))
        return cp == 0x3000 ? CharKind::Blank : CharKind::Punctuation;
    const bool ideograph = (cp >= 0x1100 && cp <= 0x11FF) ||  // Hangul jamo
                           (cp >= 0x2E80 && cp <= 0x2FDF) ||  // CJK radicals
                           (cp >= 0x3040 && cp <= 0x30FF) ||  // kana
                           (cp >= 0x3130 && cp <= 0x318F) ||  // Hangul compatibility jamo
                           (cp >= 0x3400 && cp <= 0x4DBF) ||  // CJK extension A
                           (cp >= 0x4E00 && cp <= 0x9FFF) ||  // CJK unified ideographs
                           (cp >= 0xAC00 && cp <= 0xD7AF) ||  // Hangul syllables
                           (cp >= 0xF900 && cp <= 0xFAFF) ||  // CJK compatibility
                           (cp >= 0x20000 && cp <= 0x3FFFF);  // CJK extensions B on
    return ideograph ? CharKind::Ideograph : CharKind::Latin;
}

// The width and kind of the character at the start of `text` (at least one byte).
std::pair<std::size_t, CharKind> utf8CharAt(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t width = lead < 0x80    ? 1
                        : lead >= 0xF0 ? 4
                        : lead >= 0xE0 ? 3
                        : lead >= 0xC0 ? 2
                                       : 1;
    if (width > text.size()) width = 1;
    uint32_t cp = width == 1 ? lead : lead & (0x3F >> (width - 1));
    for (std::size_t i = 1; i < width; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return {1, CharKind::Latin};  // a stray byte is a letter
        cp = (cp << 6) | (next & 0x3F);
    }
    if (width == 1) return {1, isBlank(text[0]) ? CharKind::Blank : CharKind::Latin};
    return {width, kindOfCodePoint(cp)};
}

// GB18030: a lead byte from 0x81 starts a two- or four-byte character. The rows 0xA1-0xA9 are
// symbols and punctuation; the ideographic space is 0xA1 0xA1.
std::pair<std::size_t, CharKind> gb18030CharAt(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x81 || lead == 0xFF || text.size() < 2)
        return {1, isBlank(text[0]) ? CharKind::Blank : CharKind::Latin};
    const auto second = static_cast<unsigned char>(text[1]);
    const bool fourBytes = second >= 0x30 && second <= 0x39 && text.size() >= 4;
    if (fourBytes) return {4, CharKind::Ideograph};
    if (lead == 0xA1 && second == 0xA1) return {2, CharKind::Blank};
    if (lead >= 0xA1 && lead <= 0xA9) return {2, CharKind::Punctuation};
    return {2, CharKind::Ideograph};
}

}  // namespace

SplitWords splitIntoWords(std::string_view text, TextEncoding encoding) {
    SplitWords split;
    CharKind previous = CharKind::Blank;
    bool afterBlank = true;
    while (!text.empty()) {
        const auto [width, kind] =
            encoding == TextEncoding::Gb18030 ? gb18030CharAt(text) : utf8CharAt(text);
        const std::string_view character = text.substr(0, width);
        text.remove_prefix(width);
        const bool startsWord =
            kind == CharKind::Ideograph ||
            (kind == CharKind::Latin && (afterBlank || previous == CharKind::Ideograph)) ||
            (kind == CharKind::Punctuation && split.words.empty());
        if (kind == CharKind::Blank && split.words.empty()) {
            split.leadingBlanks += character;
        } else if (startsWord) {
            split.words.emplace_back(character);
        } else {
            split.words.back() += character;
        }
        afterBlank = kind == CharKind::Blank;
        if (kind != CharKind::Blank) previous = kind;
    }
    return split;
}

}  // namespace core
