// The banner's sung colour through the window, with a fake player whose position the test sets.
#include <QComboBox>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "app/main_window/banner_wipe.h"
#include "app/widgets/glyph_button.h"
#include "app/widgets/lyric_banner.h"
#include "app/widgets/song_list_box.h"
#include "support/test_files.h"
#include "support/window_fixture.h"

using namespace core;

namespace {

struct Song {
    QTemporaryDir dir;
    QString path = dir.filePath("song.mp3");
    explicit Song(const QByteArray& lyrics) {
        writeTestFile(path, "ID3");
        writeTestFile(dir.filePath("song.lrc"), lyrics);
    }
};

void playWithClock(WindowFixture& w, const Song& song) {
    w.form->ComboBox1->setEditText(song.path);
    w.form->epEfTrBtn2Click();
    w.player.setPlayState(PlayState::Playing);
    w.player.setLength(300000);
    w.form->Timer4Timer();
    w.player.setPosition(1000);
    w.form->Timer1Timer();
}

bool isSungColour(QRgb pixel) {
    return qRed(pixel) > 150 && qBlue(pixel) < 90 && qGreen(pixel) < 90;
}

bool isUnsungColour(QRgb pixel) {
    return qBlue(pixel) > 150 && qRed(pixel) < 90 && qGreen(pixel) < 90;
}

// How many pixels of each colour the banner shows in columns [left, right).
struct Colours {
    int sung = 0;
    int unsung = 0;
};

Colours coloursIn(const QImage& image, int left, int right) {
    Colours found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, image.width()); ++x) {
            const QRgb pixel = image.pixel(x, y);
            found.sung += isSungColour(pixel) ? 1 : 0;
            found.unsung += isUnsungColour(pixel) ? 1 : 0;
        }
    }
    return found;
}

QImage bannerImage(const TForm1& form) {
    // In device pixels; the checks below are in the widget's.
    QImage image = form.Label1->grab().toImage();
    return image.scaled(form.Label1->size());
}

// The sung colour left of the edge and only there: a pixel of margin for the glyphs' smoothing.
void verifyColouredUpToTheEdge(const TForm1& form) {
    const QImage image = bannerImage(form);
    const int edge = int(form.Label1->sungEdge());
    const Colours left = coloursIn(image, 0, edge - 1);
    const Colours right = coloursIn(image, edge + 2, image.width());
    QVERIFY2(left.sung > 0, "nothing sung left of the edge");
    QCOMPARE(left.unsung, 0);
    QVERIFY2(right.unsung > 0, "nothing unsung right of the edge");
    QCOMPARE(right.sung, 0);
}

}  // namespace

class LyricBannerTest : public QObject {
    Q_OBJECT
private slots:
    void wipesTheWordsAsTheyAreSung();
    void countsCharactersOfTheFileEncoding();
    void holdsStillWhilePaused();
};

void LyricBannerTest::wipesTheWordsAsTheyAreSung() {
    WindowFixture w;
    Song song("[00:12.00]<00:12.00>Hello <00:12.48>world <00:13.10>\r\n[00:20.00]Plain line\r\n");
    playWithClock(w, song);
    LyricBanner* banner = w.form->Label1;
    const QTimer& frames = w.form->bannerWipe()->frames();

    // Shown 300 ms early, nothing sung before its first word, but the frames run already.
    w.player.setPosition(11800);
    w.form->Timer2Timer();
    QCOMPARE(banner->text(), QStringLiteral("Hello world"));
    QCOMPARE(banner->sungPart(), (LyricBanner::SungPart{0, 0, 0}));
    QVERIFY(frames.isActive());
    QCOMPARE(coloursIn(bannerImage(*w.form), 0, banner->width()).sung, 0);

    // Half of "Hello": the edge lies in the middle of the word.
    w.player.setPosition(12240);
    w.form->bannerWipe()->show();
    QCOMPARE(banner->sungPart(), (LyricBanner::SungPart{0, 5, 0.5}));
    const QFontMetricsF metrics(banner->font());
    const qreal textLeft = (banner->width() - metrics.horizontalAdvance(banner->text())) / 2;
    QVERIFY(qAbs(banner->sungEdge() - (textLeft + metrics.horizontalAdvance("Hello") / 2)) < 2);
    verifyColouredUpToTheEdge(*w.form);

    // Half of "world" on a later frame: the edge has moved on.
    const qreal helloEdge = banner->sungEdge();
    w.player.setPosition(12790);
    w.form->bannerWipe()->show();
    QCOMPARE(banner->sungPart(), (LyricBanner::SungPart{6, 11, 0.5}));
    QVERIFY(banner->sungEdge() > helloEdge);
    QVERIFY(banner->sungEdge() > textLeft + metrics.horizontalAdvance("Hello ") + 1);
    QVERIFY(banner->sungEdge() < textLeft + metrics.horizontalAdvance("Hello world") - 1);
    verifyColouredUpToTheEdge(*w.form);
    QVERIFY(frames.isActive());

    // All sung at the closing tag: nothing moves, so no frames.
    w.player.setPosition(13100);
    w.form->bannerWipe()->show();
    QCOMPARE(banner->sungPart(), (LyricBanner::SungPart{6, 11, 1}));
    QVERIFY(!frames.isActive());
    QCOMPARE(coloursIn(bannerImage(*w.form), 0, banner->width()).unsung, 0);

    // A line without word times is one colour, as it always was.
    w.player.setPosition(19800);
    w.form->Timer2Timer();
    QCOMPARE(banner->text(), QStringLiteral("Plain line"));
    QCOMPARE(banner->sungPart(), std::nullopt);
    QVERIFY(!frames.isActive());
    const Colours plain = coloursIn(bannerImage(*w.form), 0, banner->width());
    QCOMPARE(plain.sung, 0);
    QVERIFY(plain.unsung > 0);

    // Stop: the frames end with the song.
    w.player.setPosition(12240);
    w.form->Timer2Timer();
    w.form->epEfTrBtn3Click();
    QVERIFY(!frames.isActive());
}

void LyricBannerTest::countsCharactersOfTheFileEncoding() {
    WindowFixture w;
    // GB18030: two bytes a character, so the second word is character 1, not byte 2.
    Song song("[00:12.00]<00:12.00>\xC4\xE3<00:12.30>\xBA\xC3<00:12.60>\r\n");
    playWithClock(w, song);
    w.player.setPosition(12450);
    w.form->Timer2Timer();
    QCOMPARE(w.form->Label1->text(), QString::fromUtf8("你好"));
    QCOMPARE(w.form->Label1->sungPart(), (LyricBanner::SungPart{1, 2, 0.5}));
    verifyColouredUpToTheEdge(*w.form);
}

void LyricBannerTest::holdsStillWhilePaused() {
    WindowFixture w;
    Song song("[00:12.00]<00:12.00>Hello <00:12.48>world <00:13.10>\r\n");
    playWithClock(w, song);
    w.player.setPosition(12240);
    w.form->Timer2Timer();
    QVERIFY(w.form->bannerWipe()->frames().isActive());
    w.player.setPlayState(PlayState::Paused);
    w.form->bannerWipe()->show();
    QCOMPARE(w.form->Label1->sungPart(), (LyricBanner::SungPart{0, 5, 0.5}));
    QVERIFY(!w.form->bannerWipe()->frames().isActive());
}

QTEST_MAIN(LyricBannerTest)
#include "lyric_banner_test.moc"
