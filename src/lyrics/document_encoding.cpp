/*
 * Converts lyrics between file bytes and QString, in UTF-8 or GB18030. Detection only tests for
 * valid UTF-8; any other bytes are taken as GB18030 without a check.
 */
#include "lyrics/document_encoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include "lyrics/utf8.h"

TextEncoding detectEncoding(std::string_view bytes) {
    // Plain ASCII is valid UTF-8 and so is detected as such.
    return isValidUtf8(withoutUtf8Bom(bytes)) ? TextEncoding::Utf8 : TextEncoding::Gb18030;
}

QString decodeText(std::string_view bytes, TextEncoding encoding) {
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (encoding == TextEncoding::Utf8) return QString::fromUtf8(view);
    QStringDecoder decoder("GB18030");
    // Without a GB18030 codec, Latin-1 still gives one character for each byte.
    if (!decoder.isValid()) return QString::fromLatin1(view);
    return decoder.decode(view);
}

std::string encodeText(const QString& text, TextEncoding encoding) {
    QByteArray bytes;
    if (encoding == TextEncoding::Utf8) {
        bytes = text.toUtf8();
    } else {
        QStringEncoder encoder("GB18030");
        bytes = encoder.isValid() ? QByteArray(encoder.encode(text)) : text.toUtf8();
    }
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
