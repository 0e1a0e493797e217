#include "app/fonts.h"

#include <QStringList>

void registerFontSubstitutions() {
    const QStringList serifCjk = {
        QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("DejaVu Sans")};
    QFont::insertSubstitutions(kSongTi, serifCjk);
    QFont::insertSubstitutions(kKaiTi, serifCjk);
    QFont::insertSubstitutions(kLiShu, serifCjk);
    // Chinese text in a control of this Latin-only face takes the serif face of the rest of
    // the window: it matches the layout, and one CJK font is loaded at start-up, not two.
    QFont::insertSubstitutions(kMsSansSerif, QStringList{QStringLiteral("DejaVu Sans")} + serifCjk);
}

QFont layoutFont(const QString& family, int pixelHeight, bool bold, bool italic) {
    QFont font(family);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}
