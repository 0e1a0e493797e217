// The calibration with the real engine, on an output whose clock the test advances: the
// generated click track plays to its end, the dialog ends the run by itself, and presses made
// when the heard position is a known lag past each click measure exactly that lag.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/calibration/calibration_dialog.h"
#include "audio/real_audio_player.h"
#include "support/fake_dialogs.h"
#include "support/shared_player.h"
#include "support/stepped_audio_output.h"

using namespace core;

namespace {

void pressSpace(QWindow* window) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(window, &release);
}

}  // namespace

class CalibrationEngineTest : public QObject {
    Q_OBJECT
private slots:
    void pressesAtAKnownLagOnTheRealEngine();
};

void CalibrationEngineTest::pressesAtAKnownLagOnTheRealEngine() {
    constexpr int32_t kLag = 170;
    SteppedClock clock;
    auto player = std::make_shared<RealAudioPlayer>(clock.opener());
    FakeDialogs dialogs;
    CalibrationDialog dialog([player] { return std::make_unique<SharedPlayer>(player); }, dialogs,
                             0);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    dialog.runButton->click();
    QVERIFY(dialog.isRunning());
    QVERIFY(dialogs.errorBoxes.isEmpty());
    // Each press when the heard position has passed the click by the lag, to the millisecond.
    std::vector<int32_t> knownLags;
    for (const int32_t click : dialog.clickTimes()) {
        while (player->position() < click + kLag) clock.advance(1);
        knownLags.push_back(player->position() - click);
        pressSpace(dialog.windowHandle());
    }
    // The track plays to its end, and the dialog's watch sees it.
    for (int ms = 0; ms < 60000 && player->playState() == PlayState::Playing; ms += 10) {
        clock.advance(10);
    }
    QCOMPARE(player->playState(), PlayState::Ended);
    QTRY_VERIFY(!dialog.isRunning());
    QCOMPARE(player->playState(), PlayState::Stopped);
    QVERIFY(dialogs.errorBoxes.isEmpty());

    dialog.keepButton->click();
    std::sort(knownLags.begin(), knownLags.end());
    qInfo("presses %d to %d ms after the clicks; measured %d ms; %s", knownLags.front(),
          knownLags.back(), dialog.chosenReactionTime(), qPrintable(dialog.status->text()));
    QCOMPARE(knownLags.front(), kLag);
    QCOMPARE(knownLags.back(), kLag);
    QCOMPARE(dialog.chosenReactionTime(), kLag);
}

QTEST_MAIN(CalibrationEngineTest)
#include "calibration_engine_test.moc"
