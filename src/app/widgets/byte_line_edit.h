#pragma once

#include <QLineEdit>
#include <string>

#include "app/document_encoding.h"

// An edit box that holds bytes. What the program put in is given back unchanged until the text
// changes otherwise; then the new text is encoded in the document's encoding.
class ByteLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ByteLineEdit(QWidget* parent = nullptr);

    const std::string& bytes() const { return bytes_; }
    // The view shows what the core holds: no bytesChanged, so nothing is echoed back.
    void showBytes(std::string bytes);
    // Bytes entered as if by the user: raises bytesChanged.
    void setBytes(std::string bytes);
    void setEncoding(core::TextEncoding encoding);

signals:
    // The text changed other than through showBytes: typed, dropped, pasted, set through the
    // accessibility interface or by setText.
    void bytesChanged();

private:
    void showDecoded();

    std::string bytes_;
    core::TextEncoding encoding_ = core::TextEncoding::Utf8;
    bool showing_ = false;
};
