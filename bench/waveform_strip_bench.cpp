// The CPU the waveform strip costs while a song plays: the main window as the program runs it,
// its clock, banner and timers running over a 4-minute song with 60 timed lines and a generated
// waveform, for N seconds each with the strip hidden, shown whole, and zoomed in to about 2.7 s
// (a page turn every 2.5 s). Prints the process CPU per second of playing for each run and the
// difference the strip makes, its paints and the pixels they covered, the pictures it drew, and
// the paints of the other widgets. With a file name, also saves the window with the strip shown
// 40 s across, mid-song.
// Usage: waveform_strip_bench [seconds per run, default 20] [screenshot.png]
#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/app_dialogs.h"
#include "app/grid/lyrics_grid.h"
#include "app/main_window/main_window.h"
#include "app/waveform/waveform_strip.h"
#include "core/lyrics/lyrics_format.h"
#include "core/songs/audio_player.h"
#include "core/timing/time_text.h"
#include "paint_counter.h"

namespace {

constexpr int32_t kSongMs = 240000;

// Plays from the moment it starts: its position is the time since then, from the last seek.
class WallClockPlayer : public core::AudioPlayer {
public:
    void load(const std::string&) override {}
    void start() override { clock_.start(); }
    void stop() override {}
    void pauseToggle() override {}
    int32_t position() override { return from_ + int32_t(clock_.isValid() ? clock_.elapsed() : 0); }
    core::PlayState playState() override { return core::PlayState::Playing; }
    int32_t length() override { return kSongMs; }
    void seek(int32_t ms) override {
        from_ = ms;
        clock_.start();
    }
    void setSpeed(double) override {}
    double speed() override { return 1; }

private:
    QElapsedTimer clock_;
    int32_t from_ = 0;
};

// No dialog is asked for: the files come as given files.
class NoDialogs : public AppDialogs {
public:
    std::optional<OpenChoice> openFiles(const QString&) override { return std::nullopt; }
    std::optional<QString> saveFile(const QString&, const QString&) override {
        return std::nullopt;
    }
    void showMessage(const QString& text) override { report(text); }
    void showErrorDialog(const QString& text) override { report(text); }
    void showErrorBox(const QString& text) override { report(text); }
    void showErrorListBox(const QString& text, const QStringList&) override { report(text); }
    std::optional<int> askTagShift() override { return std::nullopt; }
    UnsavedChoice askSaveChanges() override { return UnsavedChoice::Discard; }
    bool askRestoreRecovery(const QString&, const QDateTime&) override { return false; }

private:
    static void report(const QString& text) {
        std::fprintf(stderr, "dialog: %s\n", text.toLocal8Bit().constData());
    }
};

// A song-like envelope: phrases of a few seconds, beats within them.
class GeneratedPeaks : public core::PeakReader {
public:
    std::shared_ptr<const core::SongPeaks> read(const std::string&) override {
        constexpr int kRate = 44100;
        constexpr int kFramesPerColumn = 256;
        auto peaks = std::make_shared<core::SongPeaks>(kRate, int64_t(kSongMs) * kRate / 1000,
                                                       kFramesPerColumn);
        std::vector<core::PeakPair> columns(peaks->columnCount());
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const double seconds = double(c) * kFramesPerColumn / kRate;
            const double phrase = 0.55 + 0.35 * std::sin(seconds * 0.8);
            const double beat = 0.6 + 0.4 * std::pow(std::cos(seconds * 3.1416 * 2), 8);
            const double grain = 0.8 + 0.2 * std::sin(double(c) * 12.9898);
            const auto high = float(std::min(1.0, phrase * beat * grain));
            columns[c] = {-high * 0.92f, high};
        }
        peaks->publish(0, columns.data(), columns.size());
        return peaks;
    }
    void cancel() override {}
};

// The song and its lyrics side by side, a line every 4 s.
struct SongFolder {
    QTemporaryDir dir;
    std::string song = dir.filePath("bench.mp3").toStdString();
    std::string lyrics = dir.filePath("bench.lrc").toStdString();
    SongFolder() {
        std::FILE* file = std::fopen(song.c_str(), "wb");
        std::fputs("ID3", file);
        std::fclose(file);
        std::string text = "[ti:Benchmark]\r\n";
        for (int line = 0; line < 60; ++line)
            text += core::timeTagText(1500 + line * 4000) + "Line " + std::to_string(line + 1) +
                    " of the song goes here\r\n";
        file = std::fopen(lyrics.c_str(), "wb");
        std::fputs(text.c_str(), file);
        std::fclose(file);
    }
};

void wheel(WaveformStrip& strip, int notches) {
    const QPointF at(strip.width() / 2.0, strip.height() / 2.0);
    QWheelEvent event(at, strip.mapToGlobal(at), {}, {0, 120 * notches}, Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&strip, &event);
}

void runFor(int ms) {
    QTimer::singleShot(ms, [] { QCoreApplication::exit(); });
    QCoreApplication::exec();
}

// A window playing the song from `fromMs`, the strip shown or not and zoomed by `notches`.
std::unique_ptr<TForm1> playingWindow(WallClockPlayer& player, NoDialogs& dialogs,
                                      const SongFolder& folder, const QString& settings, bool strip,
                                      int notches, int32_t fromMs) {
    auto form = std::make_unique<TForm1>(player, dialogs);
    form->setSettingsFile(settings);
    form->setPeakReaderFactory([] { return std::make_unique<GeneratedPeaks>(); });
    form->show();
    // Straight to the session: the song is no real MP3, and the player plays nothing anyway.
    form->session().openSongs({folder.song});
    form->session().openLyrics(folder.lyrics, core::LyricsFormat::Lrc, {0, 1});
    if (strip) form->toggleWaveformStrip();
    form->epEfTrBtn2Click();
    player.seek(fromMs);
    runFor(500);  // the start watch sees it playing; the window settles
    if (strip && notches != 0) {
        wheel(*form->waveformStrip, notches);
        runFor(3100);  // the zoom holds the view for 3 s; then it follows the cursor
    }
    return form;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const char* screenshot = argc > 2 ? argv[2] : nullptr;
    SongFolder folder;
    const QString settings = folder.dir.filePath("bench.ini");
    NoDialogs dialogs;

    const struct {
        const char* name;
        bool strip;
        int notches;
    } runs[] = {{"strip hidden", false, 0},
                {"strip shown, whole song", true, 0},
                {"strip shown, 2.7 s across", true, 20}};
    double hiddenCpu = 0;
    for (const auto& run : runs) {
        WallClockPlayer player;
        auto form = playingWindow(player, dialogs, folder, settings, run.strip, run.notches, 0);
        PaintCounter paints(*form->waveformStrip);
        qApp->installEventFilter(&paints);
        const int picturesBefore = form->waveformStrip->picturesDrawn();
        const double cpuBefore = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        runFor(seconds * 1000);
        const double cpu = 100 * (cpuSeconds() - cpuBefore) / (double(wall.elapsed()) / 1000);
        qApp->removeEventFilter(&paints);
        if (!run.strip) hiddenCpu = cpu;
        std::printf("%-28s CPU %5.2f %% of a core", run.name, cpu);
        if (run.strip) std::printf(" (the strip: %+.2f %%)", cpu - hiddenCpu);
        std::printf("\n  paints: strip %.1f/s (%.0f pixels/s), pictures %d, others %.1f/s\n",
                    double(paints.paints) / seconds, double(paints.pixels) / seconds,
                    form->waveformStrip->picturesDrawn() - picturesBefore,
                    double(paints.otherPaints) / seconds);
    }
    if (screenshot != nullptr) {
        WallClockPlayer player;
        auto form = playingWindow(player, dialogs, folder, settings, true, 8, 61000);
        form->StringGrid1->setFocus();
        form->StringGrid1->setCurrentCell(0, 17);
        runFor(1500);
        std::printf("saved %s: %s\n", screenshot, form->grab().save(screenshot) ? "yes" : "no");
    }
    return 0;
}
