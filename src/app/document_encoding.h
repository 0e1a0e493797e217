#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "core/lyrics/text_encoding.h"

// Bytes are only decoded for display; typed text is encoded back into the document's encoding
// so a saved file never mixes two encodings.
QString decodeText(std::string_view bytes, core::TextEncoding encoding);
std::string encodeText(const QString& text, core::TextEncoding encoding);

// The same characters in another encoding, for text a document keeps when it changes encoding.
// Bytes that are not a character in `from` (a stray byte, an unassigned code) are kept as they
// are, never turned into a replacement character.
std::string convertText(std::string_view bytes, core::TextEncoding from, core::TextEncoding to);

// The conversion the core asks for when a document changes encoding.
class QtTextConverter final : public core::TextConverter {
public:
    std::string convert(std::string_view bytes, core::TextEncoding from,
                        core::TextEncoding to) override {
        return convertText(bytes, from, to);
    }
};
