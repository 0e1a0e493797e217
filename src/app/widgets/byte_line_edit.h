#pragma once

#include <QLineEdit>
#include <string>

#include "app/document_encoding.h"

// An edit box that holds bytes. What the program put in is given back unchanged until the
// user edits the text; then the typed text is encoded in the document's encoding.
class ByteLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ByteLineEdit(QWidget* parent = nullptr);

    const std::string& bytes() const { return bytes_; }
    void setBytes(std::string bytes);
    void setEncoding(core::TextEncoding encoding);

signals:
    // The bytes changed, typed by the user or set by the program.
    void bytesChanged();

private:
    std::string bytes_;
    core::TextEncoding encoding_ = core::TextEncoding::Utf8;
};
