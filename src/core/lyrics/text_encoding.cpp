#include "core/lyrics/text_encoding.h"

#include "core/lyrics/utf8.h"

namespace core {

TextEncoding detectEncoding(std::string_view bytes) {
    if (withoutUtf8Bom(bytes).size() != bytes.size()) return TextEncoding::Utf8;
    return readsAsUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Gb18030;
}

}  // namespace core
