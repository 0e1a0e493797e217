#include "core/lyrics/text_encoding.h"

#include "core/lyrics/utf8.h"

namespace core {

TextEncoding detectEncoding(std::string_view bytes) {
    // The text is judged, not the mark: a UTF-8 mark in front of GBK text (some tools add one
    // to whatever they save) must not make the text be read, and edits saved, as UTF-8.
    return readsAsUtf8(withoutUtf8Bom(bytes)) ? TextEncoding::Utf8 : TextEncoding::Gb18030;
}

}  // namespace core
