// The calibration with the real engine on SDL's dummy output: the generated click track plays
// to its end, the dialog ends the run by itself, and presses made when the heard position is a
// known lag past each click measure that lag.
#include <QApplication>
#include <QElapsedTimer>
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
    void pressesAtAKnownLagOnTheRealOutput();
};

void CalibrationEngineTest::pressesAtAKnownLagOnTheRealOutput() {
    constexpr int32_t kLag = 170;
    auto player = std::make_shared<RealAudioPlayer>();
    FakeDialogs dialogs;
    CalibrationDialog dialog([player] { return std::make_unique<SharedPlayer>(player); }, dialogs,
                             0);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    dialog.runButton->click();
    QVERIFY(dialog.isRunning());
    QVERIFY(dialogs.errorBoxes.isEmpty());
    // Each press as soon as the heard position has passed the click by the lag; the position
    // that the test reads just before the press is the lag it knows.
    std::vector<int32_t> knownLags;
    for (const int32_t click : dialog.clickTimes()) {
        QElapsedTimer waited;
        waited.start();
        while (player->position() < click + kLag) {
            QVERIFY(waited.elapsed() < 5000);
            QTest::qWait(1);
        }
        knownLags.push_back(player->position() - click);
        pressSpace(dialog.windowHandle());
    }
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isRunning(), 5000);
    QCOMPARE(player->playState(), PlayState::Stopped);
    QVERIFY(dialogs.errorBoxes.isEmpty());

    dialog.keepButton->click();
    const int32_t measured = dialog.chosenReactionTime();
    std::sort(knownLags.begin(), knownLags.end());
    const int32_t knownMedian = (knownLags[9] + knownLags[10]) / 2;
    qInfo("presses %d to %d ms after the clicks, median %d ms; measured %d ms; %s",
          knownLags.front(), knownLags.back(), knownMedian, measured,
          qPrintable(dialog.status->text()));
    QVERIFY2(std::abs(measured - knownMedian) <= 2, qPrintable(dialog.status->text()));
    QVERIFY(knownMedian - kLag < 20);  // the presses were made where they were meant
}

QTEST_MAIN(CalibrationEngineTest)
#include "calibration_engine_test.moc"
