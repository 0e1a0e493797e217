#include "app/widgets/byte_line_edit.h"

#include <limits>

ByteLineEdit::ByteLineEdit(QWidget* parent) : QLineEdit(parent) {
    // No limit of its own: a longer text would be cut on display and then saved cut.
    setMaxLength(std::numeric_limits<int>::max());
    // Not textEdited: a drop, or a screen reader's or on-screen keyboard's setText, changes
    // the text without it.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (showing_) return;
        bytes_ = encodeText(text, encoding_);
        emit bytesChanged();
    });
}

void ByteLineEdit::showDecoded() {
    showing_ = true;
    setText(decodeText(bytes_, encoding_));
    showing_ = false;
}

void ByteLineEdit::showBytes(std::string bytes) {
    bytes_ = std::move(bytes);
    showDecoded();
}

void ByteLineEdit::setBytes(std::string bytes) {
    bytes_ = std::move(bytes);
    showDecoded();
    emit bytesChanged();
}

void ByteLineEdit::setEncoding(core::TextEncoding encoding) {
    if (encoding == encoding_) return;
    encoding_ = encoding;
    // The bytes stay; only their display follows the document's encoding.
    showDecoded();
}
