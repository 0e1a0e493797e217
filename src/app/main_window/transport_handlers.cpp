// The song list and the transport buttons.
#include <QComboBox>
#include <QTimer>
#include <limits>

#include "app/app_dialogs.h"
#include "app/error_guard.h"
#include "app/main_window/main_window.h"
#include "app/widgets/position_slider.h"
#include "core/lyrics/text_file.h"
#include "core/songs/audio_player.h"
#include "core/songs/song_folder.h"

using namespace core;

namespace {

constexpr int32_t kJumpMs = 5000;

int32_t jumpTarget(int32_t position, int32_t delta) {
    // Saturate instead of wrapping around for a player that reports a huge position.
    const int64_t target = int64_t{position} + delta;
    return static_cast<int32_t>(std::clamp<int64_t>(target, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

void TForm1::epEfTrBtn1Click() {
    const std::optional<OpenChoice> choice =
        dialogs_.openFiles(tr("MP3音乐(*.mp3)|*.mp3|所有文件(*.*)|*.*"));
    if (choice) fillSongList(choice->files);
}

void TForm1::fillSongList(const QStringList& songs) {
    ComboBox1->clear();
    ComboBox1->addItems(songs);
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(songs.first());
    SongFolder = QString::fromStdString(songFolderOf(songs.first().toStdString()));
}

void TForm1::ComboBox1Change() {
    epEfTrBtn2Click();
}

void TForm1::epEfTrBtn2Click() {
    if (epBMPSlider1->value() != 0) epEfTrBtn3Click();
    const std::string path = ComboBox1->currentText().toStdString();
    if (!fileExists(path)) {
        dialogs_.showMessage(tr("文件不存在!"));
    } else {
        try {
            player_.load(path);
            player_.start();
            Timer4->start();
            IsPlaying = true;
            clockShowsThisPlay_ = false;
        } catch (const std::exception&) {
            Timer1->stop();
            IsPlaying = false;
            dialogs_.showErrorDialog(tr("不支持的文件格式或其他程序占用音频设备!"));
        }
    }
    LoadPreview();
}

void TForm1::epEfTrBtn3Click() {
    player_.stop();
    Timer1->stop();
    Timer2->stop();
    LastPosition = 0;
    epBMPSlider1->setValue(0);
    throwNestedError();
    epBMPSlider1->setEnabled(false);
    IsPlaying = false;
    clockShowsThisPlay_ = false;
}

void TForm1::epEfTrBtn4Click() {
    player_.pauseToggle();
}

void TForm1::epEfTrBtn6Click() {
    const int selected = ComboBox1->currentIndex();
    if (selected <= 0) return;
    if (epBMPSlider1->value() != 0) epEfTrBtn3Click();
    ComboBox1->setCurrentIndex(selected - 1);
    epEfTrBtn2Click();
}

void TForm1::epEfTrBtn8Click() {
    const int selected = ComboBox1->currentIndex();
    if (selected >= ComboBox1->count() - 1) return;
    if (epBMPSlider1->value() != 0) epEfTrBtn3Click();
    ComboBox1->setCurrentIndex(selected + 1);
    epEfTrBtn2Click();
}

void TForm1::epEfTrBtn5Click() {
    const int32_t position = player_.position();
    if (position > kJumpMs) player_.seek(jumpTarget(position, -kJumpMs));
}

void TForm1::epEfTrBtn7Click() {
    const int32_t position = player_.position();
    // Same test as Back: the jump is allowed once 5 s have played, whatever is left.
    if (position > kJumpMs) player_.seek(jumpTarget(position, kJumpMs));
}
