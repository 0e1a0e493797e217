#include "app/fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

namespace {

// Each layout family's stand-ins, best first.
const QHash<QString, QStringList>& layoutCandidates() {
    static const QHash<QString, QStringList> candidates = [] {
        const QStringList serifCjk = {
            QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC"),
            QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("DejaVu Sans")};
        // Chinese text in a control of this Latin-only face takes the serif face of the rest
        // of the window: it matches the layout, and one CJK font is loaded at start-up, not two.
        return QHash<QString, QStringList>{
            {kSongTi, serifCjk},
            {kKaiTi, serifCjk},
            {kLiShu, serifCjk},
            {kMsSansSerif, QStringList{QStringLiteral("DejaVu Sans")} + serifCjk},
        };
    }();
    return candidates;
}

QSet<QString> familySet(const QStringList& families) {
    return QSet<QString>(families.begin(), families.end());
}

// A family Qt's font database does not know costs a fontconfig search for fallbacks at every
// font size, style and script it is first drawn in; the installed family costs none.
const QStringList& resolvedFamilies(const QString& family) {
    static QHash<QString, QStringList> resolved;
    auto found = resolved.constFind(family);
    if (found == resolved.constEnd()) {
        const QStringList drawn =
            drawnFamilies(layoutCandidates().value(family), familySet(QFontDatabase::families()),
                          familySet(QFontDatabase::families(QFontDatabase::SimplifiedChinese)));
        found = resolved.insert(family, drawn.isEmpty() ? QStringList{family} : drawn);
    }
    return *found;
}

}  // namespace

void registerFontSubstitutions() {
    // For any font that still names a layout family itself.
    for (auto entry = layoutCandidates().cbegin(); entry != layoutCandidates().cend(); ++entry)
        QFont::insertSubstitutions(entry.key(), entry.value());
}

void useWindowFontWhereDefaultIsGeneric() {
    // Without a desktop's font setting the default family is one of the generic names Qt
    // registers for fontconfig's aliases. They have no face of their own, so Qt searches
    // fallbacks for them at every size and script they are first drawn in (every line edit lays
    // itself out in the default font once). The window's own font stands in for them: the
    // desktop chose nothing, and its faces are loaded anyway.
    static const QStringList generic = {QStringLiteral("Sans Serif"), QStringLiteral("Serif"),
                                        QStringLiteral("Monospace")};
    if (!generic.contains(QGuiApplication::font().family())) return;
    const QFont window = layoutFont(kMsSansSerif, kWindowFontPixels);
    if (QFontDatabase::families().contains(window.families().constFirst()))
        QGuiApplication::setFont(window);
}

QStringList drawnFamilies(const QStringList& candidates, const QSet<QString>& installed,
                          const QSet<QString>& withChinese) {
    QStringList drawn;
    for (const QString& family : candidates) {
        if (!installed.contains(family) || drawn.contains(family)) continue;
        drawn << family;
        if (withChinese.contains(family)) break;
    }
    return drawn;
}

QFont layoutFont(const QString& family, int pixelHeight, bool bold, bool italic) {
    QFont font;
    font.setFamilies(resolvedFamilies(family));
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}
