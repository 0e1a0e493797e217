// The waveform strip above the grid as the session has it: shown as the settings keep it, its
// song's peaks, its markers and the audition's timer.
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

void TForm1::showStripAsKept(const QSettings& settings) {
    stripHeight_ = std::max(waveformStrip->minimumHeight(),
                            settings.value(setting::kStripHeight, kDefaultStripHeight).toInt());
    waveformStrip->setVisible(settings.value(setting::kStripShown, false).toBool());
    stripSplitter->setSizes({stripHeight_, std::max(1, stripSplitter->height() - stripHeight_)});
    showWaveformStrip();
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
