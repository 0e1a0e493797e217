// The reaction-time calibration through the window: the dialog plays its click track through
// a player whose position the test sets, takes that position at each Space press, and the kept
// value shifts the stamps and is written to the settings.
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "app/application.h"
#include "app/calibration/calibration_dialog.h"
#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/settings.h"
#include "app/widgets/byte_line_edit.h"
#include "app/widgets/song_list_box.h"
#include "support/shared_player.h"
#include "support/test_files.h"
#include "support/window_fixture.h"

using namespace core;

namespace {

// The players the calibration makes, each playing from the start with the given preparation.
struct CalibrationPlayers {
    std::vector<std::shared_ptr<FakeAudioPlayer>> made;
    std::function<void(FakeAudioPlayer&)> prepare;

    CalibrationDialog::PlayerFactory factory() {
        return [this] {
            auto player = std::make_shared<FakeAudioPlayer>();
            player->setPlayState(PlayState::Playing);
            if (prepare) prepare(*player);
            made.push_back(player);
            return std::make_unique<SharedPlayer>(player);
        };
    }
};

// Space as the keyboard gives it: to the dialog's window, which hands it to its focus.
void pressSpace(CalibrationDialog& dialog, bool autoRepeat = false) {
    QWindow* window = dialog.windowHandle();
    QVERIFY(window != nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                    autoRepeat);
    QApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                      autoRepeat);
    QApplication::sendEvent(window, &release);
}

// One run: a press at each of `pressTimes` (the player's position then), then the track ends.
void runWithPresses(CalibrationDialog& dialog, CalibrationPlayers& players,
                    const std::vector<int32_t>& pressTimes) {
    QTest::keyClick(&dialog, Qt::Key_Return);  // Enter starts
    QVERIFY(dialog.isRunning());
    FakeAudioPlayer& player = *players.made.back();
    for (const int32_t time : pressTimes) {
        player.setPosition(time);
        pressSpace(dialog);
        // The key held a little: its repeats answer no click.
        player.setPosition(time + 40);
        pressSpace(dialog, true);
    }
    player.setPlayState(PlayState::Ended);
    QTRY_VERIFY(!dialog.isRunning());
}

// Presses `lag` after every click but two, with a millisecond of jitter either way, and a stray
// press before the first click.
std::vector<int32_t> pressesAtLag(const std::vector<int32_t>& clicks, int32_t lag) {
    std::vector<int32_t> presses{200};
    const int32_t jitter[] = {-1, 0, 1, 1, -1};
    for (std::size_t n = 0; n < clicks.size(); ++n) {
        if (n == 4 || n == 11) continue;  // missed
        presses.push_back(clicks[n] + lag + jitter[n % 5]);
    }
    return presses;
}

// Runs the window's handler; `script` drives the calibration dialog once it shows, and
// whatever is left open afterwards is cancelled.
void calibrate(TForm1& form, const std::function<void(CalibrationDialog&)>& script) {
    bool scripted = false;
    QTimer::singleShot(0, qApp, [&] {
        [&] {
            QTRY_VERIFY(qobject_cast<CalibrationDialog*>(QApplication::activeModalWidget()));
            auto* dialog = qobject_cast<CalibrationDialog*>(QApplication::activeModalWidget());
            QCOMPARE(dialog->windowTitle(), QStringLiteral("校准反应时间"));
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            script(*dialog);
            scripted = true;
        }();
        if (auto* open = qobject_cast<CalibrationDialog*>(QApplication::activeModalWidget()))
            open->reject();
    });
    form.calibrateReactionTime();
    QVERIFY(scripted);
}

// Runs the application once with the given settings; `whileShown` gets the main window, which
// is then closed by Exit.
void runOnce(const QString& settingsFile, const std::function<void(TForm1&)>& whileShown) {
    StartupParts parts;
    parts.makePlayer = [] { return std::make_unique<FakeAudioPlayer>(); };
    parts.makeDialogs = [] { return std::make_unique<FakeDialogs>(); };
    parts.reportStartupFailure = [](const QString&) {};
    parts.settingsFile = settingsFile;
    bool shown = false;
    QTimer::singleShot(0, qApp, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<TForm1*>(widget);
            if (form == nullptr || !form->isVisible()) continue;
            shown = true;
            whileShown(*form);
            form->close();
            return;
        }
        QApplication::exit(99);
    });
    QCOMPARE(runTunemark(parts), 0);
    QVERIFY(shown);
}

int32_t keptSetting(const QString& file) {
    return openSettings(file)->value(setting::kReactionTimeMs, -1).toInt();
}

}  // namespace

class CalibrationTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void keptLagIsWhatThePressesShow_data();
    void keptLagIsWhatThePressesShow();
    void tooFewPressesAreRunAgain();
    void resetAndCancel();
    void audioErrorShowsInTheErrorBox();
    void keptTimeShiftsClickedStampsOnly();
    void keptAcrossARestart();
    void settingIsReadWithinBounds_data();
    void settingIsReadWithinBounds();

private:
    std::unique_ptr<QTemporaryDir> folder_;
    QString settingsFile_;
};

void CalibrationTest::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    settingsFile_ = folder_->filePath(QStringLiteral("settings.conf"));
}

void CalibrationTest::keptLagIsWhatThePressesShow_data() {
    QTest::addColumn<int>("lag");
    QTest::addColumn<int>("kept");
    QTest::newRow("typical") << 183 << 183;
    QTest::newRow("on the beat") << 0 << 0;
    QTest::newRow("slow") << 290 << 290;
    QTest::newRow("ahead is kept as 0") << -35 << 0;
}

void CalibrationTest::keptLagIsWhatThePressesShow() {
    QFETCH(int, lag);
    QFETCH(int, kept);
    WindowFixture w;
    w.form->setSettingsFile(settingsFile_);
    CalibrationPlayers players;
    w.form->setCalibrationPlayerFactory(players.factory());

    calibrate(*w.form, [&](CalibrationDialog& dialog) {
        QVERIFY(!dialog.keepButton->isEnabled());
        runWithPresses(dialog, players, pressesAtLag(dialog.clickTimes(), lag));
        // The click track was a real WAV file when it was played.
        const std::vector<AudioCall> calls = players.made.back()->commands();
        QVERIFY(!calls.empty());
        QCOMPARE(calls.front().op, AudioOp::Load);
        QFile track(QString::fromStdString(calls.front().path));
        QVERIFY(track.open(QIODevice::ReadOnly));
        QCOMPARE(track.read(4), QByteArray("RIFF"));
        QCOMPARE(players.made.back()->commandLog(),
                 (std::vector<std::string>{"load " + calls.front().path, "start", "stop"}));

        const QString shown = dialog.status->text();
        QVERIFY2(shown.contains(QStringLiteral("反应时间：%1 毫秒").arg(lag)), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("有效按键 18 次")), qPrintable(shown));
        QVERIFY(dialog.keepButton->isEnabled());
        // Space after the run counts for nothing.
        pressSpace(dialog);
        QVERIFY2(dialog.status->text() == shown, qPrintable(dialog.status->text()));
        QTest::keyClick(&dialog, Qt::Key_Return);  // Enter keeps what was measured
    });

    QVERIFY(std::abs(w.form->session().reactionTime() - kept) <= 2);
    QCOMPARE(keptSetting(settingsFile_), w.form->session().reactionTime());
    QCOMPARE(players.made.size(), std::size_t{1});
    // The song that was playing was stopped first, as Stop does.
    QCOMPARE(w.player.commandLog(), std::vector<std::string>{"stop"});
}

void CalibrationTest::tooFewPressesAreRunAgain() {
    WindowFixture w;
    w.form->setSettingsFile(settingsFile_);
    CalibrationPlayers players;
    w.form->setCalibrationPlayerFactory(players.factory());

    calibrate(*w.form, [&](CalibrationDialog& dialog) {
        const std::vector<int32_t>& clicks = dialog.clickTimes();
        runWithPresses(dialog, players, {clicks[0] + 150, clicks[1] + 150, clicks[2] + 150});
        QVERIFY(dialog.status->text().contains(QStringLiteral("按键太少（共按了 3 次")));
        QVERIFY(!dialog.keepButton->isEnabled());
        QCOMPARE(dialog.runButton->text(), QStringLiteral("再测一次"));

        // The second run counts its own presses only, on the same player.
        runWithPresses(dialog, players, pressesAtLag(clicks, 140));
        QVERIFY(dialog.status->text().contains(QStringLiteral("有效按键 18 次")));
        dialog.keepButton->click();
    });

    QCOMPARE(players.made.size(), std::size_t{1});
    QCOMPARE(players.made.front()->count(AudioOp::Start), 2);
    QVERIFY(std::abs(w.form->session().reactionTime() - 140) <= 2);
}

void CalibrationTest::resetAndCancel() {
    WindowFixture w;
    w.form->setSettingsFile(settingsFile_);
    CalibrationPlayers players;
    w.form->setCalibrationPlayerFactory(players.factory());
    w.form->session().setReactionTime(120);

    // Cancel in the middle of a run: nothing changes, and the clicks stop.
    calibrate(*w.form, [&](CalibrationDialog& dialog) {
        QVERIFY(dialog.status->text().contains(QStringLiteral("120")));
        dialog.runButton->click();
        pressSpace(dialog);
        dialog.cancelButton->click();
    });
    QCOMPARE(w.form->session().reactionTime(), 120);
    QCOMPARE(keptSetting(settingsFile_), -1);
    QCOMPARE(players.made.back()->commandLog().back(), std::string("stop"));

    calibrate(*w.form, [&](CalibrationDialog& dialog) { dialog.resetButton->click(); });
    QCOMPARE(w.form->session().reactionTime(), 0);
    QCOMPARE(keptSetting(settingsFile_), 0);
}

void CalibrationTest::audioErrorShowsInTheErrorBox() {
    WindowFixture w;
    w.form->setSettingsFile(settingsFile_);
    CalibrationPlayers players;
    players.prepare = [](FakeAudioPlayer& player) {
        player.failWith(AudioOp::Start, "No sound device could be opened");
    };
    w.form->setCalibrationPlayerFactory(players.factory());

    calibrate(*w.form, [&](CalibrationDialog& dialog) {
        dialog.runButton->click();
        QCOMPARE(w.dialogs.errorBoxes.size(), 1);
        QVERIFY(w.dialogs.errorBoxes.front().contains(
            QStringLiteral("No sound device could be opened")));
        // The dialog stays, ready for another try.
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.isRunning());
        QVERIFY(dialog.runButton->isEnabled());
        pressSpace(dialog);
        QCOMPARE(players.made.back()->count(AudioOp::Position), 0);
    });
    QCOMPARE(w.form->session().reactionTime(), 0);
}

// The calibrated time comes off a clicked stamp; the current time box still shows the position.
void CalibrationTest::keptTimeShiftsClickedStampsOnly() {
    WindowFixture w;
    w.form->setSettingsFile(settingsFile_);
    CalibrationPlayers players;
    w.form->setCalibrationPlayerFactory(players.factory());
    calibrate(*w.form, [&](CalibrationDialog& dialog) {
        runWithPresses(dialog, players, pressesAtLag(dialog.clickTimes(), 180));
        dialog.keepButton->click();
    });
    QCOMPARE(w.form->session().reactionTime(), 180);

    QTemporaryDir songs;
    const QString song = songs.filePath(QStringLiteral("song.mp3"));
    writeTestFile(song, "ID3");
    w.form->StringGrid1->gridModel()->setGridRowCount(3);
    w.form->ComboBox1->setEditText(song);
    w.form->epEfTrBtn2Click();
    w.player.setPlayState(PlayState::Playing);
    w.player.setLength(300000);
    w.form->Timer4Timer();
    w.player.setPosition(61100);
    w.form->Timer1Timer();

    LyricsGrid* grid = w.form->StringGrid1;
    const QPoint center = grid->visualRect(grid->model()->index(1, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, center);
    QCOMPARE(w.form->StringGrid1->gridModel()->cell(0, 2), std::string("[01:00.92]"));
    QCOMPARE(w.form->Edit1->bytes(), std::string("01:01.100"));
}

void CalibrationTest::keptAcrossARestart() {
    CalibrationPlayers players;
    runOnce(settingsFile_, [&](TForm1& form) {
        QCOMPARE(form.session().reactionTime(), 0);
        form.setCalibrationPlayerFactory(players.factory());
        calibrate(form, [&](CalibrationDialog& dialog) {
            runWithPresses(dialog, players, pressesAtLag(dialog.clickTimes(), 205));
            dialog.keepButton->click();
        });
    });
    int32_t afterRestart = -1;
    runOnce(settingsFile_, [&](TForm1& form) { afterRestart = form.session().reactionTime(); });
    QVERIFY(std::abs(afterRestart - 205) <= 2);
    // The window's own settings, written at exit, left it alone.
    QCOMPARE(keptSetting(settingsFile_), afterRestart);
}

// A hand-edited settings file cannot make stamps later or wipe them all to 0.
void CalibrationTest::settingIsReadWithinBounds_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("applied");
    QTest::newRow("kept") << QVariant(180) << 180;
    QTest::newRow("negative") << QVariant(-50) << 0;
    QTest::newRow("far too long") << QVariant(99999) << 1000;
    QTest::newRow("not a number") << QVariant(QStringLiteral("soon")) << 0;
}

void CalibrationTest::settingIsReadWithinBounds() {
    QFETCH(QVariant, stored);
    QFETCH(int, applied);
    openSettings(settingsFile_)->setValue(setting::kReactionTimeMs, stored);
    int32_t read = -1;
    runOnce(settingsFile_, [&](TForm1& form) { read = form.session().reactionTime(); });
    QCOMPARE(read, applied);
}

QTEST_MAIN(CalibrationTest)
#include "calibration_test.moc"
