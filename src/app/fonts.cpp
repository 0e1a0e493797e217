#include "app/fonts.h"

#include <QStringList>

void registerFontSubstitutions() {
    const QStringList serifCjk = {
        QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("DejaVu Sans")};
    const QStringList sansCjk = {QStringLiteral("Noto Sans CJK SC"),
                                 QStringLiteral("WenQuanYi Zen Hei"),
                                 QStringLiteral("DejaVu Sans")};
    QFont::insertSubstitutions(kSongTi, serifCjk);
    QFont::insertSubstitutions(kKaiTi, serifCjk);
    QFont::insertSubstitutions(kLiShu, serifCjk);
    QFont::insertSubstitutions(kMsSansSerif,
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC")});
}

QFont layoutFont(const QString& family, int pixelHeight, bool bold, bool italic) {
    QFont font(family);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}
