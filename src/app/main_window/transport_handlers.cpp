// The song bar: the song list, the transport buttons, the position slider and the timers.
#include <QFile>

#include "app/app_dialogs.h"
#include "app/main_window/main_window.h"
#include "app/widgets/position_slider.h"

namespace {

// Passes the song bar's clicks, slider changes and timer ticks to the session. Each handler makes
// its ShowAfter first, so that object is destroyed after the session call has ended, even when the
// call throws. Files picked in the dialog become byte strings through QFile::encodeName.
std::vector<std::string> localPaths(const QStringList& files) {
    std::vector<std::string> paths;
    for (const QString& file : files) paths.push_back(QFile::encodeName(file).toStdString());
    return paths;
}

}  // namespace

void TForm1::epEfTrBtn1Click() {
    const ShowAfter show{*this};
    const auto choice = dialogs_.openFiles(tr("MP3音乐(*.mp3)|*.mp3|所有文件(*.*)|*.*"));
    if (choice) session_.openSongs(localPaths(choice->files));
}

void TForm1::ComboBox1Change() {
    const ShowAfter show{*this};
    // No argument is needed: connectInputs has already put the box's text and index into the
    // session's song list.
    session_.chooseSong();
}

void TForm1::epEfTrBtn2Click() {
    const ShowAfter show{*this};
    session_.play();
}

void TForm1::epEfTrBtn3Click() {
    const ShowAfter show{*this};
    session_.stop();
}

void TForm1::epEfTrBtn4Click() {
    const ShowAfter show{*this};
    session_.pauseToggle();
}

void TForm1::epEfTrBtn6Click() {
    const ShowAfter show{*this};
    session_.previousSong();
}

void TForm1::epEfTrBtn8Click() {
    const ShowAfter show{*this};
    session_.nextSong();
}

void TForm1::epEfTrBtn5Click() {
    const ShowAfter show{*this};
    session_.jumpBack();
}

void TForm1::epEfTrBtn7Click() {
    const ShowAfter show{*this};
    session_.jumpForward();
}

void TForm1::epBMPSlider1Change() {
    const ShowAfter show{*this};
    // showSession blocks the slider's signals while it sets the value, so the session's own
    // updates do not come back through here.
    session_.sliderMoved(epBMPSlider1->value(), epBMPSlider1->isSliderDown());
}

void TForm1::epBMPSlider1Click() {
    const ShowAfter show{*this};
    session_.sliderClicked();
}

void TForm1::Timer1Timer() {
    const ShowAfter show{*this};
    session_.clockTick();
}

void TForm1::Timer4Timer() {
    const ShowAfter show{*this};
    session_.startWatchTick();
}
