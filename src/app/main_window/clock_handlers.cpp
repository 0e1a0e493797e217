// The start watch, the playback clock and the position slider.
#include <QTimer>
#include <cstdlib>

#include "app/error_guard.h"
#include "app/main_window/main_window.h"
#include "app/widgets/byte_line_edit.h"
#include "app/widgets/label_3d.h"
#include "app/widgets/position_slider.h"
#include "core/songs/audio_player.h"
#include "core/timing/time_text.h"

using namespace core;

namespace {

// A song with less than this left counts as over.
constexpr int32_t kEndOfSongMs = 500;
constexpr int64_t kSeekDistanceMs = 2000;

}  // namespace

// Waits for playback to begin: until the player reports playing, each tick returns at once. Then
// it sets the slider's range, hands over to Timer1 and stops itself.
void TForm1::Timer4Timer() {
    if (player_.playState() != AudioPlayer::kPlayStatePlaying) return;
    const int32_t length = player_.length();
    epBMPSlider1->setMaxValue(std::max(length, 0));  // may move the value, which may seek
    throwNestedError();
    epLabel3->setText(QString::fromStdString(lengthLabelText(length)));
    epBMPSlider1->setIncrement(epBMPSlider1->maxValue() / 10);
    Timer1->start();
    epBMPSlider1->setEnabled(true);
    Timer4->stop();
}

void TForm1::Timer1Timer() {
    const int32_t position = player_.position();
    const int32_t length = player_.length();
    // With a length of 200000, position 199600 leaves 400 and ends the song. Widening first keeps
    // the subtraction from overflowing.
    if (int64_t{length} - position < kEndOfSongMs) {
        Edit1->setBytes({});
        Timer1->stop();
        Timer2->stop();
        // Cleared before the slider returns to 0, so that its change handler sees no distance and
        // does not seek.
        LastPosition = 0;
        epBMPSlider1->setValue(0);
        throwNestedError();
        IsPlaying = false;
        epEfTrBtn3Click();
        return;
    }
    epBMPSlider1->setValue(position);  // seeks, nested, after a jump
    throwNestedError();
    // Updated after the slider, whose handler compares the new value with the previous tick's:
    // from 5000, 6999 only moves it, 7000 seeks.
    LastPosition = position;
    Edit1->setBytes(currentTimeText(position));
    clockShowsThisPlay_ = true;
}

void TForm1::epBMPSlider1Change() {
    const int32_t value = epBMPSlider1->value();
    if (std::llabs(int64_t{value} - LastPosition) >= kSeekDistanceMs) player_.seek(value);
}

void TForm1::epBMPSlider1Click() {
    player_.pauseToggle();
    player_.seek(epBMPSlider1->value());
    player_.pauseToggle();
}
