// A real song through the real player (SDL's dummy output): play, the clock, stamping, the
// end of the song, save, and the preview of what was saved.
#include <QComboBox>
#include <QFile>
#include <QLabel>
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

using namespace core;

namespace {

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

// A stamp is the position heard when the press was handled, to the nearest hundredth: between
// the positions read just before and just after the press.
bool stampIsThePositionAtThePress(const std::string& stamp, int before, int after) {
    const bool near = stamp.size() == 10 && tagMs(stamp) >= before - 5 && tagMs(stamp) <= after + 5;
    if (!near) qWarning("stamp %s, heard %d to %d ms", stamp.c_str(), before, after);
    return near;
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
    void playStampEndSaveAndPreview();
    void stampRightAfterPlayIsTheHeardTime();
    void spaceStampsAtTheHeardTimeAsClicksDo_data();
    void spaceStampsAtTheHeardTimeAsClicksDo();
};

void EndToEndTest::playStampEndSaveAndPreview() {
    SongFolder folder;
    QVERIFY2(folder.ok, "the audio fixtures are missing");
    // The player as the program makes it: the engine module, loaded at the first Play.
    DeferredAudioPlayer player([] { return loadAudioEngine(TUNEMARK_AUDIO_ENGINE_MODULE); });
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
    QTRY_VERIFY_WITH_TIMEOUT(form.Timer1->isActive(), 2000);
    QCOMPARE(form.epLabel3->text(), QStringLiteral("00:03"));
    QCOMPARE(form.epBMPSlider1->maxValue(), 3000);
    QVERIFY(form.epBMPSlider1->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(form.epBMPSlider1->value() > 500, 3000);
    QVERIFY(form.Edit1->text().startsWith("00:0"));

    for (int row = 1; row <= 2; ++row) {
        QTest::qWait(400);
        const int before = player.position();
        pressCell(form.StringGrid1, 0, row);
        const int after = player.position();
        QVERIFY(stampIsThePositionAtThePress(form.StringGrid1->gridModel()->cell(0, row), before,
                                             after));
    }

    // The song ends by itself into the idle state.
    QTRY_VERIFY_WITH_TIMEOUT(!form.IsPlaying, 5000);
    QCOMPARE(form.Edit1->text(), QString());
    QCOMPARE(form.epBMPSlider1->value(), 0);
    QVERIFY(!form.epBMPSlider1->isEnabled());
    QVERIFY(!form.Timer1->isActive());
    QCOMPARE(form.epLabel3->text(), QStringLiteral("00:03"));

    // Save next to the song, play again: the banner shows the saved lines at their times.
    const std::string firstStamp = form.StringGrid1->gridModel()->cell(0, 1);
    dialogs.saveAnswers.push_back(folder.lyrics);
    form.epEfTrBtn10->click();
    QVERIFY2(dialogs.errorBoxes.isEmpty(), qPrintable(dialogs.errorBoxes.join(';')));
    QCOMPARE(dialogs.saveCalls.back().fileName, folder.lyrics);
    form.epEfTrBtn2->click();
    QVERIFY(form.ToolBar4->isVisible());
    QCOMPARE(form.PreviewCount, 2);
    QTRY_COMPARE_WITH_TIMEOUT(form.Label1->text(), QStringLiteral("first"), 3000);
    const int shownAt = player.position();
    QVERIFY2(shownAt >= tagMs(firstStamp) - 300 - 10 && shownAt <= tagMs(firstStamp) + 150,
             qPrintable(QStringLiteral("first shown at %1 ms").arg(shownAt)));
    QTRY_COMPARE_WITH_TIMEOUT(form.Label1->text(), QStringLiteral("second"), 3000);
    form.epEfTrBtn3->click();
    QVERIFY(!form.IsPlaying);
}

void EndToEndTest::stampRightAfterPlayIsTheHeardTime() {
    SongFolder folder;
    QVERIFY2(folder.ok, "the audio fixtures are missing");
    RealAudioPlayer player;
    FakeDialogs dialogs;
    TForm1 form(player, dialogs);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.StringGrid1->gridModel()->setGridRowCount(3);
    form.ComboBox1->setEditText(folder.song);

    // A first play leaves its last time in the box when it is stopped.
    form.epEfTrBtn2->click();
    QTRY_VERIFY_WITH_TIMEOUT(form.epBMPSlider1->value() > 1000, 3000);
    form.epEfTrBtn3->click();
    const QString stale = form.Edit1->text();
    QVERIFY(!stale.isEmpty());

    // Clicked as soon as the song is heard, before the start watch (every 300 ms) has handed
    // over to the clock: first with the stopped play's time in the box, then with an empty box.
    const QString boxes[] = {stale, QString()};
    for (int row = 1; row <= 2; ++row) {
        form.Edit1->setText(boxes[row - 1]);
        form.epEfTrBtn2->click();
        QTRY_VERIFY_WITH_TIMEOUT(player.position() > 0, 250);
        QVERIFY(!form.Timer1->isActive());
        QCOMPARE(form.Edit1->text(), boxes[row - 1]);
        const int before = player.position();
        pressCell(form.StringGrid1, 0, row);
        const int after = player.position();
        QVERIFY(stampIsThePositionAtThePress(form.StringGrid1->gridModel()->cell(0, row), before,
                                             after));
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
    RealAudioPlayer player;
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
    QTRY_VERIFY_WITH_TIMEOUT(form.Timer1->isActive(), 2000);
    // Each Space stamps the current line and moves down; the stamp is the position at the press,
    // as a click's is.
    for (int row = 1; row <= 3; ++row) {
        QTest::qWait(300);
        const int before = player.position();
        QTest::keyClick(form.StringGrid1, Qt::Key_Space);
        const int after = player.position();
        QVERIFY(stampIsThePositionAtThePress(form.StringGrid1->gridModel()->cell(0, row), before,
                                             after));
        QCOMPARE(form.StringGrid1->currentRow(), std::min(row + 1, 3));
    }
    QCOMPARE(form.StringGrid1->gridModel()->cell(kTextColumn, 1), std::string());
    form.epEfTrBtn3->click();
}

QTEST_MAIN(EndToEndTest)
#include "end_to_end_test.moc"
