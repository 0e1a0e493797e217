#include "app/widgets/byte_line_edit.h"

#include <limits>

ByteLineEdit::ByteLineEdit(QWidget* parent) : QLineEdit(parent) {
    // No limit of its own: a longer text would be cut on display and then saved cut.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        bytes_ = encodeText(text, encoding_);
        emit bytesChanged();
    });
}

void ByteLineEdit::setBytes(std::string bytes) {
    bytes_ = std::move(bytes);
    setText(decodeText(bytes_, encoding_));
    emit bytesChanged();
}

void ByteLineEdit::setEncoding(core::TextEncoding encoding) {
    if (encoding == encoding_) return;
    encoding_ = encoding;
    // The bytes stay; only their display follows the document's encoding.
    setText(decodeText(bytes_, encoding_));
}
