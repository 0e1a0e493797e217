#pragma once

#include <string>
#include <string_view>

namespace core {

// A lyrics document is UTF-8 unless most of its file's non-ASCII bytes are not UTF-8; then it is
// GB18030, the encoding older Chinese lyrics files use, with or without a UTF-8 mark in front. A
// UTF-8 file with a stray byte stays UTF-8 (the byte is kept and shown as a replacement character).
enum class TextEncoding { Utf8, Gb18030 };

TextEncoding detectEncoding(std::string_view bytes);

// The same characters in another encoding, for text a document keeps when it changes encoding.
// The user interface's toolkit owns the character tables, so it supplies the conversion.
class TextConverter {
public:
    virtual ~TextConverter() = default;
    virtual std::string convert(std::string_view bytes, TextEncoding from, TextEncoding to) = 0;
};

}  // namespace core
