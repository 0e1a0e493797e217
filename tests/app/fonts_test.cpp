// The layout's font names (宋体, MS Sans Serif, ...) are drawn in installed families, chosen
// once: the first installed stand-in, and behind a Latin-only face the first Chinese one.
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

#include "app/fonts.h"

namespace {

// The order is the preference: Chinese faces first, DejaVu Sans last, so that a machine without a
// Chinese face still gets a Latin one.
const QStringList kSerifCjk = {"Noto Serif CJK SC", "Noto Sans CJK SC", "WenQuanYi Zen Hei",
                               "DejaVu Sans"};
// DejaVu Sans stands in this list twice, first and last. The row "Latin face named twice is named
// once" rests on that: with only DejaVu Sans installed, both entries match and the answer must
// still hold one name.
const QStringList kSansSerif = QStringList{"DejaVu Sans"} + kSerifCjk;

// A set has no order, so the order of an expected answer can come from the candidates alone.
QSet<QString> setOf(const QStringList& families) {
    return QSet<QString>(families.begin(), families.end());
}

// The families the glyphs of a text are drawn in, in order of appearance.
QStringList drawingFamilies(const QFont& font, const QString& text) {
    // glyphRuns() reports only lines that were laid out, so one line has to be made between
    // beginLayout() and endLayout() before the runs are read.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QString family = run.rawFont().familyName();
        // A family that returns in a later run is listed once, so the size of the result counts
        // distinct faces. Case is ignored because font systems may spell a family's case
        // differently.
        if (!families.contains(family, Qt::CaseInsensitive)) families << family;
    }
    return families;
}

}  // namespace

// A slot ending in _data fills the table for the slot of the same name, which then runs once per
// row. Only drawnFamilies() works on made-up installations; the other tests ask the real font
// database and skip themselves where the faces they need are absent.
class FontsTest : public QObject {
    Q_OBJECT

private slots:
    void drawnFamilies_data();
    void drawnFamilies();
    void layoutFontsNameOnlyInstalledFamilies_data();
    void layoutFontsNameOnlyInstalledFamilies();
    void latinFaceDrawsChineseInTheSerifFace();
    void genericDefaultFontBecomesTheWindowFont_data();
    void genericDefaultFontBecomesTheWindowFont();
};

void FontsTest::drawnFamilies_data() {
    QTest::addColumn<QStringList>("candidates");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("withChinese");
    QTest::addColumn<QStringList>("drawn");
    const QStringList cjk = {"Noto Serif CJK SC", "Noto Sans CJK SC", "WenQuanYi Zen Hei"};
    QTest::newRow("serif installed") << kSerifCjk << (cjk + QStringList{"DejaVu Sans"}) << cjk
                                     << QStringList{"Noto Serif CJK SC"};
    // The first candidate is not installed and the second is. It is also in the Chinese set, so
    // nothing is put behind it.
    QTest::newRow("only the sans CJK face")
        << kSerifCjk << QStringList{"Noto Sans CJK SC", "DejaVu Sans"} << cjk
        << QStringList{"Noto Sans CJK SC"};
    QTest::newRow("no Chinese face: the Latin one alone")
        << kSerifCjk << QStringList{"DejaVu Sans", "Liberation Serif"} << QStringList{}
        << QStringList{"DejaVu Sans"};
    // DejaVu Sans is the first installed candidate but is not in the Chinese set, so the search
    // goes on to the first installed Chinese candidate, Noto Serif CJK SC, and the answer has two
    // names in that order.
    QTest::newRow("Latin face with the serif Chinese face behind it")
        << kSansSerif << (cjk + QStringList{"DejaVu Sans"}) << cjk
        << QStringList{"DejaVu Sans", "Noto Serif CJK SC"};
    QTest::newRow("Latin face named twice is named once")
        << kSansSerif << QStringList{"DejaVu Sans"} << QStringList{} << QStringList{"DejaVu Sans"};
    // The Chinese set names three faces while only one is installed. A face must be in both sets
    // to be chosen, so the two Noto faces are passed over.
    QTest::newRow("Latin face missing: the Chinese face alone")
        << kSansSerif << QStringList{"WenQuanYi Zen Hei"} << cjk
        << QStringList{"WenQuanYi Zen Hei"};
    // Liberation Serif is installed but is no candidate. The answer is then an empty list, not
    // some face outside the candidates.
    QTest::newRow("nothing installed")
        << kSansSerif << QStringList{"Liberation Serif"} << QStringList{} << QStringList{};
}

void FontsTest::drawnFamilies() {
    QFETCH(QStringList, candidates);
    QFETCH(QStringList, installed);
    QFETCH(QStringList, withChinese);
    QFETCH(QStringList, drawn);
    // The leading :: is needed: inside the class the plain name means this test slot, which hides
    // the function being tested.
    QCOMPARE(::drawnFamilies(candidates, setOf(installed), setOf(withChinese)), drawn);
}

void FontsTest::layoutFontsNameOnlyInstalledFamilies_data() {
    QTest::addColumn<QString>("family");
    // The temporary byte array lives until the end of the statement, and newRow() copies the tag,
    // so the pointer is not used after its memory is gone.
    for (const QString& family : {kSongTi, kKaiTi, kLiShu, kMsSansSerif})
        QTest::newRow(family.toUtf8().constData()) << family;
}

// A name the font database does not know makes Qt ask fontconfig for fallbacks for every size,
// style and script it is first drawn in, which start-up paid for nine times.
void FontsTest::layoutFontsNameOnlyInstalledFamilies() {
    QFETCH(QString, family);
    const QStringList installed = QFontDatabase::families();
    if (!installed.contains(QStringLiteral("DejaVu Sans")))
        QSKIP("DejaVu Sans is not installed (scripts/install-deps.sh installs it)");
    const QFont font = layoutFont(family, 12);
    // With an empty list the loop below would check nothing and pass.
    QVERIFY(!font.families().isEmpty());
    for (const QString& named : font.families())
        QVERIFY2(installed.contains(named), qPrintable(named));
    // The size given to layoutFont() is in pixels. A font set in points would report -1 here.
    QCOMPARE(font.pixelSize(), 12);
    // Resolved once: the same families on every call.
    QCOMPARE(layoutFont(family, 14, true, true).families(), font.families());
}

void FontsTest::latinFaceDrawsChineseInTheSerifFace() {
    const QStringList installed = QFontDatabase::families();
    if (!installed.contains(QStringLiteral("DejaVu Sans")) ||
        !installed.contains(QStringLiteral("Noto Serif CJK SC"))) {
        // Both faces are needed, as the checks below name them. A missing one says something about
        // the machine and not about the code, so the test is skipped instead of failed.
        QSKIP("DejaVu Sans or Noto Serif CJK SC is not installed (scripts/install-deps.sh)");
    }
    // Latin letters, Chinese characters and a full-width colon in one string, so a font that needs
    // two faces has to show both.
    const QString text = QStringLiteral("Tip 提示：播放");
    const QStringList statusBar = drawingFamilies(layoutFont(kMsSansSerif, 11), text);
    // Exactly two: a third family would mean that some glyph fell through to a face nobody named.
    QCOMPARE(statusBar.size(), 2);
    QVERIFY2(statusBar.contains("DejaVu Sans", Qt::CaseInsensitive),
             qPrintable(statusBar.join(',')));
    QVERIFY2(statusBar.contains("Noto Serif CJK SC", Qt::CaseInsensitive),
             qPrintable(statusBar.join(',')));
    const QStringList songTi = drawingFamilies(layoutFont(kSongTi, 12), text);
    // The serif Chinese face has Latin letters too, so "Tip" and the Chinese text come from one
    // family.
    QCOMPARE(songTi.size(), 1);
    QVERIFY2(songTi.contains("Noto Serif CJK SC", Qt::CaseInsensitive),
             qPrintable(songTi.join(',')));
}

void FontsTest::genericDefaultFontBecomesTheWindowFont_data() {
    QTest::addColumn<QString>("desktopFamily");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("no desktop setting: Sans Serif") << QStringLiteral("Sans Serif") << true;
    QTest::newRow("generic Monospace") << QStringLiteral("Monospace") << true;
    QTest::newRow("the desktop's own face is kept") << QStringLiteral("DejaVu Sans") << false;
}

// Every line edit lays itself out once in the default font as it is made; a generic family
// there costs the window a fallback search and a face of its own before its first paint.
void FontsTest::genericDefaultFontBecomesTheWindowFont() {
    QFETCH(QString, desktopFamily);
    QFETCH(bool, replaced);
    if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")))
        QSKIP("DejaVu Sans is not installed (scripts/install-deps.sh installs it)");
    // The application font is shared by every row and by later tests, so the old one is kept to be
    // put back.
    const QFont before = QGuiApplication::font();
    QFont desktop(desktopFamily);
    // A size in points marks the desktop's font: if it is kept, it still reports 10 points, while
    // the window font that replaces it reports its size in pixels.
    desktop.setPointSize(10);
    QGuiApplication::setFont(desktop);
    useWindowFontWhereDefaultIsGeneric();
    const QFont chosen = QGuiApplication::font();
    // Put back before the first check, because a failing QCOMPARE returns at once and would leave
    // this row's font to the rows after it.
    QGuiApplication::setFont(before);
    const QFont window = layoutFont(kMsSansSerif, kWindowFontPixels);
    if (replaced) {
        QCOMPARE(chosen.families(), window.families());
        QCOMPARE(chosen.pixelSize(), kWindowFontPixels);
    } else {
        QCOMPARE(chosen.family(), desktopFamily);
        QCOMPARE(chosen.pointSize(), 10);
    }
}

// The macro makes the application object before any test runs; the font database and the
// application font cannot be used without it.
QTEST_MAIN(FontsTest)
#include "fonts_test.moc"
