// The waveform strip above the grid: shown from the grid's menu, its song's peaks, its markers
// and cursor, and what the user does on it; the audition keys that play around a tag.
#include <QAction>
#include <QItemSelectionModel>
#include <QSettings>
#include <QSplitter>
#include <QTimer>

#include "app/audio_engine_loader.h"
#include "app/grid/lyrics_grid.h"
#include "app/main_window/main_window.h"
#include "app/settings.h"
#include "app/waveform/strip_frames.h"
#include "app/waveform/waveform_strip.h"
#include "core/songs/audio_player.h"

void TForm1::createWaveformStrip() {
    if (!makePeakReader_) makePeakReader_ = &loadInstalledPeakReader;
    stripSplitter = new QSplitter(Qt::Vertical, StringGrid1->parentWidget());
    stripSplitter->setObjectName(QStringLiteral("stripSplitter"));
    stripSplitter->setChildrenCollapsible(false);
    waveformStrip = new WaveformStrip(stripSplitter);
    waveformStrip->setObjectName(QStringLiteral("waveformStrip"));
    waveformStrip->setAccessibleName(tr("波形条"));
    waveformStrip->hide();
    stripSplitter->addWidget(waveformStrip);
    stripSplitter->addWidget(StringGrid1);
    stripSplitter->setStretchFactor(1, 1);
    stripFrames_ = new StripFrames(*waveformStrip, player_, session_.state(), this);
    auditionTimer_ = new QTimer(this);
    auditionTimer_->setObjectName(QStringLiteral("auditionTimer"));
    auditionTimer_->setSingleShot(true);
    auditionTimer_->setTimerType(Qt::PreciseTimer);

    connect(auditionTimer_, &QTimer::timeout, this, guarded(&TForm1::auditionTimerTimer));
    connect(stripSplitter, &QSplitter::splitterMoved, this,
            [this] { stripHeight_ = waveformStrip->height(); });
    connect(waveformStrip, &WaveformStrip::seekRequested, this,
            [this](int32_t ms) { guarded([this, ms] { seekFromStrip(ms); })(); });
    connect(waveformStrip, &WaveformStrip::markerMoved, this, [this](core::TagRef tag, int32_t ms) {
        guarded([this, tag, ms] { retimeFromStrip(tag, ms); })();
    });
    connect(waveformStrip, &WaveformStrip::markerChosen, this,
            [this](int row) { chooseRowFromStrip(row); });
    connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { waveformStrip->setCurrentRow(StringGrid1->currentRow()); });
}

void TForm1::showStripAsKept(const QSettings& settings) {
    stripHeight_ = std::max(waveformStrip->minimumHeight(),
                            settings.value(setting::kStripHeight, kDefaultStripHeight).toInt());
    waveformStrip->setVisible(settings.value(setting::kStripShown, false).toBool());
    stripSplitter->setSizes({stripHeight_, std::max(1, stripSplitter->height() - stripHeight_)});
    showWaveformStrip();
}

void TForm1::toggleWaveformStrip() {
    const ShowAfter show{*this};
    const bool shown = waveformStrip->isHidden();
    waveformStrip->setVisible(shown);
    if (shown)
        stripSplitter->setSizes(
            {stripHeight_, std::max(1, stripSplitter->height() - stripHeight_)});
    const std::unique_ptr<QSettings> settings = openSettings(settingsFile_);
    settings->setValue(setting::kStripShown, shown);
    settings->setValue(setting::kStripHeight, stripHeight_);
}

void TForm1::showWaveformStrip() {
    stripAction_->setChecked(!waveformStrip->isHidden());
    showAudition();
    // A hidden strip reads and draws nothing; it catches up when shown.
    if (!waveformStrip->isHidden()) {
        showStripSong();
        showStripMarkers();
        waveformStrip->setCurrentRow(StringGrid1->currentRow());
        waveformStrip->setTagPrecision(session_.tagPrecision());
    }
    stripFrames_->show();
}

void TForm1::showStripSong() {
    const core::PlaybackState& state = session_.state();
    // The song playing, or else the one chosen in the list: its picture fills while the user
    // gets ready to play it.
    const std::string& song = state.isPlaying ? state.playedSong : session_.songs().text;
    if (!song.empty() && song != peaksSong_) {
        peaksSong_ = song;
        std::shared_ptr<const core::SongPeaks> peaks = readPeaks(peaksSong_);
        const double length = peaks ? 1000.0 * double(peaks->frames()) / peaks->sampleRate() : 0;
        waveformStrip->setSong(std::move(peaks), length);
    }
    // Without peaks the markers still show, over the song's length once the player knows it.
    if (!waveformStrip->peaks() && state.slider.enabled &&
        waveformStrip->view().lengthMs() != state.slider.maxValue)
        waveformStrip->setSong(nullptr, state.slider.maxValue);
}

std::shared_ptr<const core::SongPeaks> TForm1::readPeaks(const std::string& path) {
    // An engine without a peak reader, or a song it cannot read: the strip shows no waveform,
    // and the player tells of a song it cannot play.
    try {
        if (!peakReaderTried_) {
            peakReaderTried_ = true;
            peakReader_ = makePeakReader_();
        }
        return peakReader_ ? peakReader_->read(path) : nullptr;
    } catch (const core::AudioError&) {
        return nullptr;
    }
}

void TForm1::showStripMarkers() {
    const std::pair<uint64_t, bool> shown{session_.document().revision(), session_.wordMode()};
    if (markersShown_ == shown) return;
    markersShown_ = shown;
    waveformStrip->setMarkers(
        core::stripMarkers(session_.document(), session_.wordMode(),
                           [this](int row) { return session_.wordPlanOf(row); }),
        session_.document().encoding());
}

void TForm1::showAudition() {
    const core::PlaybackState& state = session_.state();
    if (!state.auditionEndMs) {
        auditionTimer_->stop();
        return;
    }
    if (auditionTimer_->isActive() && auditionStarts_ == state.auditionStarts) return;
    auditionStarts_ = state.auditionStarts;
    auditionTimer_->start(session_.auditionWaitMs().value_or(0));
}

void TForm1::seekFromStrip(int32_t ms) {
    const ShowAfter show{*this};
    session_.seekFromStrip(ms);
}

void TForm1::retimeFromStrip(const core::TagRef& tag, int32_t ms) {
    const ShowAfter show{*this};
    session_.retimeTag(tag, ms);
}

void TForm1::chooseRowFromStrip(int row) {
    followHold_.userMoved(nowMs_());
    StringGrid1->setCurrentCell(StringGrid1->currentColumn(), row);
}

void TForm1::auditionBeforeTag() {
    const ShowAfter show{*this};
    session_.auditionBefore(currentCell());
}

void TForm1::auditionAfterTag() {
    const ShowAfter show{*this};
    session_.auditionAfter(currentCell());
}

void TForm1::auditionTimerTimer() {
    const ShowAfter show{*this};
    session_.auditionTick();
}
