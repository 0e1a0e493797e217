// The time from an X input event to the stamp reading the position, for clicks on a tag cell and
// for Space. Run under an X server (bench/run-input-latency-bench.sh starts Xvfb and sends the
// clicks, then the presses, through xdotool, that is XTest). The X server stamps each event with
// its own time, milliseconds of the monotonic clock; the player here notes when a stamp reads the
// position. Prints "ready" and the screen points of two tag cells to click, and the delays of
// each kind of input when the window closes.
// Usage: input_latency_bench EVENTS_OF_EACH_KIND
#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/main_window/main_window.h"
#include "app/widgets/song_list_box.h"
#include "core/lyrics/lrc_lines.h"
#include "support/fake_audio_player.h"
#include "support/fake_dialogs.h"
#include "support/test_files.h"

namespace {

double monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

enum class InputKind { Click, Space };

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
            delaysMs_[static_cast<std::size_t>(pendingKind_)].push_back(
                static_cast<double>(now - *pendingEventMs_));
            pendingEventMs_.reset();
        }
        return player_.position();
    }
    core::PlayState playState() override { return core::PlayState::Playing; }
    int32_t length() override { return 600000; }
    void seek(int32_t ms) override { player_.seek(ms); }
    void setSpeed(double speed) override { player_.setSpeed(speed); }
    double speed() override { return player_.speed(); }

    void inputEvent(InputKind kind, uint32_t timestampMs) {
        pendingKind_ = kind;
        pendingEventMs_ = timestampMs;
    }
    const std::vector<double>& delays(InputKind kind) const {
        return delaysMs_[static_cast<std::size_t>(kind)];
    }

private:
    FakeAudioPlayer player_;
    InputKind pendingKind_ = InputKind::Space;
    std::optional<uint32_t> pendingEventMs_;
    std::array<std::vector<double>, 2> delaysMs_;
};

class InputWatch : public QObject {
public:
    explicit InputWatch(TimedPlayer& player) : player_(player) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const auto at = [&] {
            return static_cast<uint32_t>(static_cast<QInputEvent*>(event)->timestamp());
        };
        if (event->type() == QEvent::KeyPress) player_.inputEvent(InputKind::Space, at());
        if (event->type() == QEvent::MouseButtonPress) player_.inputEvent(InputKind::Click, at());
        return false;
    }

private:
    TimedPlayer& player_;
};

void printDelays(const char* what, std::vector<double> delays) {
    if (delays.empty()) {
        std::printf("%s: none reached a stamp\n", what);
        return;
    }
    std::sort(delays.begin(), delays.end());
    const auto at = [&](double share) {
        return delays[std::min(delays.size() - 1, static_cast<std::size_t>(
                                                      share * static_cast<double>(delays.size())))];
    };
    std::printf(
        "%-20s %3zu events: X event to stamp median %.0f ms, 95 %% %.0f ms, worst %.0f ms "
        "(whole ms: the X server's clock)\n",
        what, delays.size(), at(0.5), at(0.95), delays.back());
}

// The middle of a grid row's tag cell, in the screen's coordinates that xdotool takes (the
// table's rows start at the grid's row 1).
QPoint tagCellOnScreen(LyricsGrid* grid, int row) {
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, 0));
    return grid->viewport()->mapToGlobal(cell.center());
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int events = argc > 1 ? std::atoi(argv[1]) : 100;
    QTemporaryDir folder;
    const QString song = folder.filePath(QStringLiteral("song.mp3"));
    writeTestFile(song, "ID3");
    TimedPlayer player;
    FakeDialogs dialogs;
    TForm1 form(player, dialogs);
    LyricsGrid* grid = form.StringGrid1;
    grid->gridModel()->setGridRowCount(events + 8);
    form.show();
    form.activateWindow();
    grid->setFocus();
    grid->setCurrentCell(0, 1);
    form.ComboBox1->setEditText(song);
    form.epEfTrBtn2Click();
    InputWatch watch(player);
    grid->installEventFilter(&watch);
    // Mouse presses go to the table's viewport.
    grid->viewport()->installEventFilter(&watch);
    QTimer done;
    QObject::connect(&done, &QTimer::timeout, [&] {
        if (static_cast<int>(player.delays(InputKind::Click).size()) >= events &&
            static_cast<int>(player.delays(InputKind::Space).size()) >= events)
            application.quit();
    });
    done.start(100);
    // Once the window is laid out and mapped: two tag cells other than the current one, clicked
    // in turn, so every click chooses a cell (a click on the current cell opens its editor)
    // whether or not a stamp moves down.
    QTimer::singleShot(500, [grid] {
        const QPoint first = tagCellOnScreen(grid, 2);
        const QPoint second = tagCellOnScreen(grid, 4);
        std::printf("ready %d %d %d %d\n", first.x(), first.y(), second.x(), second.y());
        std::fflush(stdout);
    });
    application.exec();

    // A click that chose the cell but did not stamp would be timed by the next position read.
    for (int row : {2, 4}) {
        if (!core::isTimeTag(grid->gridModel()->cell(0, row))) {
            std::printf("FAIL: the clicks on row %d's tag cell did not stamp it\n", row);
            return 1;
        }
    }
    printDelays("click on a tag cell:", player.delays(InputKind::Click));
    printDelays("Space:", player.delays(InputKind::Space));
    return player.delays(InputKind::Click).empty() || player.delays(InputKind::Space).empty() ? 1
                                                                                              : 0;
}
