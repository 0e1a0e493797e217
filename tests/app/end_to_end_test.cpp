// A real song through the real player: play, the clock, stamping, the end of the song, save,
// and the preview of what was saved, on an output whose clock the test advances, so every time
// the window shows is checked exactly; and once through the engine module on SDL's dummy
// output, as the program plays.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "app/audio_engine_loader.h"
#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/main_window/main_window.h"
#include "app/widgets/byte_line_edit.h"
#include "app/widgets/glyph_button.h"
#include "app/widgets/label_3d.h"
#include "app/widgets/position_slider.h"
#include "app/widgets/song_list_box.h"
#include "audio/real_audio_player.h"
#include "core/songs/deferred_audio_player.h"
#include "support/fake_dialogs.h"
#include "support/stepped_audio_output.h"

using namespace core;

namespace {

// How far the preview shows a line ahead of its time.
constexpr int kPreviewLeadMs = 300;

// The 3-second song of the audio fixtures, copied so a lyrics file can sit beside it.
struct SongFolder {
    QTemporaryDir dir;
    QString song = dir.filePath("song.mp3");
    QString lyrics = dir.filePath("song.lrc");
    bool ok = false;
    SongFolder() {
        const QString fixtures = qEnvironmentVariable("TUNEMARK_FIXTURES");
        ok = QFile::copy(fixtures + "/cbr_128k.mp3", song);
    }
};

// "[mm:ss.xx]" -> ms
int tagMs(const std::string& tag) {
    return std::stoi(tag.substr(1, 2)) * 60000 + std::stoi(tag.substr(4, 2)) * 1000 +
           std::stoi(tag.substr(7, 2)) * 10;
}

// Lets the window's `timer` tick once (the test's clock stands still meanwhile), so what the
// window shows is of the position now.
bool tickOf(QTimer* timer) {
    QSignalSpy ticked(timer, &QTimer::timeout);
    return ticked.wait(30000);
}

void pressCell(LyricsGrid* grid, int column, int row) {
    const QPoint centre = grid->visualRect(grid->model()->index(row - 1, column)).center();
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, centre);
}

}  // namespace

class EndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void playsThroughTheEngineModule();
    void playStampEndSaveAndPreview();
    void stampRightAfterPlayIsTheHeardTime();
    void spaceStampsAtTheHeardTimeAsClicksDo_data();
    void spaceStampsAtTheHeardTimeAsClicksDo();
};

void EndToEndTest::playsThroughTheEngineModule() {
    SongFolder folder;
    QVERIFY2(folder.ok, "the audio fixtures are missing");
    // The player as the program makes it: the engine module, loaded at the first Play.
    DeferredAudioPlayer player([] { return loadAudioEngine(TUNEMARK_AUDIO_ENGINE_MODULE); });
    FakeDialogs dialogs;
    TForm1 form(player, dialogs);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.ComboBox1->setEditText(folder.song);
    form.epEfTrBtn2->click();
    QVERIFY2(dialogs.errorDialogs.isEmpty(), qPrintable(dialogs.errorDialogs.join(';')));
    QVERIFY(form.IsPlaying);
    // The start watch hands over to the clock, which moves the slider. A real output on a busy
    // machine may be slow: these wait long, and hold whatever the speed.
    QTRY_VERIFY_WITH_TIMEOUT(form.Timer1->isActive(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(form.epBMPSlider1->value() > 0, 30000);
    QVERIFY(form.Edit1->text().startsWith("00:0"));
    form.epEfTrBtn3->click();
    QVERIFY(!form.IsPlaying);
    QVERIFY(!form.Timer1->isActive());
}

void EndToEndTest::playStampEndSaveAndPreview() {
    SongFolder folder;
    QVERIFY2(folder.ok, "the audio fixtures are missing");
    SteppedClock clock;
    RealAudioPlayer player(clock.opener());
    FakeDialogs dialogs;
    TForm1 form(player, dialogs);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.StringGrid1->gridModel()->setGridRowCount(3);
    form.StringGrid1->gridModel()->setCell(kTextColumn, 1, "first");
    form.StringGrid1->gridModel()->setCell(kTextColumn, 2, "second");

    form.ComboBox1->setEditText(folder.song);
    form.epEfTrBtn2->click();
    QVERIFY2(dialogs.errorDialogs.isEmpty(), qPrintable(dialogs.errorDialogs.join(';')));
    QVERIFY(form.IsPlaying);
    QVERIFY(!form.ToolBar4->isVisible());  // no lyrics file yet

    // The start watch hands over to the clock, which moves the slider and the time.
    QVERIFY(tickOf(form.Timer4));
    QVERIFY(form.Timer1->isActive());
    QCOMPARE(form.epLabel3->text(), QStringLiteral("00:03"));
    QCOMPARE(form.epBMPSlider1->maxValue(), 3000);
    QVERIFY(form.epBMPSlider1->isEnabled());
    clock.advance(600);
    QVERIFY(tickOf(form.Timer1));
    QCOMPARE(form.epBMPSlider1->value(), 600);
    QCOMPARE(form.Edit1->text(), QStringLiteral("00:00.600"));

    // A stamp is the position when the press is handled, which is what plays.
    for (int row = 1; row <= 2; ++row) {
        clock.advance(400);
        QVERIFY(tickOf(form.Timer1));
        pressCell(form.StringGrid1, 0, row);
        QCOMPARE(tagMs(form.StringGrid1->gridModel()->cell(0, row)), player.position());
    }
    QCOMPARE(form.StringGrid1->gridModel()->cell(0, 1), std::string("[00:01.00]"));
    QCOMPARE(form.StringGrid1->gridModel()->cell(0, 2), std::string("[00:01.40]"));

    // The song ends by itself into the idle state.
    clock.advance(1600);
    QCOMPARE(player.playState(), PlayState::Ended);
    QVERIFY(tickOf(form.Timer1));
    QVERIFY(!form.IsPlaying);
    QCOMPARE(form.Edit1->text(), QString());
    QCOMPARE(form.epBMPSlider1->value(), 0);
    QVERIFY(!form.epBMPSlider1->isEnabled());
    QVERIFY(!form.Timer1->isActive());
    QCOMPARE(form.epLabel3->text(), QStringLiteral("00:03"));

    // Save next to the song, play again: the banner shows each saved line its lead ahead of
    // its time.
    dialogs.saveAnswers.push_back(folder.lyrics);
    form.epEfTrBtn10->click();
    QVERIFY2(dialogs.errorBoxes.isEmpty(), qPrintable(dialogs.errorBoxes.join(';')));
    QCOMPARE(dialogs.saveCalls.back().fileName, folder.lyrics);
    form.epEfTrBtn2->click();
    QVERIFY(form.ToolBar4->isVisible());
    QCOMPARE(form.PreviewCount, 2);
    QVERIFY(form.Timer2->isActive());
    for (const auto& [line, dueAt] : {std::pair{"first", 1000}, std::pair{"second", 1400}}) {
        // Ticks every 50 ms of the song: the line shows at the first tick past its due time.
        while (form.Label1->text() != QLatin1String(line) && player.position() < 3000) {
            clock.advance(50);
            QVERIFY(tickOf(form.Timer2));
        }
        const int shownAt = player.position();
        QVERIFY2(shownAt > dueAt - kPreviewLeadMs && shownAt <= dueAt - kPreviewLeadMs + 50,
                 qPrintable(QStringLiteral("%1 shown at %2 ms").arg(line).arg(shownAt)));
    }
    form.epEfTrBtn3->click();
    QVERIFY(!form.IsPlaying);
}

void EndToEndTest::stampRightAfterPlayIsTheHeardTime() {
    SongFolder folder;
    QVERIFY2(folder.ok, "the audio fixtures are missing");
    SteppedClock clock;
    RealAudioPlayer player(clock.opener());
    FakeDialogs dialogs;
    TForm1 form(player, dialogs);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.StringGrid1->gridModel()->setGridRowCount(3);
    form.ComboBox1->setEditText(folder.song);

    // A first play leaves its last time in the box when it is stopped.
    form.epEfTrBtn2->click();
    QVERIFY(tickOf(form.Timer4));
    clock.advance(1100);
    QVERIFY(tickOf(form.Timer1));
    QCOMPARE(form.epBMPSlider1->value(), 1100);
    form.epEfTrBtn3->click();
    const QString stale = form.Edit1->text();
    QCOMPARE(stale, QStringLiteral("00:01.100"));

    // Clicked as soon as the song is heard, before the start watch has handed over to the
    // clock: first with the stopped play's time in the box, then with an empty box.
    const QString boxes[] = {stale, QString()};
    for (int row = 1; row <= 2; ++row) {
        form.Edit1->setText(boxes[row - 1]);
        form.epEfTrBtn2->click();
        clock.advance(30);
        QCOMPARE(player.position(), 30);
        QVERIFY(!form.Timer1->isActive());
        QCOMPARE(form.Edit1->text(), boxes[row - 1]);
        pressCell(form.StringGrid1, 0, row);
        QCOMPARE(form.StringGrid1->gridModel()->cell(0, row), std::string("[00:00.03]"));
        form.epEfTrBtn3->click();
    }
}

void EndToEndTest::spaceStampsAtTheHeardTimeAsClicksDo_data() {
    QTest::addColumn<double>("speed");
    QTest::newRow("normal speed") << 1.0;
    QTest::newRow("half speed") << 0.5;  // stamps stay in song time
}

void EndToEndTest::spaceStampsAtTheHeardTimeAsClicksDo() {
    QFETCH(double, speed);
    SongFolder folder;
    QVERIFY2(folder.ok, "the audio fixtures are missing");
    SteppedClock clock;
    RealAudioPlayer player(clock.opener());
    FakeDialogs dialogs;
    TForm1 form(player, dialogs);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.StringGrid1->gridModel()->setGridRowCount(4);
    form.StringGrid1->setFocus();
    form.StringGrid1->setCurrentCell(kTextColumn, 1);
    form.session().setSpeed(speed);

    form.ComboBox1->setEditText(folder.song);
    form.epEfTrBtn2->click();
    QVERIFY(tickOf(form.Timer4));
    QVERIFY(form.Timer1->isActive());
    // Each Space stamps the current line with the position at the press, what plays, and moves
    // down; 300 ms of listening are 300 ms of song times the speed.
    for (int row = 1; row <= 3; ++row) {
        clock.advance(300);
        QVERIFY(tickOf(form.Timer1));
        QTest::keyClick(form.StringGrid1, Qt::Key_Space);
        const int heard = player.position();
        QCOMPARE(heard, static_cast<int>(300 * row * speed));
        QCOMPARE(tagMs(form.StringGrid1->gridModel()->cell(0, row)), heard);
        QCOMPARE(form.StringGrid1->currentRow(), std::min(row + 1, 3));
    }
    QCOMPARE(form.StringGrid1->gridModel()->cell(kTextColumn, 1), std::string());
    form.epEfTrBtn3->click();
}

QTEST_MAIN(EndToEndTest)
#include "end_to_end_test.moc"
