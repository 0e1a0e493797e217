// The time from an X input event to the stamp reading the position. Run under an X server
// (bench/run-input-latency-bench.sh starts Xvfb and sends Space through xdotool, that is XTest).
// The X server stamps each event with its own time, milliseconds of the monotonic clock; the
// player here notes when a stamp reads the position. Prints the delays when the window closes.
// Usage: input_latency_bench PRESSES
#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/main_window/main_window.h"
#include "app/widgets/song_list_box.h"
#include "support/fake_audio_player.h"
#include "support/fake_dialogs.h"
#include "support/test_files.h"

namespace {

double monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A playing song whose position reads note how long after the pending input event they came.
class TimedPlayer final : public core::AudioPlayer {
public:
    void load(const std::string& path) override { player_.load(path); }
    void start() override { player_.start(); }
    void stop() override { player_.stop(); }
    void pauseToggle() override { player_.pauseToggle(); }
    int32_t position() override {
        if (pendingEventMs_) {
            // The X server's time is 32 bits of milliseconds.
            const auto now = static_cast<uint32_t>(static_cast<uint64_t>(monotonicMs()));
            delaysMs_.push_back(static_cast<double>(now - *pendingEventMs_));
            pendingEventMs_.reset();
        }
        return player_.position();
    }
    core::PlayState playState() override { return core::PlayState::Playing; }
    int32_t length() override { return 600000; }
    void seek(int32_t ms) override { player_.seek(ms); }
    void setSpeed(double speed) override { player_.setSpeed(speed); }
    double speed() override { return player_.speed(); }

    void inputEvent(uint32_t timestampMs) { pendingEventMs_ = timestampMs; }
    const std::vector<double>& delays() const { return delaysMs_; }

private:
    FakeAudioPlayer player_;
    std::optional<uint32_t> pendingEventMs_;
    std::vector<double> delaysMs_;
};

class InputWatch : public QObject {
public:
    explicit InputWatch(TimedPlayer& player) : player_(player) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)
            player_.inputEvent(
                static_cast<uint32_t>(static_cast<QInputEvent*>(event)->timestamp()));
        return false;
    }

private:
    TimedPlayer& player_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int presses = argc > 1 ? std::atoi(argv[1]) : 100;
    QTemporaryDir folder;
    const QString song = folder.filePath(QStringLiteral("song.mp3"));
    writeTestFile(song, "ID3");
    TimedPlayer player;
    FakeDialogs dialogs;
    TForm1 form(player, dialogs);
    LyricsGrid* grid = form.StringGrid1;
    grid->gridModel()->setGridRowCount(presses + 2);
    form.show();
    form.activateWindow();
    grid->setFocus();
    grid->setCurrentCell(0, 1);
    form.ComboBox1->setEditText(song);
    form.epEfTrBtn2Click();
    InputWatch watch(player);
    grid->installEventFilter(&watch);
    QTimer done;
    QObject::connect(&done, &QTimer::timeout, [&] {
        if (static_cast<int>(player.delays().size()) >= presses) application.quit();
    });
    done.start(100);
    std::printf("ready\n");
    std::fflush(stdout);
    application.exec();

    std::vector<double> delays = player.delays();
    if (delays.empty()) return 1;
    std::sort(delays.begin(), delays.end());
    const auto at = [&](double share) {
        return delays[std::min(delays.size() - 1, static_cast<std::size_t>(
                                                      share * static_cast<double>(delays.size())))];
    };
    std::printf(
        "%zu presses: X event to stamp median %.0f ms, 95 %% %.0f ms, worst %.0f ms "
        "(whole ms: the X server's clock)\n",
        delays.size(), at(0.5), at(0.95), delays.back());
    return 0;
}
