// The waveform strip made and wired to the window, and what the user does on it and around it:
// show or hide it, seek, retime a tag by its marker, choose a row, and the audition keys that
// play around a tag.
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

// Builds the waveform strip above the grid in a splitter and turns its signals into session calls
// or grid moves. Seeking and retiming go through guarded to the session, while a chosen marker
// only moves the grid's current row. That move comes back through the grid's currentChanged
// signal, which tells the strip its row. The strip's height lives in stripHeight_, updated by
// dragging and saved when the strip is toggled.
void TForm1::createWaveformStrip() {
    // A reader set beforehand is kept; the installed one only fills an empty slot.
    if (!makePeakReader_) makePeakReader_ = &loadInstalledPeakReader;
    stripSplitter = new QSplitter(Qt::Vertical, StringGrid1->parentWidget());
    stripSplitter->setObjectName(QStringLiteral("stripSplitter"));
    stripSplitter->setChildrenCollapsible(false);
    waveformStrip = new WaveformStrip(stripSplitter);
    waveformStrip->setObjectName(QStringLiteral("waveformStrip"));
    waveformStrip->setAccessibleName(tr("波形条"));
    waveformStrip->hide();
    stripSplitter->addWidget(waveformStrip);
    // Adding the grid takes it out of its old parent, which the splitter above needed as its own
    // parent, so the splitter is made first.
    stripSplitter->addWidget(StringGrid1);
    // Index 1 is the grid: it takes the extra height when the window grows.
    stripSplitter->setStretchFactor(1, 1);
    stripFrames_ = new StripFrames(*waveformStrip, player_, session_.state(), this);
    auditionTimer_ = new QTimer(this);
    auditionTimer_->setObjectName(QStringLiteral("auditionTimer"));
    auditionTimer_->setSingleShot(true);
    auditionTimer_->setTimerType(Qt::PreciseTimer);

    connect(auditionTimer_, &QTimer::timeout, this, guarded(&TForm1::auditionTimerTimer));
    connect(stripSplitter, &QSplitter::splitterMoved, this,
            [this] { stripHeight_ = waveformStrip->height(); });
    // The signal brings a value, so it is captured in a callable without arguments, which guarded
    // wraps and which is then run at once.
    connect(waveformStrip, &WaveformStrip::seekRequested, this,
            [this](int32_t ms) { guarded([this, ms] { seekFromStrip(ms); })(); });
    connect(waveformStrip, &WaveformStrip::markerMoved, this, [this](core::TagRef tag, int32_t ms) {
        guarded([this, tag, ms] { retimeFromStrip(tag, ms); })();
    });
    connect(waveformStrip, &WaveformStrip::markerChosen, this,
            [this](int row) { chooseRowFromStrip(row); });
    // A view gets a new selection model with each new model, so the grid must have its model
    // before this connection is made.
    connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { waveformStrip->setCurrentRow(StringGrid1->currentRow()); });
}

void TForm1::toggleWaveformStrip() {
    const ShowAfter show{*this};
    // isHidden reads the strip's own flag, so the answer holds even while the window itself is not
    // visible.
    const bool shown = waveformStrip->isHidden();
    waveformStrip->setVisible(shown);
    // With a splitter 600 high and a strip height of 120 this asks for 120 and 480; the grid's
    // share never falls below 1.
    if (shown)
        stripSplitter->setSizes(
            {stripHeight_, std::max(1, stripSplitter->height() - stripHeight_)});
    const std::unique_ptr<QSettings> settings = openSettings(settingsFile_);
    settings->setValue(setting::kStripShown, shown);
    settings->setValue(setting::kStripHeight, stripHeight_);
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
