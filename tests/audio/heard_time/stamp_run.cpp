/*
 * Measures how far the stamps that Space writes lie from the song time heard at each press.
 * measureStamps first runs the session live, with the recorder started before the song, and
 * analyses the recording only after playback has been stopped. Each press is then matched with the
 * stamp in its row and with the clicks heard around it. Conditions that spoil a run end up in
 * skipReason, and summariseStamps condenses the errors.
 */
#include "audio/heard_time/stamp_run.h"

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <stdexcept>

#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/main_window/main_window.h"
#include "app/widgets/song_list_box.h"
#include "audio/heard_time/click_track.h"
#include "audio/heard_time/monitor_recorder.h"
#include "audio/heard_time/stamp_heard.h"
#include "audio/real_audio_player.h"
#include "core/lyrics/lrc_lines.h"
#include "support/fake_dialogs.h"

StampRunResult measureStamps(const StampRunSettings& settings, const std::string& folder) {
    const int seconds = static_cast<int>(std::ceil(settings.presses * 0.3 / settings.speed)) + 8;
    const ClickTrack track = makeClickTrack(44100, seconds);
    const std::string path = folder + "/clicks.wav";
    writeWav(path, track);

    // Declared before the waiter, which keeps a reference to it, and recording before the song
    // starts, so the first clicks are not missed.
    MonitorRecorder recorder(settings.sinkRate);
    Waiter waiter(recorder);
    RealAudioPlayer player;
    FakeDialogs dialogs;
    TForm1 form(player, dialogs);
    form.session().setTagPrecision(settings.precision);
    form.session().setSpeed(settings.speed);
    form.show();
    LyricsGrid* grid = form.StringGrid1;
    // The presses begin in row 1, so 60 of them need 61 rows.
    grid->gridModel()->setGridRowCount(settings.presses + 1);
    grid->setFocus();
    grid->setCurrentCell(0, 1);
    waiter.waitMs(300);  // the recorder settles

    form.ComboBox1->setEditText(QString::fromStdString(path));
    form.epEfTrBtn2Click();
    StampRunResult result;
    result.output = player.outputName();
    // Gives the song time to get going, so that the first press has clicks on both sides.
    waiter.waitMs(1000);

    // The fixed seed repeats the same pauses from run to run. They vary by single milliseconds, so
    // the presses fall at different points between the clicks.
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> pause(120, 280);
    std::vector<Press> presses;
    for (int i = 0; i < settings.presses; ++i) {
        waiter.waitMs(pause(random));
        // The row is read before the press, since handling it may move the current row; the stamp
        // is looked up by this row later.
        const Press press = pressSpace(grid, grid->currentRow());
        result.longestPressUs = std::max(result.longestPressUs, static_cast<double>(press.tookUs));
        presses.push_back(press);
    }
    // Records on past the last press: songTimeHeardAt needs a click after it.
    waiter.waitMs(500);
    const int64_t underruns = player.outputUnderruns();
    form.epEfTrBtn3Click();

    const bool holes = recorder.hadHoles();
    const int64_t offsetUs = waiter.recordingOffsetUs();
    // A hole ends the run without errors or stamps; the skip reasons further down keep them.
    if (holes) {
        result.skipReason = "the recorder lost audio (too slow to read the monitor)";
        return result;
    }
    result.underruns = underruns;
    const HeardClicks heard =
        findHeardClicks(recorder, offsetUs, track, settings.sinkRate, settings.speed);
    result.heardToReceivedMinMs = heard.heardToReceivedMinMs;
    result.heardToReceivedMedianMs = heard.heardToReceivedMedianMs;
    int unheard = 0, slow = 0;
    for (const Press& press : presses) {
        // When such a press read the position is too uncertain, so it is counted and never
        // compared.
        if (press.tookUs > kSlowPressUs) {
            ++slow;
            continue;
        }
        const std::optional<double> heardMs =
            songTimeHeardAt(heard.clicks, press.atUs, settings.speed);
        const std::string stamp = grid->gridModel()->cell(0, press.row);
        // Kept before the recording is consulted, so a press that it cannot judge still reaches
        // another reference.
        if (core::isTimeTag(stamp))
            result.stamped.push_back({press.atUs, static_cast<double>(core::timeTagMs(stamp))});
        if (!heardMs) {
            ++unheard;
            continue;
        }
        // Reached only for a press handled in time and heard clearly, so a missing stamp is an
        // error and not a sign of load.
        if (!core::isTimeTag(stamp)) throw std::runtime_error("no stamp: " + stamp);
        // Above zero the stamp is late: 1230 against 1224.5 heard gives 5.5.
        result.errorsMs.push_back(core::timeTagMs(stamp) - *heardMs);
    }
    // More than a tenth is too many: of 60 presses, 6 unheard pass and 7 do not. Each later check
    // overwrites the reason before it, so a starved processor is the one reported when several
    // apply.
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

// Taken by value because the median sorts it. No errors give all zeros, which look the same as a
// perfect median, so callers have to check for an empty list themselves.
StampSummary summariseStamps(std::vector<double> errorsMs) {
    StampSummary summary;
    if (errorsMs.empty()) return summary;
    const auto count = static_cast<double>(errorsMs.size());
    for (double error : errorsMs) summary.mean += error / count;
    // The limit itself counts as within, on either side of zero.
    const auto share = [&](double limit) {
        return static_cast<double>(std::count_if(errorsMs.begin(), errorsMs.end(),
                                                 [&](double e) { return std::abs(e) <= limit; })) /
               count;
    };
    summary.within10 = share(10);
    summary.within6 = share(6);
    std::sort(errorsMs.begin(), errorsMs.end());
    const std::size_t middle = errorsMs.size() / 2;
    // An even count averages the two middle errors: -2, 1, 3 and 8 give 2.
    summary.median =
        errorsMs.size() % 2 ? errorsMs[middle] : (errorsMs[middle - 1] + errorsMs[middle]) / 2;
    return summary;
}
