// The waveform strip through the window: shown from the grid's menu and key, a marker dragged to
// retime its tag (undone with Ctrl+Z, written on save), a click that seeks, the audition keys,
// and an engine without a peak reader.
#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/waveform/waveform_strip.h"
#include "app/widgets/glyph_button.h"
#include "app/widgets/song_list_box.h"
#include "core/songs/audio_player.h"
#include "support/fake_peak_reader.h"
#include "support/test_files.h"
#include "support/window_fixture.h"

using namespace core;

namespace {

constexpr int kLyricsEntry = 2;
constexpr int kRate = 44100;
// 20 x 44100 = 882000 frames, the same 20 seconds as the 20000 ms StripWindow gives the player, so
// the strip has one length with or without peaks.
constexpr int64_t kSongFrames = 20 * kRate;

// A fast wave whose height swells and falls: the slow factor runs from 0 to 1, so samples stay
// within 0.8 either way. It depends on the frame alone, so reads in any order agree.
float sine(int64_t frame) {
    return float(0.8 * std::sin(double(frame) * 0.05) *
                 (0.5 + 0.5 * std::sin(double(frame) / 9000)));
}

std::string cell(const TForm1& form, int column, int row) {
    return form.StringGrid1->gridModel()->cell(column, row);
}

// A window playing a 20-second song (fake peaks) with two timed lines open.
struct StripWindow {
    // Declared before the window, so it is destroyed after it and the files outlast the window
    // that uses them.
    QTemporaryDir dir;
    WindowFixture w;
    QString lyrics;

    explicit StripWindow(bool withPeaks = true,
                         const QByteArray& secondLine = "[00:05.50]Second line") {
        if (withPeaks) {
            w.form->setPeakReaderFactory(
                [] { return std::make_unique<FakePeakReader>(kRate, kSongFrames, 256, &sine); });
        } else {
            w.form->setPeakReaderFactory(
                []() -> std::unique_ptr<PeakReader> { throw AudioError("no peak reader"); });
        }
        // The title line takes no grid row, so the first lyric is row 1 and secondLine is row 2.
        lyrics = writeTestFile(dir.filePath("lines.lrc"),
                               "[ti:T]\r\n[00:02.00]First line here\r\n" + secondLine + "\r\n");
        w.dialogs.openAnswers.push_back(OpenChoice{{lyrics}, kLyricsEntry});
        w.form->epEfTrBtn9->click();
        w.form->ComboBox1->setEditText(writeTestFile(dir.filePath("song.mp3"), "ID3"));
        w.form->epEfTrBtn2Click();
        // The order counts: the play click turns on the start watch, and its Timer4 tick needs the
        // playing state and the length already set to take the song as started. The Timer1 tick
        // then runs the clock once.
        w.player.setPlayState(PlayState::Playing);
        w.player.setLength(20000);
        w.form->Timer4Timer();
        w.form->Timer1Timer();
    }
    WaveformStrip* strip() const { return w.form->waveformStrip; }
    void showStrip() {
        QTest::keyClick(w.form->StringGrid1, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
        // The layout gives the strip its width after it is shown, and pointAt computes from that
        // width, so points taken earlier would be off.
        QTRY_VERIFY(strip()->isVisible() && strip()->width() > 700);
    }
    // A whole pixel in the view as it is now. After a zoom or a scroll an earlier point is stale,
    // so take it again after a wheel.
    QPoint pointAt(double ms) const {
        return {int(std::lround(strip()->view().xOf(ms))), strip()->height() / 2};
    }
    void wheel(QPoint at, int notches, Qt::KeyboardModifiers modifiers) {
        // 120 is one notch in Qt's wheel units. With Ctrl a positive count zooms in around the
        // point; without it the view scrolls back in time.
        QWheelEvent event(at, strip()->mapToGlobal(at), {}, {0, 120 * notches}, Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(strip(), &event);
    }
    void drag(QPoint from, QPoint to) {
        QTest::mousePress(strip(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step) {
            // Multiplied before divided, so the last step lands exactly on the target: a way of
            // 100 pixels gives 25, 50, 75, 100. The events carry the left button as held, which
            // marks them as a drag.
            const QPoint at = from + (to - from) * step / 4;
            QMouseEvent move(QEvent::MouseMove, at, strip()->mapToGlobal(at), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(strip(), &move);
        }
        QTest::mouseRelease(strip(), Qt::LeftButton, {}, to);
    }
};

}  // namespace

class WaveformStripTest : public QObject {
    Q_OBJECT
private slots:
    void menuAndKeyShowAndHideIt();
    void showsTheSongsPeaksAndAMarkerPerTaggedRow();
    void draggingAMarkerRetimesItsTag();
    void draggingSnapsToMillisecondsWithThatPrecision();
    void draggingAWordMarkerRetimesTheWord();
    void theViewFollowsTheCursorUnlessScrolledLately();
    void aClickSeeks();
    void auditionKeysPlayAroundTheTag();
    void withoutAPeakReaderTheMarkersStillShow();
};

void WaveformStripTest::menuAndKeyShowAndHideIt() {
    StripWindow s;
    QAction* action = nullptr;
    for (QAction* item : s.w.form->gridMenu()->actions())
        if (item->text().startsWith(QStringLiteral("波形条"))) action = item;
    QVERIFY(action != nullptr);
    QVERIFY(action->isCheckable());
    QVERIFY(!action->isChecked());
    QVERIFY(s.strip()->isHidden());
    s.showStrip();
    QVERIFY(action->isChecked());
    // The strip is above the grid.
    QVERIFY(s.strip()->geometry().bottom() < s.w.form->StringGrid1->geometry().top());
    action->trigger();
    QVERIFY(s.strip()->isHidden());
    QVERIFY(!action->isChecked());
}

void WaveformStripTest::showsTheSongsPeaksAndAMarkerPerTaggedRow() {
    StripWindow s;
    s.showStrip();
    QVERIFY(s.strip()->peaks() != nullptr);
    QCOMPARE(s.strip()->view().lengthMs(), 20000.0);
    QCOMPARE(int(s.strip()->markers().size()), 2);
    QCOMPARE(s.strip()->markers()[0].ms, 2000);
    QCOMPARE(s.strip()->markers()[1].label, std::string("Second line"));
    // The picture shows a wave around the middle and the play cursor where the song is.
    s.w.player.setPosition(10000);
    // The strip learns the position from this clock tick, not from setPosition. The cursor pixel
    // is cut to an int, where pointAt rounds, so the two can differ by one.
    s.w.form->Timer1Timer();
    QCOMPARE(s.strip()->cursorPixel(), std::optional<int>(int(s.strip()->view().xOf(10000))));
    const QImage shot = s.strip()->grab().toImage();
    QCOMPARE(shot.pixelColor(*s.strip()->cursorPixel(), 3), QColor(Qt::white));
    QVERIFY(shot.pixelColor(s.pointAt(15000)) != shot.pixelColor(s.pointAt(15000).x(), 1));
}

void WaveformStripTest::draggingAMarkerRetimesItsTag() {
    StripWindow s;
    s.showStrip();
    LyricsGrid* grid = s.w.form->StringGrid1;
    // Row 2 first, so that row 1 being current after the drag can come from the drag alone.
    grid->setCurrentCell(kTextColumn, 2);
    // Ctrl+wheel over the marker zooms in to 2 s across, the marker staying under the mouse.
    const QPoint marker = s.pointAt(2000);
    const double underMouse = s.strip()->view().msAt(marker.x());
    s.wheel(marker, 30, Qt::ControlModifier);
    QCOMPARE(s.strip()->view().spanMs(), WaveformView::kClosestSpanMs);
    QVERIFY(std::abs(s.strip()->view().msAt(marker.x()) - underMouse) < 1e-6);

    // At 2 s across a pixel is under 3 ms, so rounding the mouse to a pixel still gives 2.73 when
    // the tag is rounded to hundredths.
    s.drag(s.pointAt(2000), s.pointAt(2730));
    QCOMPARE(grid->currentRow(), 1);  // the marker's row became current
    QCOMPARE(cell(*s.w.form, 0, 1), std::string("[00:02.73]"));
    QCOMPARE(s.strip()->markers()[0].ms, 2730);
    QVERIFY(s.w.form->isWindowModified());

    // One undo takes back the whole drag, its four moves and the release together.
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(cell(*s.w.form, 0, 1), std::string("[00:02.00]"));
    QCOMPARE(s.strip()->markers()[0].ms, 2000);
    QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(cell(*s.w.form, 0, 1), std::string("[00:02.73]"));

    const QString saved = s.dir.filePath("saved.lrc");
    s.w.dialogs.saveAnswers.push_back(saved);
    s.w.form->epEfTrBtn10->click();
    const QByteArray file = readTestFile(saved);
    QVERIFY2(file.contains("\r\n[00:02.73]First line here\r\n[00:05.50]Second line\r\n"),
             file.constData());
}

void WaveformStripTest::draggingSnapsToMillisecondsWithThatPrecision() {
    StripWindow s;
    s.showStrip();
    const QMenu* menu = s.w.form->gridMenu()->findChild<QMenu*>(QStringLiteral("tagPrecisionMenu"));
    QVERIFY(menu != nullptr);
    menu->actions().at(1)->trigger();  // 0.001 s
    s.wheel(s.pointAt(5500), 30, Qt::ControlModifier);
    // 2 s over the strip: a pixel is under 3 ms, so a drag lands on the millisecond it points at.
    const QPoint to = s.pointAt(5437);
    s.drag(s.pointAt(5500), to);
    // Expected from the pixel: rounding to it costs up to 1.5 ms and rounding to a millisecond
    // half of one, so the tag may be up to 2 ms from 5437.
    const int32_t landed = snappedTagMs(s.strip()->view().msAt(to.x()), TagPrecision::Milliseconds);
    QVERIFY(std::abs(landed - 5437) <= 2);
    QCOMPARE(cell(*s.w.form, 0, 2), stampTagText(landed, TagPrecision::Milliseconds));
}

void WaveformStripTest::draggingAWordMarkerRetimesTheWord() {
    StripWindow s(true, "[00:05.50]<00:05.50>Second <00:06.20>line <00:07.00>");
    s.showStrip();
    LyricsGrid* grid = s.w.form->StringGrid1;
    QCOMPARE(int(s.strip()->markers().size()), 2);  // word markers in word mode only
    QTest::keyClick(grid, Qt::Key_K, Qt::ControlModifier);
    // Two more for three word tags: the closing tag at 7 seconds starts no word, and the last
    // marker is the word "line".
    QCOMPARE(int(s.strip()->markers().size()), 4);
    QCOMPARE(s.strip()->markers()[3].label, std::string("line"));
    s.wheel(s.pointAt(6200), 30, Qt::ControlModifier);
    s.drag(s.pointAt(6200), s.pointAt(6450));
    QCOMPARE(grid->currentRow(), 2);
    // The dragged tag alone changes; the words around it and the line's own tag in column 0 keep
    // their times.
    QCOMPARE(cell(*s.w.form, kTextColumn, 2),
             std::string("<00:05.50>Second <00:06.45>line <00:07.00>"));
    QCOMPARE(cell(*s.w.form, 0, 2), std::string("[00:05.50]"));
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(cell(*s.w.form, kTextColumn, 2),
             std::string("<00:05.50>Second <00:06.20>line <00:07.00>"));
}

void WaveformStripTest::theViewFollowsTheCursorUnlessScrolledLately() {
    StripWindow s;
    int64_t now = 0;
    // The strip's time stands still unless the test moves it, so the 3 seconds pass without
    // waiting.
    s.strip()->setMonotonicClock([&now] { return now; });
    s.showStrip();
    s.wheel(s.pointAt(0), 10, Qt::ControlModifier);  // about 2.1 s across
    const double span = s.strip()->view().spanMs();
    QVERIFY(span < 3000);
    // Well past the zoom at time 0, so that turn of the wheel cannot hold the view still.
    now = 5000;
    const auto playTo = [&](int32_t ms) {
        s.w.player.setPosition(ms);
        s.w.form->Timer1Timer();
    };
    playTo(int32_t(span * 0.5));
    QCOMPARE(s.strip()->view().startMs(), 0.0);
    const int pictures = s.strip()->picturesDrawn();
    playTo(4000);  // past the page: it turns, drawn once
    QVERIFY(s.strip()->view().startMs() < 4000 && 4000 < s.strip()->view().startMs() + span);
    // Painting waits for the event loop, hence the retry.
    QTRY_COMPARE(s.strip()->picturesDrawn(), pictures + 1);
    // The user scrolls back: the view stays theirs for 3 s, then follows again.
    s.wheel(s.pointAt(4000), 15, Qt::NoModifier);
    const double scrolled = s.strip()->view().startMs();
    // The cursor is beyond the right edge of the view, so a view that followed it would have to
    // move and the next check would show it.
    QVERIFY(scrolled < 4000 - span);
    now += 2999;
    playTo(4500);
    QCOMPARE(s.strip()->view().startMs(), scrolled);
    now += 1;
    playTo(4600);
    QVERIFY(s.strip()->view().startMs() < 4600 && 4600 < s.strip()->view().startMs() + span);
}

void WaveformStripTest::aClickSeeks() {
    StripWindow s;
    s.showStrip();
    s.w.player.clearCalls();
    const QPoint at = s.pointAt(12000);
    QTest::mouseClick(s.strip(), Qt::LeftButton, {}, at);
    const int32_t expected = int32_t(std::lround(s.strip()->view().msAt(at.x())));
    QCOMPARE(s.w.player.commandLog(), std::vector<std::string>{"seek " + std::to_string(expected)});
}

void WaveformStripTest::auditionKeysPlayAroundTheTag() {
    StripWindow s;
    LyricsGrid* grid = s.w.form->StringGrid1;
    // Row 2 is tagged 5500 ms: Ctrl+[ plays the 500 ms before it, from 5000, and Ctrl+] starts at
    // the tag itself. The strip is not shown; the keys need just the grid.
    grid->setCurrentCell(0, 2);
    s.w.player.clearCalls();
    s.w.player.setPosition(5000);  // where the seek takes the song
    QTest::keyClick(grid, Qt::Key_BracketLeft, Qt::ControlModifier);
    QCOMPARE(s.w.player.commandLog(), std::vector<std::string>{"seek 5000"});
    auto* timer = s.w.form->findChild<QTimer*>(QStringLiteral("auditionTimer"));
    QVERIFY(timer != nullptr && timer->isActive());
    QVERIFY(timer->remainingTime() <= 500);
    // Woken before the end is heard, it waits on; once there, the song pauses.
    s.w.player.setPosition(5500);
    QTRY_COMPARE(s.w.player.count(AudioOp::PauseToggle), 1);
    QVERIFY(!timer->isActive());
    s.w.player.clearCalls();
    QTest::keyClick(grid, Qt::Key_BracketRight, Qt::ControlModifier);
    QCOMPARE(s.w.player.commandLog(), std::vector<std::string>{"seek 5500"});
}

void WaveformStripTest::withoutAPeakReaderTheMarkersStillShow() {
    StripWindow s(false);
    s.showStrip();
    QVERIFY(s.strip()->peaks() == nullptr);
    // No peaks to measure, so the length comes from the player.
    QCOMPARE(s.strip()->view().lengthMs(), 20000.0);
    QCOMPARE(int(s.strip()->markers().size()), 2);
    QVERIFY(s.w.dialogs.errorBoxes.isEmpty());
    // Without zoom a pixel is up to 29 ms wide, so the new tag is not exact and the check is that
    // it changed.
    s.drag(s.pointAt(5500), s.pointAt(6500));
    QVERIFY(cell(*s.w.form, 0, 2) != "[00:05.50]");
}

QTEST_MAIN(WaveformStripTest)
#include "waveform_strip_test.moc"
