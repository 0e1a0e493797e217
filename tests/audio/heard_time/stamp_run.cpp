#include "audio/heard_time/stamp_run.h"

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <random>
#include <stdexcept>
#include <thread>

#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/main_window/main_window.h"
#include "app/widgets/song_list_box.h"
#include "audio/heard_time/click_track.h"
#include "audio/heard_time/monitor_recorder.h"
#include "audio/real_audio_player.h"
#include "core/lyrics/lrc_lines.h"
#include "support/fake_dialogs.h"

namespace {

using Clock = std::chrono::steady_clock;

int64_t nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch())
        .count();
}

struct Press {
    int64_t atUs;
    int64_t tookUs;  // from sending the key to the handler's return
    int row;
};

// A press handled slower than this was starved of the processor: when within it the position was
// read is not known closely enough to compare.
constexpr int64_t kSlowPressUs = 2000;

// Runs the window's event loop for `ms` while reading the recorder's clock against the steady
// clock, as the user's desktop would run it between presses.
class Waiter {
public:
    explicit Waiter(MonitorRecorder& recorder) : recorder_(recorder) {}

    void waitMs(int ms) {
        const int64_t end = nowUs() + int64_t{ms} * 1000;
        while (nowUs() < end) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            const int64_t before = nowUs();
            const auto streamUs = recorder_.streamTimeUs();
            const int64_t after = nowUs();
            if (streamUs && after - before < 500)
                offsets_.push_back(*streamUs - (before + after) / 2);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // Both clocks count the same monotonic time: the median of many readings is exact to a few
    // microseconds.
    int64_t recordingOffsetUs() {
        if (offsets_.empty()) throw std::runtime_error("the recorder never told its timing");
        std::nth_element(offsets_.begin(), offsets_.begin() + offsets_.size() / 2, offsets_.end());
        return offsets_[offsets_.size() / 2];
    }

private:
    MonitorRecorder& recorder_;
    std::vector<int64_t> offsets_;
};

struct HeardSongTime {
    int64_t heardUs;
    double songMs;
};

// The song time heard at `atUs`: from the click heard last before it, when the next click follows
// exactly one spacing later (nothing was lost or repeated between them).
std::optional<double> songTimeHeardAt(const std::vector<HeardSongTime>& clicks, int64_t atUs,
                                      double speed) {
    const auto next = std::upper_bound(
        clicks.begin(), clicks.end(), atUs,
        [](int64_t time, const HeardSongTime& click) { return time < click.heardUs; });
    if (next == clicks.begin() || next == clicks.end()) return std::nullopt;
    const HeardSongTime& before = *(next - 1);
    const double spacingUs = static_cast<double>(next->heardUs - before.heardUs);
    const double songStepMs = next->songMs - before.songMs;
    const double expectedUs = songStepMs * 1000 / speed;
    // A stretcher moves an onset by a millisecond or two.
    const double toleranceUs = speed == 1.0 ? 1000 : 3000;
    if (songStepMs <= 0 || songStepMs > 100.5 || std::abs(spacingUs - expectedUs) > toleranceUs)
        return std::nullopt;
    return before.songMs + static_cast<double>(atUs - before.heardUs) / 1000 * speed;
}

}  // namespace

StampRunResult measureStamps(const StampRunSettings& settings, const std::string& folder) {
    const int seconds = static_cast<int>(std::ceil(settings.presses * 0.3 / settings.speed)) + 8;
    const ClickTrack track = makeClickTrack(44100, seconds);
    const std::string path = folder + "/clicks.wav";
    writeWav(path, track);

    MonitorRecorder recorder(settings.sinkRate);
    Waiter waiter(recorder);
    RealAudioPlayer player;
    FakeDialogs dialogs;
    TForm1 form(player, dialogs);
    form.session().setTagPrecision(settings.precision);
    form.session().setSpeed(settings.speed);
    form.show();
    LyricsGrid* grid = form.StringGrid1;
    grid->gridModel()->setGridRowCount(settings.presses + 1);
    grid->setFocus();
    grid->setCurrentCell(0, 1);
    waiter.waitMs(300);  // the recorder settles

    form.ComboBox1->setEditText(QString::fromStdString(path));
    form.epEfTrBtn2Click();
    StampRunResult result;
    result.output = player.outputName();
    waiter.waitMs(1000);

    std::mt19937 random(1234);
    std::uniform_int_distribution<int> pause(120, 280);
    std::vector<Press> presses;
    for (int i = 0; i < settings.presses; ++i) {
        waiter.waitMs(pause(random));
        const int row = grid->currentRow();
        const int64_t before = nowUs();
        QTest::keyClick(grid, Qt::Key_Space);
        const int64_t after = nowUs();
        result.longestPressUs =
            std::max(result.longestPressUs, static_cast<double>(after - before));
        presses.push_back({(before + after) / 2, after - before, row});
    }
    waiter.waitMs(500);
    const int64_t underruns = player.outputUnderruns();
    form.epEfTrBtn3Click();

    const bool holes = recorder.hadHoles();
    const int64_t offsetUs = waiter.recordingOffsetUs();
    const std::vector<float> recording = recorder.finish();
    const std::vector<MonitorRecorder::Arrival>& arrivals = recorder.arrivals();
    if (holes) {
        result.skipReason = "the recorder lost audio (too slow to read the monitor)";
        return result;
    }
    result.underruns = underruns;
    std::vector<HeardSongTime> clicks;
    std::vector<double> heardToReceivedMs;
    // Played slower, the chords that number the clicks last longer.
    const auto constantSpeed = [](const void* speed, int64_t) {
        return *static_cast<const double*>(speed);
    };
    for (const HeardClick& click :
         findClicks(recording, settings.sinkRate, constantSpeed, &settings.speed)) {
        if (click.number < 0 || click.number >= static_cast<int>(track.clickFrames.size()))
            continue;
        clicks.push_back(
            {click.onset * 1'000'000 / settings.sinkRate - offsetUs,
             static_cast<double>(track.clickFrames[static_cast<std::size_t>(click.number)]) *
                 1000.0 / track.sampleRate});
        const auto received =
            std::upper_bound(arrivals.begin(), arrivals.end(), click.onset,
                             [](int64_t onset, const MonitorRecorder::Arrival& a) {
                                 return onset < a.samplesSoFar;
                             });
        if (received != arrivals.end())
            heardToReceivedMs.push_back(
                static_cast<double>(received->steadyUs - clicks.back().heardUs) / 1000);
    }
    if (!heardToReceivedMs.empty()) {
        std::sort(heardToReceivedMs.begin(), heardToReceivedMs.end());
        result.heardToReceivedMinMs = heardToReceivedMs.front();
        result.heardToReceivedMedianMs = heardToReceivedMs[heardToReceivedMs.size() / 2];
    }
    int unheard = 0, slow = 0;
    for (const Press& press : presses) {
        if (press.tookUs > kSlowPressUs) {
            ++slow;
            continue;
        }
        const std::optional<double> heard = songTimeHeardAt(clicks, press.atUs, settings.speed);
        const std::string stamp = grid->gridModel()->cell(0, press.row);
        if (!heard) {
            ++unheard;
            continue;
        }
        if (!core::isTimeTag(stamp)) throw std::runtime_error("no stamp: " + stamp);
        result.errorsMs.push_back(core::timeTagMs(stamp) - *heard);
    }
    if (unheard * 10 > settings.presses) {
        result.skipReason = "dropouts in the recording around " + std::to_string(unheard) + " of " +
                            std::to_string(settings.presses) + " presses";
    }
    if (underruns > 0)
        result.skipReason = "the output ran out of audio " + std::to_string(underruns) + " times";
    if (slow * 10 > settings.presses) {
        result.skipReason = std::to_string(slow) + " of " + std::to_string(settings.presses) +
                            " presses took over 2 ms to handle (a starved processor)";
    }
    return result;
}

StampSummary summariseStamps(std::vector<double> errorsMs) {
    StampSummary summary;
    if (errorsMs.empty()) return summary;
    const auto count = static_cast<double>(errorsMs.size());
    for (double error : errorsMs) summary.mean += error / count;
    const auto share = [&](double limit) {
        return static_cast<double>(std::count_if(errorsMs.begin(), errorsMs.end(),
                                                 [&](double e) { return std::abs(e) <= limit; })) /
               count;
    };
    summary.within10 = share(10);
    summary.within6 = share(6);
    std::sort(errorsMs.begin(), errorsMs.end());
    const std::size_t middle = errorsMs.size() / 2;
    summary.median =
        errorsMs.size() % 2 ? errorsMs[middle] : (errorsMs[middle - 1] + errorsMs[middle]) / 2;
    return summary;
}
