// What the window shows of the session, and the user's input that the session keeps.
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolBar>

#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/main_window/banner_wipe.h"
#include "app/main_window/main_window.h"
#include "app/recovery_keeper.h"
#include "app/widgets/byte_line_edit.h"
#include "app/widgets/label_3d.h"
#include "app/widgets/lyric_banner.h"
#include "app/widgets/position_slider.h"
#include "app/widgets/song_list_box.h"
#include "core/songs/audio_player.h"
#include "core/songs/readable_name.h"

using core::SongField;

namespace {

// A restart of the session's timer restarts the interval of the real one.
void runTimer(QTimer* timer, const core::TimerSwitch& timerSwitch, uint32_t& shownStarts) {
    if (!timerSwitch.running) {
        timer->stop();
    } else if (!timer->isActive() || timerSwitch.starts != shownStarts) {
        timer->start();
    }
    shownStarts = timerSwitch.starts;
}

void showText(QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
}

// The song paths the list's entries stand for.
std::vector<std::string> songListEntries(const QComboBox* list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list->count(); ++i)
        entries.push_back(list->itemData(i).toByteArray().toStdString());
    return entries;
}

// A song's name as the list shows it; the name itself stays bytes, which need not be UTF-8.
QString shownName(const std::string& path) {
    return QString::fromStdString(core::readableName(path));
}

// The song that the list's text names: the picked entry's own bytes while the text shows it,
// otherwise the typed text as a file name.
std::string songPathFor(const core::SongList& songs, int picked, const QString& text) {
    if (picked >= 0 && picked < songs.count() &&
        shownName(songs.entries[static_cast<std::size_t>(picked)]) == text)
        return songs.entries[static_cast<std::size_t>(picked)];
    return QFile::encodeName(text).toStdString();
}

}  // namespace

void TForm1::showSession() {
    const core::PlaybackState& state = session_.state();
    if (Edit1->bytes() != state.clockText) Edit1->showBytes(state.clockText);
    {
        // The session has acted on its own changes already.
        const QSignalBlocker quiet(epBMPSlider1);
        epBMPSlider1->setMaxValue(state.slider.maxValue);
        // The clock does not pull the handle from under the user's mouse.
        if (!epBMPSlider1->isSliderDown()) epBMPSlider1->setValue(state.slider.value);
        epBMPSlider1->setIncrement(state.slider.increment);
    }
    epBMPSlider1->setEnabled(state.slider.enabled);
    showText(epLabel3, QString::fromStdString(state.lengthText));
    ToolBar4->setVisible(state.bannerVisible);
    showText(Label1, decodeText(state.bannerText, state.bannerEncoding));
    bannerWipe_->show();
    showFollowRow();
    runTimer(Timer1, state.clock, clockStarts_);
    runTimer(Timer2, state.previewTick, previewStarts_);
    runTimer(Timer4, state.startWatch, startWatchStarts_);
    showSongList();
    showSongInfo();
    StringGrid1->setTimingKeys(state.isPlaying);
    showUndoState();
    showSpeed();
    showTagPrecision();
    showWordMode();
    showWaveformStrip();
}

void TForm1::showSongList() {
    const core::SongList& songs = session_.songs();
    const QString text = shownName(songs.text);
    const QSignalBlocker quiet(ComboBox1);
    // Compared by the entries' bytes: the same number of other songs must replace the list too.
    if (songListEntries(ComboBox1) != songs.entries) {
        ComboBox1->clear();
        for (const std::string& song : songs.entries)
            ComboBox1->addItem(shownName(song), QByteArray::fromStdString(song));
    }
    if (ComboBox1->currentIndex() != songs.current) ComboBox1->setCurrentIndex(songs.current);
    if (ComboBox1->currentText() != text) ComboBox1->setEditText(text);
}

void TForm1::showSongInfo() {
    const core::LyricsDocument& document = session_.document();
    const std::pair<ByteLineEdit*, SongField> boxes[] = {
        {Edit2, SongField::Title},
        {Edit3, SongField::Artist},
        {Edit4, SongField::Album},
        {Edit5, SongField::Offset},
    };
    Edit1->setEncoding(document.encoding());
    for (const auto& [box, field] : boxes) {
        box->setEncoding(document.encoding());
        if (box->bytes() != document.songField(field)) box->showBytes(document.songField(field));
    }
}

void TForm1::connectInputs() {
    // What the user types or picks is the session's from then on.
    core::SongList& songs = session_.songs();
    connect(ComboBox1, &QComboBox::editTextChanged, this, [this, &songs](const QString& text) {
        songs.text = songPathFor(songs, ComboBox1->currentIndex(), text);
    });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this,
            [&songs](int index) { songs.current = index; });
    // Typing raises the change before the box reports its new text; the change takes the text
    // and pick as they are then, ahead of the handler, which is connected later.
    connect(ComboBox1, &SongListBox::changed, this, [this, &songs] {
        songs.text = songPathFor(songs, ComboBox1->currentIndex(), ComboBox1->currentText());
        songs.current = ComboBox1->currentIndex();
    });
    connect(Edit1, &ByteLineEdit::bytesChanged, this,
            [this] { session_.state().clockText = Edit1->bytes(); });
    const std::pair<ByteLineEdit*, SongField> boxes[] = {
        {Edit2, SongField::Title},
        {Edit3, SongField::Artist},
        {Edit4, SongField::Album},
        {Edit5, SongField::Offset},
    };
    // A cell's text, from the editor or from outside it, is the session's to write.
    StringGrid1->gridModel()->setCellEditHandler([this](int column, int row, std::string bytes) {
        if (StringGrid1->isEditorOpen()) {
            session_.typeIntoCell({column, row}, std::move(bytes));
        } else {
            session_.setCellText({column, row}, std::move(bytes));
            showUndoState();
        }
    });
    for (const auto& [box, field] : boxes) {
        connect(box, &ByteLineEdit::bytesChanged, this, [this, box = box, field = field] {
            session_.setSongField(field, box->bytes());
            showUndoState();
        });
    }
}

void TForm1::setDocumentEncoding(core::TextEncoding encoding) {
    session_.setEncoding(encoding);
    showSongInfo();
}

core::GridCell TForm1::currentCell() const {
    return {StringGrid1->currentColumn(), StringGrid1->currentRow()};
}

void TForm1::moveCurrentCell(std::optional<core::GridCell> cell) {
    if (cell) StringGrid1->setCurrentCell(cell->column, cell->row);
}

void TForm1::showUndoState() {
    undoAction_->setEnabled(session_.canUndo());
    redoAction_->setEnabled(session_.canRedo());
    setWindowModified(session_.isModified());
    // After a save or an undo back to the saved lyrics no recovery file is left.
    recovery_->settle();
}

// A hidden label on the status bar keeps no text: the bar measures every label it holds, shown
// or not, whenever it lays itself out, and at start-up that cost glyphs no one sees.
void TForm1::showSpeed() {
    const double speed = session_.state().speed;
    const bool shown = speed != core::kNormalSpeed;
    for (QAction* action : speedGroup_->actions()) {
        const bool current = action->data().toDouble() == speed;
        action->setChecked(current);
        if (current) speedLabel_->setText(shown ? action->text() : QString());
    }
    speedLabel_->setVisible(shown);
}

void TForm1::showWordMode() {
    const bool on = session_.wordMode();
    wordModeAction_->setChecked(on);
    wordModeLabel_->setText(on ? tr("逐字计时") : QString());
    wordModeLabel_->setVisible(on);
}
