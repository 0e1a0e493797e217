// The banner's sung colour through the window, with a fake player whose position the test sets.
#include <QComboBox>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <cmath>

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

// The frame the timer would run now: the test keeps the time.
void runFrame(const QTimer& frames) {
    QVERIFY(frames.isActive());
    QTimerEvent due(frames.timerId());
    QCoreApplication::sendEvent(const_cast<QTimer*>(&frames), &due);
}

// The banner as the window's backing store holds it, in device pixels.
QImage shownBanner(const TForm1& form) {
    const QPoint origin = form.Label1->mapTo(&form, QPoint());
    return form.screen()
        ->grabWindow(form.winId(), origin.x(), origin.y(), form.Label1->width(),
                     form.Label1->height())
        .toImage();
}

}  // namespace

class LyricBannerTest : public QObject {
    Q_OBJECT
private slots:
    void wipesTheWordsAsTheyAreSung();
    void countsCharactersOfTheFileEncoding();
    void holdsStillWhilePaused();
    void waitsForTheEdgeToReachItsNextPixel();
    void framesRepaintWhatTheEdgeCrossed();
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

void LyricBannerTest::waitsForTheEdgeToReachItsNextPixel() {
    WindowFixture w;
    // "Hello" takes 10 s, a pixel every few hundred ms; "world" 100 ms, pixels every ms.
    Song song("[00:12.00]<00:12.00>Hello <00:22.00>world <00:22.10>\r\n");
    playWithClock(w, song);
    LyricBanner* banner = w.form->Label1;
    const QTimer& frames = w.form->bannerWipe()->frames();
    const qreal ratio = banner->devicePixelRatioF();
    const qreal screenFrameMs = 1000 / banner->screen()->refreshRate();

    // Before the first word, the next frame is when it begins.
    w.player.setPosition(11800);
    w.form->Timer2Timer();
    QVERIFY(frames.isActive());
    QVERIFY2(frames.interval() >= 200 && frames.interval() <= 200 + screenFrameMs,
             qPrintable(QString::number(frames.interval())));

    // Through the slow word each frame comes just after the edge passed on to its next pixel.
    int32_t at = 12000;
    w.player.setPosition(at);
    runFrame(frames);
    const qreal pixelsPerMs =
        QFontMetricsF(banner->font()).horizontalAdvance("Hello") * ratio / 10000;
    int slowFrames = 0;
    for (int frame = 0; frame < 8; ++frame) {
        const qreal before = banner->sungEdge() * ratio;
        const int wait = frames.interval();
        slowFrames += wait > 2 * screenFrameMs ? 1 : 0;
        at += wait;
        w.player.setPosition(at);
        runFrame(frames);
        const qreal after = banner->sungEdge() * ratio;
        QCOMPARE(std::lround(after), std::lround(before) + 1);
        // Past the half where it rounds to the next pixel by no more than 3 ms of movement,
        // unless the pixel came sooner than a frame of the screen.
        const qreal lateMs = (after - (std::floor(after - 0.5) + 0.5)) / pixelsPerMs;
        QVERIFY2(lateMs <= (wait > screenFrameMs + 1 ? 3 : wait),
                 qPrintable(QString::number(lateMs)));
    }
    QVERIFY2(slowFrames >= 6, "the slow word took frames at the screen's rate");

    // A fast word takes a frame of the screen each, and a clock tick between frames leaves the
    // edge to the next frame.
    w.player.setPosition(22000);
    w.form->Timer1Timer();
    QCOMPARE(banner->sungPart(), (LyricBanner::SungPart{6, 11, 0}));
    QVERIFY(frames.interval() <= screenFrameMs + 1);
    w.player.setPosition(22030);
    w.form->Timer1Timer();
    QCOMPARE(banner->sungPart(), (LyricBanner::SungPart{6, 11, 0}));
    runFrame(frames);
    QCOMPARE(banner->sungPart(), (LyricBanner::SungPart{6, 11, 0.3}));
}

void LyricBannerTest::framesRepaintWhatTheEdgeCrossed() {
    WindowFixture w;
    Song song("[00:12.00]<00:12.00>Hello <00:12.48>world <00:13.10>\r\n");
    playWithClock(w, song);
    const QTimer& frames = w.form->bannerWipe()->frames();
    w.player.setPosition(11800);
    w.form->Timer2Timer();
    QCoreApplication::processEvents();
    // Frames at uneven steps, each painted before the next, as the window paints them.
    for (int32_t at = 12000; frames.isActive(); at += 5 + at % 7) {
        w.player.setPosition(at);
        runFrame(frames);
        QCoreApplication::processEvents();
        if (at % 3 == 0) {
            // What the strips added up to is what a whole repaint shows.
            const QImage shown = shownBanner(*w.form);
            w.form->Label1->repaint();
            QCOMPARE(shownBanner(*w.form), shown);
        }
    }
    QCOMPARE(w.form->Label1->sungPart(), (LyricBanner::SungPart{6, 11, 1}));
}

QTEST_MAIN(LyricBannerTest)
#include "lyric_banner_test.moc"
