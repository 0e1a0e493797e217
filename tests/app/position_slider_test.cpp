// The position slider with a fake player: every move by the user seeks once (a drag when it
// ends), the keyboard's and the track's step, and a seek that fails.
#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>

#include "app/widgets/byte_line_edit.h"
#include "app/widgets/position_slider.h"
#include "support/transport_steps.h"

using namespace core;

namespace {

// Where the slider draws its handle, as the slider itself works it out.
QRect handleRect(const QSlider* slider) {
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.state |= QStyle::State_Horizontal;
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    option.direction = slider->layoutDirection();
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle,
                                           slider);
}

}  // namespace

class PositionSliderTest : public QObject {
    Q_OBJECT
private slots:
    void everyMoveByTheUserSeeksOnce_data();
    void everyMoveByTheUserSeeksOnce();
    void trackClickSeeksOnce();
    void dragSeeksOnceWhereItEnds();
    void keysMoveByTheIncrement_data();
    void keysMoveByTheIncrement();
    void failingSeekIsShownAndTheClockGoesOn();
};

void PositionSliderTest::everyMoveByTheUserSeeksOnce_data() {
    QTest::addColumn<int>("value");
    QTest::newRow("2000 ahead") << 32000;
    QTest::newRow("1999 ahead") << 31999;
    QTest::newRow("2000 back") << 28000;
    QTest::newRow("50 back") << 29950;
}

void PositionSliderTest::everyMoveByTheUserSeeksOnce() {
    QFETCH(int, value);
    WindowFixture w;
    SongFiles songs(1);
    playingAt(w, songs, 30000);
    w.form->epBMPSlider1->setValue(value);
    w.player.setPosition(value + 50);
    w.form->Timer1Timer();
    QCOMPARE(commandsOf(w.player), QStringList{QStringLiteral("seek %1").arg(value)});
}

void PositionSliderTest::trackClickSeeksOnce() {
    WindowFixture w;
    SongFiles songs(1);
    playingAt(w, songs, 30000);
    // A click on the track moves by a tenth of the song.
    const QRect track = w.form->epBMPSlider1->rect();
    QTest::mouseClick(w.form->epBMPSlider1, Qt::LeftButton, {},
                      QPoint(track.right() - 3, track.center().y()));
    QCOMPARE(w.form->epBMPSlider1->value(), 30000 + 22500);
    QCOMPARE(commandsOf(w.player), QStringList{"seek 52500"});
}

// While dragged, the handle stays under the mouse as the clock ticks; the release seeks once.
void PositionSliderTest::dragSeeksOnceWhereItEnds() {
    WindowFixture w;
    SongFiles songs(1);
    playingAt(w, songs, 30000);
    PositionSlider* slider = w.form->epBMPSlider1;
    const QPoint grab = handleRect(slider).center();
    QTest::mousePress(slider, Qt::LeftButton, {}, grab);
    QVERIFY(slider->isSliderDown());
    for (int step = 1; step <= 4; ++step) {
        QMouseEvent move(QEvent::MouseMove, QPointF(grab + QPoint(step * 10, 0)),
                         slider->mapToGlobal(QPointF(grab + QPoint(step * 10, 0))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(slider, &move);
        w.player.setPosition(30000 + step * 50);
        w.form->Timer1Timer();
    }
    const int draggedTo = slider->value();
    QVERIFY(draggedTo > 40000);
    QCOMPARE(commandsOf(w.player), QStringList{});
    QTest::mouseRelease(slider, Qt::LeftButton, {}, grab + QPoint(40, 0));
    QCOMPARE(commandsOf(w.player), QStringList{QStringLiteral("seek %1").arg(draggedTo)});
    w.player.setPosition(draggedTo + 50);
    w.form->Timer1Timer();
    QCOMPARE(slider->value(), draggedTo + 50);
    QCOMPARE(w.player.count(AudioOp::Seek), 1);
}

void PositionSliderTest::keysMoveByTheIncrement_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("value");
    // A tenth of the 225 s song from 30 s.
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

// A seek the player refuses reaches the error box; the clock goes on showing where it plays.
void PositionSliderTest::failingSeekIsShownAndTheClockGoesOn() {
    WindowFixture w;
    SongFiles songs(1);
    playingAt(w, songs, 30000);
    w.player.failWith(AudioOp::Seek, "The audio device was lost");
    QTest::keyClick(w.form->epBMPSlider1, Qt::Key_Right);
    QCOMPARE(w.dialogs.errorBoxes, QStringList{"The audio device was lost."});
    w.player.setPosition(30050);
    QVERIFY(QMetaObject::invokeMethod(w.form->Timer1, "timeout"));
    QCOMPARE(w.dialogs.errorBoxes.size(), 1);
    QCOMPARE(w.form->LastPosition, 30050);
    QCOMPARE(w.form->epBMPSlider1->value(), 30050);
    QCOMPARE(w.form->Edit1->text(), QStringLiteral("00:30.050"));
}

QTEST_MAIN(PositionSliderTest)
#include "position_slider_test.moc"
