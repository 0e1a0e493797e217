#pragma once

#include <QString>
#include <string>
#include <string_view>

// A lyrics document is UTF-8 unless most of its file's non-ASCII bytes are not UTF-8; then it is
// GB18030, the encoding older Chinese lyrics files use. A UTF-8 file with a stray byte stays
// UTF-8 (the byte is kept and shown as a replacement character). Bytes are only decoded for
// display; typed text is encoded back into the document's encoding so a saved file never mixes
// two encodings.
enum class TextEncoding { Utf8, Gb18030 };

TextEncoding detectEncoding(std::string_view bytes);
QString decodeText(std::string_view bytes, TextEncoding encoding);
std::string encodeText(const QString& text, TextEncoding encoding);

// The same characters in another encoding, for text a document keeps when it changes encoding.
// Bytes that are not a character in `from` (a stray byte, an unassigned code) are kept as they
// are, never turned into a replacement character.
std::string convertText(std::string_view bytes, TextEncoding from, TextEncoding to);
