// The position slider with a fake player: which moves seek, the keyboard's and the track's
// step, and an error of a seek that the clock's own update of the slider causes.
#include <QTest>
#include <QTimer>

#include "app/widgets/byte_line_edit.h"
#include "app/widgets/position_slider.h"
#include "support/transport_steps.h"

using namespace core;

class PositionSliderTest : public QObject {
    Q_OBJECT
private slots:
    void sliderChangeSeeksFromTwoSecondsAway_data();
    void sliderChangeSeeksFromTwoSecondsAway();
    void sliderClickPausesSeeksResumes();
    void keysMoveByTheIncrement_data();
    void keysMoveByTheIncrement();
    void seekFailingInsideTheClockEndsTheTick();
};

void PositionSliderTest::sliderChangeSeeksFromTwoSecondsAway_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("seeks");
    QTest::newRow("2000 ahead") << 32000 << true;
    QTest::newRow("1999 ahead") << 31999 << false;
    QTest::newRow("2000 back") << 28000 << true;
    QTest::newRow("1999 back") << 28001 << false;
}

void PositionSliderTest::sliderChangeSeeksFromTwoSecondsAway() {
    QFETCH(int, value);
    QFETCH(bool, seeks);
    WindowFixture w;
    SongFiles songs(1);
    playingAt(w, songs, 30000);
    w.form->epBMPSlider1->setValue(value);
    QCOMPARE(commandsOf(w.player),
             seeks ? QStringList{QStringLiteral("seek %1").arg(value)} : QStringList{});
}

void PositionSliderTest::sliderClickPausesSeeksResumes() {
    WindowFixture w;
    SongFiles songs(1);
    playingAt(w, songs, 30000);
    // A click on the track moves by a tenth of the song; the change seeks, then the click.
    const QRect track = w.form->epBMPSlider1->rect();
    QTest::mouseClick(w.form->epBMPSlider1, Qt::LeftButton, {},
                      QPoint(track.right() - 3, track.center().y()));
    QCOMPARE(w.form->epBMPSlider1->value(), 30000 + 22500);
    QCOMPARE(commandsOf(w.player),
             QStringList({"seek 52500", "pauseToggle", "seek 52500", "pauseToggle"}));
}

void PositionSliderTest::keysMoveByTheIncrement_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("value");
    // A tenth of the 225 s song from 30 s: far enough to seek, so the clock keeps the move.
    QTest::newRow("right") << int(Qt::Key_Right) << 30000 + 22500;
    QTest::newRow("up") << int(Qt::Key_Up) << 30000 + 22500;
    QTest::newRow("page up") << int(Qt::Key_PageUp) << 30000 + 22500;
    QTest::newRow("left") << int(Qt::Key_Left) << 30000 - 22500;
    QTest::newRow("down") << int(Qt::Key_Down) << 30000 - 22500;
    QTest::newRow("page down") << int(Qt::Key_PageDown) << 30000 - 22500;
}

void PositionSliderTest::keysMoveByTheIncrement() {
    QFETCH(int, key);
    QFETCH(int, value);
    WindowFixture w;
    SongFiles songs(1);
    playingAt(w, songs, 30000);
    QTest::keyClick(w.form->epBMPSlider1, Qt::Key(key));
    QCOMPARE(w.form->epBMPSlider1->value(), value);
    QCOMPARE(commandsOf(w.player), QStringList{QStringLiteral("seek %1").arg(value)});
    // The next tick finds the player at the new place: the slider stays there.
    w.player.setPosition(value + 50);
    w.form->Timer1Timer();
    QCOMPARE(w.form->epBMPSlider1->value(), value + 50);
}

void PositionSliderTest::seekFailingInsideTheClockEndsTheTick() {
    WindowFixture w;
    SongFiles songs(1);
    playingAt(w, songs, 30000);
    w.player.failWith(AudioOp::Seek, "The audio device was lost");
    // After a jump the clock's own update of the slider seeks, and that seek fails.
    w.player.setPosition(40000);
    QVERIFY(QMetaObject::invokeMethod(w.form->Timer1, "timeout"));
    QCOMPARE(w.dialogs.errorBoxes, QStringList{"The audio device was lost."});
    // The error ended the tick too: it wrote neither its position nor the time.
    QCOMPARE(w.form->LastPosition, 30000);
    QCOMPARE(w.form->Edit1->text(), QStringLiteral("00:30.000"));
    QCOMPARE(commandsOf(w.player), QStringList{"seek 40000"});

    // The next tick, with the slider already there, goes on as normal.
    QVERIFY(QMetaObject::invokeMethod(w.form->Timer1, "timeout"));
    QCOMPARE(w.dialogs.errorBoxes.size(), 1);
    QCOMPARE(w.form->LastPosition, 40000);
    QCOMPARE(w.form->Edit1->text(), QStringLiteral("00:40.000"));
}

QTEST_MAIN(PositionSliderTest)
#include "position_slider_test.moc"
