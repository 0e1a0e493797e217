/*
 * Times one line word by word through the real window and checks the tags against the recording.
 * While the song plays, the player's position only decides when to press; afterwards the recorded
 * clicks tell how late each press really was, so the player is never its own reference. Entry i of
 * kOnsets belongs to press i and word i, and the last entry to the line's end. A setup or tag
 * failure throws, while a disturbed run returns a skipReason.
 */
#include "audio/heard_time/word_stamp_run.h"

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/main_window/main_window.h"
#include "app/widgets/song_list_box.h"
#include "audio/heard_time/click_track.h"
#include "audio/heard_time/monitor_recorder.h"
#include "audio/heard_time/stamp_heard.h"
#include "audio/real_audio_player.h"
#include "core/lyrics/lyrics_table.h"
#include "core/timing/word_times.h"
#include "support/fake_dialogs.h"

// Eight words, matching the first eight entries of kOnsets; changing the number of words means
// changing that table too.
const char* const kTimedLineWords = "every word of this line gets its time";

namespace {

struct Onset {
    int songMs;   // a click of the track: 50 ms, 150 ms, ...
    int delayMs;  // below the clicks' 100 ms spacing, so no other click comes between
};
// The eight words' onsets, uneven as sung, then the line's end; each press a different delay
// after what it answers, so that no stamp matches its onset or another by chance.
constexpr Onset kOnsets[] = {{1550, 40}, {1850, 65}, {2250, 30}, {2450, 80}, {2850, 50},
                             {3150, 25}, {3550, 70}, {3750, 45}, {4150, 55}};
// The last press is meant for 4150 + 55 = 4205 ms, which leaves over a second of clicks after it.
constexpr int kTrackSeconds = 6;
// The row below it must exist as well, for the end's press to move to.
constexpr int kLine = 1;

// Song times are computed from frame numbers in floating point, so they are matched within 0.01 ms
// and not for equality. The pointer leads into `clicks` and lasts only as long as that vector is
// unchanged.
const HeardSongTime* heardClick(const std::vector<HeardSongTime>& clicks, double songMs) {
    const auto found = std::find_if(clicks.begin(), clicks.end(), [&](const HeardSongTime& c) {
        return std::abs(c.songMs - songMs) < 0.01;
    });
    return found == clicks.end() ? nullptr : &*found;
}

}  // namespace

WordStampRunResult measureWordStamps(const WordStampRunSettings& settings,
                                     const std::string& folder) {
    const ClickTrack track = makeClickTrack(44100, kTrackSeconds);
    const std::string path = folder + "/clicks.wav";
    writeWav(path, track);

    MonitorRecorder recorder(settings.sinkRate);
    Waiter waiter(recorder);
    RealAudioPlayer player;
    FakeDialogs dialogs;
    TForm1 form(player, dialogs);
    form.session().setTagPrecision(settings.precision);
    form.show();
    LyricsGrid* grid = form.StringGrid1;
    LyricsGridModel* model = grid->gridModel();
    model->setGridRowCount(kLine + 2);
    model->setCell(core::kTextColumn, kLine, kTimedLineWords);
    model->setCell(core::kTextColumn, kLine + 1, "the next line");
    form.session().cellEditEnded();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form)) throw std::runtime_error("the window is not active");
    grid->setFocus();
    grid->setCurrentCell(core::kTextColumn, kLine);
    // Ctrl+K is the window's shortcut: it needs the window active, as the user's is.
    QTest::keyClick(grid, Qt::Key_K, Qt::ControlModifier);
    if (!form.session().wordMode()) throw std::runtime_error("Ctrl+K did not turn on word mode");
    waiter.waitMs(300);  // the recorder settles

    form.ComboBox1->setEditText(QString::fromStdString(path));
    form.epEfTrBtn2Click();
    WordStampRunResult result;
    result.output = player.outputName();
    result.reactionTimeMs = form.session().reactionTime();

    // Each press when the player says the onset plus its delay is heard; the recording tells
    // afterwards when that really was.
    const int64_t giveUpUs = steadyNowUs() + (kTrackSeconds + 4) * int64_t{1'000'000};
    std::vector<Press> presses;
    for (const Onset& onset : kOnsets) {
        // waitUntil has no limit of its own, so the deadline is part of the condition: 6 + 4 = 10
        // seconds from the start. The first press waits for position 1550 + 40 = 1590 ms.
        waiter.waitUntil([&] {
            return player.position() >= onset.songMs + onset.delayMs || steadyNowUs() > giveUpUs;
        });
        // The wait ends for either reason; this tells a stalled song from a reached position.
        if (steadyNowUs() > giveUpUs) throw std::runtime_error("the song stopped playing");
        const Press press = pressSpace(grid, grid->currentRow());
        result.longestPressUs = std::max(result.longestPressUs, static_cast<double>(press.tookUs));
        presses.push_back(press);
        // The ninth press answers the line's end. The eight before it must leave the current row
        // where it is, and only this one may move on.
        const bool last = presses.size() == std::size(kOnsets);
        if (!last && grid->currentRow() != kLine) result.rowKeptWhileWords = false;
        if (last) result.movedOnAtEnd = grid->currentRow() == kLine + 1;
    }
    // The last press falls between the clicks at 4150 and 4250 ms, and the later one must be
    // recorded too.
    waiter.waitMs(300);
    const int64_t underruns = player.outputUnderruns();
    form.epEfTrBtn3Click();

    const bool holes = recorder.hadHoles();
    const int64_t offsetUs = waiter.recordingOffsetUs();
    // Returns before the tags are read, so the words and the line's texts stay empty; the row
    // flags and the longest press are already set.
    if (holes) {
        result.skipReason = "the recorder lost audio (too slow to read the monitor)";
        return result;
    }
    const HeardClicks heard = findHeardClicks(recorder, offsetUs, track, settings.sinkRate, 1.0);

    result.timedText = model->cell(core::kTextColumn, kLine);
    result.lineTag = model->cell(0, kLine);
    const core::WordTimedText timed = core::parseWordTimes(result.timedText);
    // Eight words and an end make the nine entries. The loop below relies on this when it reads
    // the end's tag for the last one.
    if (timed.words.size() + 1 != std::size(kOnsets) || !timed.end)
        throw std::runtime_error("the line's word tags are not one per word and an end: " +
                                 result.timedText);
    int slow = 0, unheard = 0;
    for (std::size_t i = 0; i < std::size(kOnsets); ++i) {
        const Onset& onset = kOnsets[i];
        const Press& press = presses[i];
        // Unlike in measureStamps, a slow press is still compared, but a single one is enough to
        // set the skip reason.
        if (press.tookUs > kSlowPressUs) ++slow;
        // The onset's click heard, and the audio whole from it to the press.
        const HeardSongTime* click = heardClick(heard.clicks, onset.songMs);
        const std::optional<double> atPress = songTimeHeardAt(heard.clicks, press.atUs, 1.0);
        WordStamp stamp;
        stamp.onsetMs = onset.songMs;
        stamp.injectedDelayMs = onset.delayMs;
        // Measured from the recording and not taken from the table: a click heard at 2,000,000 us
        // and a press at 2,041,500 give 41.5 ms. Without the click it is 0 and the onset counts as
        // unheard below.
        stamp.pressDelayMs = click ? static_cast<double>(press.atUs - click->heardUs) / 1000 : 0;
        // For the onset at 1550 ms, a delay of 41.5 and a reaction time of 100 would give 1491.5.
        stamp.expectedMs = stamp.onsetMs + stamp.pressDelayMs - result.reactionTimeMs;
        stamp.stampMs = i < timed.words.size() ? timed.words[i].start.ms : timed.end->ms;
        // Two ways to the song time at the press must agree within 1 ms: from the click just
        // before it, and from the onset's own click plus the delay. They part when audio was lost
        // or repeated in between.
        if (!click || !atPress || std::abs(*atPress - (stamp.onsetMs + stamp.pressDelayMs)) > 1)
            ++unheard;
        if (i < timed.words.size())
            result.words.push_back(stamp);
        else
            result.end = stamp;
    }
    // With only nine presses, one doubtful onset is enough. The checks below overwrite this
    // reason, and the words stay filled in beside it.
    if (unheard > 0) {
        result.skipReason =
            "dropouts in the recording around " + std::to_string(unheard) + " of the onsets";
    }
    if (underruns > 0)
        result.skipReason = "the output ran out of audio " + std::to_string(underruns) + " times";
    if (slow > 0) {
        result.skipReason =
            std::to_string(slow) + " presses took over 2 ms to handle (a starved processor)";
    }
    return result;
}
