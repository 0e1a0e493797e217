#pragma once

#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/document_encoding.h"
#include "app/main_window/window_notices.h"
#include "app/widgets/lyric_banner.h"
#include "core/session/file_access.h"
#include "core/session/session.h"
#include "core/songs/deferred_song_tags.h"
#include "core/timing/follow_hold.h"
#include "core/waveform/peak_reader.h"

class AppDialogs;
class BannerWipe;
namespace core {
class AudioPlayer;
}
class ByteLineEdit;
class GlyphButton;
class Label3D;
class LyricsGrid;
class PositionSlider;
class SongListBox;
class QLabel;
class QAction;
class QActionGroup;
class QMenu;
class QSettings;
class QSplitter;
class QStatusBar;
class QTimer;
class QToolBar;
class RecoveryKeeper;
class QToolButton;
class TForm2;
class StripFrames;
class WaveformStrip;

// The main window. Its controls, fields and event handlers keep the names the rest of the
// system uses; each handler runs one command of the core session and shows the result.
class TForm1 : public QMainWindow {
    Q_OBJECT
    // First, so that the fields below can name the session's state.
    core::DiskFileAccess files_;
    QtTextConverter converter_;
    WindowNotices notices_;
    core::DeferredSongTags songTags_;
    core::Session session_;

public:
    TForm1(core::AudioPlayer& player, AppDialogs& dialogs, QWidget* parent = nullptr);
    ~TForm1() override;

    void setHelpWindow(TForm2* form) { Form2 = form; }

    // ToolBar1: the song bar
    QToolBar* ToolBar1;
    Label3D* epLabel1;
    SongListBox* ComboBox1;
    GlyphButton* epEfTrBtn1;
    QToolButton* SpeedButton1;
    GlyphButton* epEfTrBtn2;
    GlyphButton* epEfTrBtn3;
    GlyphButton* epEfTrBtn4;
    GlyphButton* epEfTrBtn6;
    GlyphButton* epEfTrBtn5;
    GlyphButton* epEfTrBtn7;
    GlyphButton* epEfTrBtn8;
    QToolButton* SpeedButton2;
    PositionSlider* epBMPSlider1;
    Label3D* epLabel3;

    // ToolBar4: the lyric banner
    QToolBar* ToolBar4;
    LyricBanner* Label1;

    // ToolBar2: the lyrics bar
    QToolBar* ToolBar2;
    Label3D* epLabel2;
    QLabel* epShadowLabel1;
    ByteLineEdit* Edit1;
    QToolButton* SpeedButton3;
    GlyphButton* epEfTrBtn9;
    GlyphButton* epEfTrBtn10;
    GlyphButton* epEfTrBtn11;
    GlyphButton* epEfTrBtn12;
    QToolButton* SpeedButton4;
    GlyphButton* epEfTrBtn13;
    GlyphButton* epEfTrBtn14;

    // ToolBar3: the song information bar
    QToolBar* ToolBar3;
    QLabel* epShadowLabel2;
    ByteLineEdit* Edit2;
    QLabel* epShadowLabel3;
    ByteLineEdit* Edit3;
    QLabel* epShadowLabel4;
    ByteLineEdit* Edit4;
    QLabel* epShadowLabel5;
    ByteLineEdit* Edit5;
    QLabel* epShadowLabel6;
    GlyphButton* epEfTrBtn15;

    LyricsGrid* StringGrid1;
    // Above the grid, its height adjustable: the song's waveform, its tags and the play cursor.
    QSplitter* stripSplitter;
    WaveformStrip* waveformStrip;
    QStatusBar* StatusBar1;

    QTimer* Timer1;  // playback clock, 50 ms
    QTimer* Timer2;  // preview tick, 100 ms
    QTimer* Timer4;  // start watch, 300 ms
    // Colours the banner's sung words on every frame while a word-timed line plays.
    BannerWipe* bannerWipe() const { return bannerWipe_; }

    // Fields: the session's state under the names the window has always used.
    int32_t& LastPosition = session_.state().lastPosition;
    core::PreviewState& Preview = session_.state().preview;
    int32_t& PreviewCount = Preview.count;
    int32_t& PreviewOffset = Preview.offset;
    core::PreviewTable& PreviewLines = Preview.lines;
    std::string& SongFolder = session_.state().songFolder;
    bool& IsPlaying = session_.state().isPlaying;

    // Events
    void FormShow();
    void ComboBox1Change();
    void epEfTrBtn1Click();  // Open songs
    void epEfTrBtn2Click();  // Play
    void epEfTrBtn3Click();  // Stop
    void epEfTrBtn4Click();  // Pause
    void epEfTrBtn5Click();  // Back 5 seconds
    void epEfTrBtn6Click();  // Previous song
    void epEfTrBtn7Click();  // Forward 5 seconds
    void epEfTrBtn8Click();  // Next song
    void epBMPSlider1Change();
    void epBMPSlider1Click();
    void epEfTrBtn9Click();   // Open lyrics
    void epEfTrBtn10Click();  // Save
    void epEfTrBtn11Click();  // Insert a line after the current line
    void epEfTrBtn12Click();  // Delete the current line
    void epEfTrBtn13Click();  // Help
    void epEfTrBtn14Click();  // Exit
    void epEfTrBtn15Click();  // Even time distribution
    void StringGrid1Click(core::CellChoice how = core::CellChoice::Click);  // Time stamping
    void Timer1Timer();
    void Timer2Timer();
    void Timer4Timer();
    void LoadPreview();
    // Measures how late the user presses after a beat and, if kept, takes it off every stamp.
    void calibrateReactionTime();

    // The grid's keys and context menu: timing, corrections by ear and undo.
    void stampAndMoveDown();
    void cellEditEnded();
    void nudgeCurrentTag(int32_t deltaMs);
    void playFromCurrentRow();
    void shiftAllTags();
    void bakeOffset();
    void undoChange();
    void redoChange();
    // The song's own tags: its information into the boxes, its lyrics into the grid and back.
    void fillSongInfoFromTags();
    void openLyricsFromSong();
    void saveLyricsToSong();
    void choosePlaybackSpeed(double speed);
    void playFaster();
    void playSlower();
    QMenu* gridMenu() const { return gridMenu_; }
    // The waveform strip: shown or hidden from the grid's menu and its key, and kept so.
    void toggleWaveformStrip();
    void auditionBeforeTag();
    void auditionAfterTag();
    // The strip as the settings keep it: shown or not, and its height.
    void showStripAsKept(const QSettings& settings);
    int stripHeight() const { return stripHeight_; }
    // What reads a song's peaks: the installed engine's reader unless a test says otherwise.
    void setPeakReaderFactory(std::function<std::unique_ptr<core::PeakReader>()> make) {
        makePeakReader_ = std::move(make);
    }

    // Files from the command line or dropped on the window: the songs fill the song list, the
    // lyrics file is opened, and each other file is reported.
    // The names are the system's bytes, which need not be UTF-8.
    void openGivenFiles(const std::vector<std::string>& paths);

    // The encoding in which the grid and the boxes decode their bytes and encode typed text.
    core::TextEncoding documentEncoding() const { return session_.document().encoding(); }
    void setDocumentEncoding(core::TextEncoding encoding);

    core::Session& session() { return session_; }
    // Shows what the session holds: boxes, slider, labels, banner, song list and timers.
    void showSession();

    // Where the settings are kept (empty: the desktop's usual place), for what a handler keeps.
    void setSettingsFile(const QString& file) { settingsFile_ = file; }
    // What plays the calibration's click track: the installed engine unless a test says otherwise.
    void setCalibrationPlayerFactory(std::function<std::unique_ptr<core::AudioPlayer>()> make) {
        makeCalibrationPlayer_ = std::move(make);
    }

    core::AudioPlayer& player() { return player_; }
    AppDialogs& dialogs() { return dialogs_; }
    // The monotonic clock (milliseconds) that tells how long ago the user last moved in the
    // lyrics; tests drive their own.
    void setMonotonicClock(std::function<int64_t()> nowMs) { nowMs_ = std::move(nowMs); }

    // Unsaved lyrics are never dropped without a word: before the window closes (the title
    // bar, Exit, Ctrl+Q) or another file replaces them, "歌词已修改，是否保存？" is asked.
    // True when they may go: nothing unsaved, saved, or the user discarded them.
    bool settleUnsavedChanges();
    // The desktop's session is ending: asks when it may (false cancels the log-out); when it
    // may not, the lyrics are kept in the recovery file at once.
    bool prepareForSessionEnd(bool mayAsk);
    // At start: offers the unsaved lyrics a crashed run left.
    void offerRecovery();
    RecoveryKeeper* recoveryKeeper() const { return recovery_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createSongBar();
    void createBannerBar();
    void createLyricsBar();
    void createInfoBar();
    void createTimers();
    void connectEvents();
    // The steps of Open lyrics after its dialog, shared with given files.
    void openLyricsFile(const std::string& path, int filterIndex);
    // The save dialog and Save; false when the dialog was cancelled.
    bool saveWithDialog();
    core::GridCell currentCell() const;
    void moveCurrentCell(std::optional<core::GridCell> cell);
    void connectInputs();
    void createGridCommands();
    void createWindowKeys();
    // Follow-along: the highlighted row, kept in view unless the user moved lately.
    void connectFollowAlong();
    void showFollowRow();
    // Undo and redo offered as they can be, and the title marking unsaved changes.
    void showUndoState();
    void createSpeedCommands();
    void createSongTagCommands();
    void showSpeed();
    void rememberSpeed();
    void createTagPrecisionCommands();
    void chooseTagPrecision(core::TagPrecision precision);
    void showTagPrecision();
    void showSongList();
    void showSongInfo();
    // The waveform strip: its song's peaks, its markers, the current row and the cursor.
    void createWaveformStrip();
    void showWaveformStrip();
    void showStripSong();
    void showStripMarkers();
    void showAudition();
    std::shared_ptr<const core::SongPeaks> readPeaks(const std::string& path);
    void seekFromStrip(int32_t ms);
    void retimeFromStrip(const core::TagRef& tag, int32_t ms);
    void chooseRowFromStrip(int row);
    void auditionTimerTimer();
    // Word mode: its menu entry and status-bar label, and the commands on the current word.
    void createWordModeLabel();
    void showWordMode();
    void toggleWordMode();
    void mergeCurrentWord();
    void splitCurrentWord();
    void moveCurrentWord(int step);
    // Shows the session when a handler ends, also when its command failed part-way.
    struct ShowAfter {
        TForm1& form;
        ~ShowAfter() { form.showSession(); }
    };
    // Runs an event handler under the application's error box.
    std::function<void()> guarded(void (TForm1::*handler)());
    std::function<void()> guarded(std::function<void()> command);

    core::AudioPlayer& player_;
    AppDialogs& dialogs_;
    TForm2* Form2 = nullptr;
    QMenu* gridMenu_ = nullptr;
    RecoveryKeeper* recovery_ = nullptr;
    BannerWipe* bannerWipe_ = nullptr;
    // The document's revision the user chose to discard, so a close right after asks no more.
    std::optional<uint64_t> discardedRevision_;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    QActionGroup* speedGroup_ = nullptr;
    QLabel* speedLabel_ = nullptr;
    QActionGroup* precisionGroup_ = nullptr;
    QAction* wordModeAction_ = nullptr;
    QLabel* wordModeLabel_ = nullptr;
    QString settingsFile_;
    QAction* stripAction_ = nullptr;
    StripFrames* stripFrames_ = nullptr;
    QTimer* auditionTimer_ = nullptr;
    uint32_t auditionStarts_ = 0;
    int stripHeight_;
    std::function<std::unique_ptr<core::PeakReader>()> makePeakReader_;
    std::unique_ptr<core::PeakReader> peakReader_;
    bool peakReaderTried_ = false;
    std::string peaksSong_;                                  // the song whose peaks the strip shows
    std::optional<std::pair<uint64_t, bool>> markersShown_;  // of (revision, word mode)
    core::FollowHold followHold_;
    std::function<int64_t()> nowMs_;
    std::function<std::unique_ptr<core::AudioPlayer>()> makeCalibrationPlayer_;
    // The starts of each timer that the running QTimer stands for.
    uint32_t clockStarts_ = 0;
    uint32_t previewStarts_ = 0;
    uint32_t startWatchStarts_ = 0;
    bool shown_ = false;
};
