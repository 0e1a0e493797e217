// The CPU the lyric banner takes while a word-timed song plays: the banner shown (offscreen or on
// an X server) with its sung colour moving on every frame, the preview ticking every 100 ms and
// the clock every 50 ms as the window runs them, for N seconds of a song whose position is the
// wall clock. Prints the process CPU per second of playing, then the same for a song whose lines
// have no word times, where the banner repaints only when a line changes. Counts what was painted:
// the banner's paints, how many of them were the whole banner and how many pixels they covered,
// and the paints of any other widget.
// Usage: banner_wipe_bench [seconds per song, default 20] [bar]
//   bar: the banner on a tool bar of a main window, as the window has it, instead of on its own.
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPaintEvent>
#include <QProxyStyle>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/document_encoding.h"
#include "app/main_window/banner_wipe.h"
#include "app/widgets/lyric_banner.h"
#include "core/session/session.h"
#include "core/songs/audio_player.h"
#include "core/timing/preview_loader.h"
#include "core/timing/preview_tick.h"
#include "core/timing/time_text.h"
#include "paint_counter.h"

namespace {

// Plays from the moment it starts: its position is the time since then.
class WallClockPlayer : public core::AudioPlayer {
public:
    void load(const std::string&) override {}
    void start() override { clock_.start(); }
    void stop() override {}
    void pauseToggle() override {}
    int32_t position() override { return static_cast<int32_t>(clock_.elapsed()); }
    core::PlayState playState() override { return core::PlayState::Playing; }
    int32_t length() override { return 3600000; }
    void seek(int32_t) override {}
    void setSpeed(double) override {}
    double speed() override { return 1; }

private:
    QElapsedTimer clock_;
};

// A line every 3 s from 0.2 s, eight words of 300 ms each and a closing tag, or the same words
// without their times.
std::string makeSong(int seconds, bool wordTimed) {
    std::string file = "[ti:Benchmark]\r\n[offset:0]\r\n";
    for (int64_t at = 200; at < int64_t{seconds} * 1000 + 3000; at += 3000) {
        file += core::timeTagText(at);
        for (int word = 0; word < 8; ++word) {
            const std::string tag = core::timeTagText(at + word * 300);
            if (wordTimed) file += "<" + tag.substr(1, tag.size() - 2) + ">";
            file += "word" + std::to_string(word) + " ";
        }
        if (wordTimed) {
            const std::string end = core::timeTagText(at + 2400);
            file += "<" + end.substr(1, end.size() - 2) + ">";
        }
        file += "\r\n";
    }
    return file;
}

struct Figures {
    double cpuShare;
    int frames;
    std::unique_ptr<PaintCounter> paints;
};

Figures play(LyricBanner& banner, int seconds, bool wordTimed) {
    WallClockPlayer player;
    core::PlaybackState state;
    state.isPlaying = true;
    state.bannerVisible = true;
    core::loadPreview(makeSong(seconds, wordTimed), state.preview);
    BannerWipe wipe(banner, player, state);
    // What showSession does for the banner after every tick of the window's timers.
    const auto showSession = [&] {
        const QString text = decodeText(state.bannerText, state.bannerEncoding);
        if (banner.text() != text) banner.setText(text);
        wipe.show();
    };
    QTimer previewTick;
    previewTick.setInterval(100);
    QObject::connect(&previewTick, &QTimer::timeout, [&] {
        if (auto caption = core::previewTick(state.preview, player.position()))
            state.bannerText = std::move(*caption);
        showSession();
    });
    QTimer clock;
    clock.setInterval(50);
    QObject::connect(&clock, &QTimer::timeout, showSession);
    int frames = 0;
    QObject::connect(&wipe.frames(), &QTimer::timeout, [&frames] { ++frames; });

    QCoreApplication::processEvents();
    auto paints = std::make_unique<PaintCounter>(banner);
    qApp->installEventFilter(paints.get());
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    player.start();
    previewTick.start();
    clock.start();
    QTimer::singleShot(seconds * 1000, [] { QCoreApplication::exit(); });
    QCoreApplication::exec();
    const double cpu = cpuSeconds() - cpuBefore;
    qApp->removeEventFilter(paints.get());
    return {100 * cpu / (double(wall.elapsed()) / 1000), frames, std::move(paints)};
}

// The window's bars draw no panel of their own.
class FlatBarStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_PanelToolBar)
            QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element != CE_ToolBar) QProxyStyle::drawControl(element, option, painter, widget);
    }
};

void printPaints(const PaintCounter& paints, int seconds) {
    std::printf("  paints: banner %.1f/s (%d of the whole banner, %.0f pixels/s), others %.1f/s\n",
                double(paints.paints) / seconds, paints.wholePaints,
                double(paints.pixels) / seconds, double(paints.otherPaints) / seconds);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const bool onBar = argc > 2 && std::strcmp(argv[2], "bar") == 0;
    // As the window sets it up.
    QMainWindow window;
    FlatBarStyle flatBar;
    auto* bar = new QToolBar(&window);
    bar->setStyle(&flatBar);
    bar->setMovable(false);
    bar->setFixedHeight(36);
    bar->setContentsMargins(0, 0, 0, 0);
    window.addToolBar(bar);
    auto ownBanner = std::make_unique<LyricBanner>();
    LyricBanner& banner = *ownBanner;
    banner.setTextFormat(Qt::PlainText);
    banner.setFixedSize(713, 36);
    banner.setAlignment(Qt::AlignCenter);
    QFont font = banner.font();
    font.setPointSize(14);
    banner.setFont(font);
    QPalette palette = banner.palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    banner.setPalette(palette);
    banner.setForegroundRole(QPalette::WindowText);
    if (onBar) {
        bar->addWidget(ownBanner.release());
        window.setCentralWidget(new QWidget);
        window.resize(800, 300);
        window.show();
    } else {
        banner.show();
    }

    const Figures wordTimed = play(banner, seconds, true);
    std::printf("banner CPU: %.2f %% of a core (word-timed lines, %d frames in %d s, %s%s)\n",
                wordTimed.cpuShare, wordTimed.frames, seconds,
                qPrintable(QGuiApplication::platformName()), onBar ? ", on a bar" : "");
    printPaints(*wordTimed.paints, seconds);
    const Figures plain = play(banner, seconds, false);
    std::printf("banner CPU: %.2f %% of a core (lines without word times, %d frames)\n",
                plain.cpuShare, plain.frames);
    printPaints(*plain.paints, seconds);
    return 0;
}
