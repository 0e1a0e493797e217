#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/lyrics/document_history.h"
#include "core/lyrics/lyrics_document.h"
#include "core/lyrics/lyrics_format.h"
#include "core/session/cell_choice.h"
#include "core/session/recovery_record.h"
#include "core/session/song_list.h"
#include "core/session/timer_switch.h"
#include "core/timing/follow_along.h"
#include "core/timing/preview_state.h"
#include "core/timing/time_text.h"
#include "core/timing/word_plan.h"
#include "core/waveform/strip_markers.h"

namespace core {

class AudioPlayer;
class FileAccess;
class NoticeBoard;
class SongTags;

// A cell of the lyrics grid in its numbering: row 0 is the header, lyric line n is row n.
struct GridCell {
    int column = 0;
    int row = 0;
    bool operator==(const GridCell&) const = default;
};

// The position slider: milliseconds from 0 to maxValue; a user's step moves by the increment.
struct SliderState {
    int32_t maxValue = 100;
    int32_t value = 0;
    int32_t increment = 10000;
    bool enabled = false;
    // The user holds the handle: the clock leaves the value alone until the drag ends.
    bool held = false;
};

// What playing shows and keeps between commands.
struct PlaybackState {
    bool isPlaying = false;
    int32_t lastPosition = 0;  // the clock's last position, to tell a jump from its own steps
    std::string songFolder;    // the folder of the songs opened last, where Save starts
    std::string playedSong;    // the song the player loaded last
    std::string clockText;     // the current time as the clock shows it
    std::string lengthText;
    SliderState slider;
    TimerSwitch clock;        // 50 ms: position, slider and current time; the end of the song
    TimerSwitch startWatch;   // 300 ms: waits for the player to play, then starts the clock
    TimerSwitch previewTick;  // 100 ms: the lyric banner
    double speed = 1.0;       // of playback; slower keeps the pitch, times stay the song's
    bool bannerVisible = false;
    std::string bannerText;  // bytes in bannerEncoding, the encoding of the file they came from
    TextEncoding bannerEncoding = TextEncoding::Utf8;
    PreviewState preview;
    TextEncoding previewEncoding = TextEncoding::Utf8;  // of the file the preview was loaded from
    // The lyric row (grid numbering) whose time has come last while the song plays; the grid
    // highlights it. Set by the clock, cleared when playing stops or another play begins.
    std::optional<int> followRow;
    // The timed word of that row being sung (an index into its word times), or none.
    std::optional<std::size_t> followWord;
    // Where a running audition pauses, and how often one was started, so the window restarts
    // its wait for a new one.
    std::optional<int32_t> auditionEndMs;
    uint32_t auditionStarts = 0;
};

// How long an audition plays, before or after the tag.
inline constexpr int32_t kAuditionMs = 500;

// The application's state and the commands the window's controls run. Each keeps the order of
// steps of the control it serves; errors propagate to the caller, which shows the error box.
class Session {
public:
    Session(AudioPlayer& player, FileAccess& files, NoticeBoard& notices, TextConverter& converter);

    SongList& songs() { return songs_; }
    LyricsDocument& document() { return document_; }
    PlaybackState& state() { return state_; }
    const SongList& songs() const { return songs_; }
    const LyricsDocument& document() const { return document_; }
    const PlaybackState& state() const { return state_; }

    // Songs
    void openSongs(std::vector<std::string> paths);
    void chooseSong();
    void play();
    void stop();
    void pauseToggle();
    void previousSong();
    void nextSong();
    void jumpBack();
    void jumpForward();
    // One of kPlaybackSpeeds; faster and slower step through them.
    void setSpeed(double speed);
    void faster();
    void slower();

    // The timers and the position slider
    void startWatchTick();
    void clockTick();
    // Every real change by the user; `held` while the user drags the handle, when the seek
    // waits for the release.
    void sliderMoved(int32_t value, bool held = false);
    // The user let go of the slider: a drag seeks once, to where it ended.
    void sliderClicked();

    // Lyrics: the returned cell is where the current cell goes, if it moves.
    std::optional<GridCell> openLyrics(const std::string& path, LyricsFormat chosenInDialog,
                                       GridCell current);
    std::string proposedLyricsName() const;
    // The chosen song's folder; the folder of the songs opened last when the song names none.
    std::string proposedLyricsFolder() const;
    void save(const std::string& path);
    // The lyrics file the document was last opened from or saved to; empty for a new one.
    const std::string& lyricsPath() const { return lyricsPath_; }
    GridCell insertLineAfter(GridCell current);
    std::optional<GridCell> deleteLine(GridCell current);

    // The current song's own tags. Until a reader is given, songs have no tags and cannot be
    // written to.
    void useSongTags(SongTags& tags) { songTags_ = &tags; }
    // Title, artist and album from the song's tags into the boxes, over what they hold; a
    // value the song lacks leaves its box. One undo step.
    void fillSongInfoFromTags();
    // The lyrics stored in the song, into the grid as Open lyrics puts a file there.
    std::optional<GridCell> openLyricsFromSong(GridCell current);
    // The document into the song's tags (LRC text, plain text and synchronised entries).
    void saveLyricsToSong();

    // Timing
    // How late the user presses after hearing a line begin: taken off every stamp, never below
    // 0. Kept clamped to what appliedReactionTime allows; 0 stamps the position itself.
    void setReactionTime(int32_t ms);
    int32_t reactionTime() const { return reactionTimeMs_; }
    // How stamps, even distribution and tags that need a finer form are written.
    void setTagPrecision(TagPrecision precision) { tagPrecision_ = precision; }
    TagPrecision tagPrecision() const { return tagPrecision_; }
    // Writes the time heard now, less the reaction time, into the chosen tag cell while a song
    // has been started: on a click also while paused (the paused time), on a step key only while
    // the song moves, on a jump key never.
    void stamp(GridCell chosen, CellChoice how = CellChoice::Click);
    void distributeEvenly();
    void loadPreview();
    void previewTick();

    // Timing from the keyboard and corrections by ear. The tag column is the current cell's,
    // or the first when the text column is current.
    // While a song plays: stamps the current row and tells the cell one row down.
    std::optional<GridCell> stampAndAdvance(GridCell current);
    void nudge(GridCell current, int32_t deltaMs);
    // Word mode: Space stamps the current row's words one by one, then its end, and the nudges
    // move the current word's time. Kept for the session only.
    void setWordMode(bool on);
    bool wordMode() const { return wordMode_; }
    // The current word (the next to stamp) moves by `step` words within the current row.
    void moveCurrentWord(GridCell current, int step);
    // The current word and the next become one word; and back into its split words.
    void mergeCurrentWord(GridCell current);
    void splitCurrentWord(GridCell current);
    // A row's words as they are being timed, and the index of the current word while word mode
    // is on and the row is the one being timed (the words' count when its end is next).
    WordPlan wordPlanOf(int row) const;
    std::optional<std::size_t> currentWordOf(int row) const;
    // Plays from a lead before the row's first tag (or the nearest tagged row's above it),
    // starting the current song when none plays.
    void playFromRow(GridCell current);
    // The waveform strip: a tag dragged to `ms` moves as a nudge moves it (its form kept), as
    // one undo step; a click plays from there, starting the current song when none plays.
    void retimeTag(const TagRef& tag, int32_t ms);
    void seekFromStrip(int32_t ms);
    // Plays the kAuditionMs before the current tag up to it, or the kAuditionMs after it, and
    // pauses there. The tag is the one a nudge would move, else the row's first.
    void auditionBefore(GridCell current);
    void auditionAfter(GridCell current);
    // The wall-clock time until the audition's end at the current speed; nothing when none runs.
    std::optional<int32_t> auditionWaitMs();
    // The audition's wait ended: pauses once the end is heard.
    void auditionTick();
    // Every time tag of the document, the word times of the lyric texts and of the background
    // lines with them; a tag that would go below zero becomes zero.
    void shiftAllTags(int32_t deltaMs);
    // Moves every time tag (word times too) by the offset box's value and sets the offset to 0,
    // as one step: the lyrics then show at the same moments in players that ignore the offset
    // header.
    void bakeOffset();

    // Edits the user makes in the window, each recorded for undo.
    // Text put into a cell from outside an open cell editor (a screen reader, a drop): a step.
    void setCellText(GridCell cell, std::string bytes);
    // Typing in an open cell editor: the whole edit is one step when the editor closes. The
    // text column takes a word-timed row's words as it shows them, without their tags.
    void typeIntoCell(GridCell cell, std::string bytes);
    void cellEditEnded();
    void setSongField(SongField field, std::string bytes);
    void setEncoding(TextEncoding encoding);

    // Undo and redo of the document's changes; the cell tells where the change was.
    std::optional<GridCell> undo(GridCell current);
    std::optional<GridCell> redo(GridCell current);
    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    // Changed since it was opened or saved.
    bool isModified() const { return !history_.isClean(); }
    // Changed, counting changes not yet recorded as a step (typing in an open cell editor).
    bool hasUnsavedChanges() const {
        return isModified() || history_.hasUnrecordedChanges(document_);
    }

    // The unsaved document as a recovery file keeps it, and back: a restored document is
    // opened as unsaved changes (an undo step away from an empty document).
    RecoveryRecord recoveryRecord(int64_t lastChangeMs) const;
    void restore(const RecoveryRecord& record);

private:
    // The row being timed word by word and its next word to stamp.
    struct WordCursor {
        int row = 0;
        std::size_t next = 0;
        WordPlan plan;
    };
    // The time a stamp writes now: heard, less the reaction time; nothing when it cannot stamp.
    std::optional<int64_t> stampTime(CellChoice how);
    std::optional<GridCell> stampWord(GridCell current);
    void nudgeWord(GridCell current, int32_t deltaMs);
    // The cursor on `row`: kept while the row's text is what it planned, planned afresh else.
    WordCursor& wordCursorOn(int row);
    // The row's text written from the cursor's plan, as one undo step that gives back the
    // cursor `before` it too.
    void recordWordChange(const std::optional<WordCursor>& before);
    void restoreWordCursor();
    // `current` moved onto a lyric line, or none when there is no line.
    std::optional<GridCell> cellWithinLines(GridCell current) const;
    // The slider's value set by a command; it never seeks.
    void setSliderValue(int32_t value);
    void setSliderMax(int32_t value);
    void showLengthOnceKnown();
    std::optional<int32_t> auditionTagMs(GridCell current) const;
    void audition(int32_t fromMs, int32_t toMs);
    template <typename Query>
    auto playerQuery(Query&& query);
    // A seek the user asked for: the player goes there once, and the slider and the banner
    // show the new position at once.
    void seekTo(int32_t ms);
    // Play, starting at `startMs` when given, so that nothing before it is heard.
    void playFrom(std::optional<int32_t> startMs);
    // The banner shows the line due at `ms`, or nothing, when the preview runs.
    void showBannerAt(int32_t ms);
    void changeSong(int index);
    // A song was chosen: its tags fill the boxes that are empty, as one undo step. A song
    // whose tags cannot be read fills nothing.
    void fillEmptySongInfoFromTags();
    // The current song's stored lyrics as LRC text, for the preview; nothing on any failure.
    std::optional<std::string> storedLyricsOfSong();
    // Whether the current song can be read: tells the user when not.
    bool currentSongAvailable();

    AudioPlayer& player_;
    FileAccess& files_;
    NoticeBoard& notices_;
    TextConverter& converter_;
    SongTags* songTags_;
    SongList songs_;
    LyricsDocument document_;
    DocumentHistory history_;
    FollowAlongIndex followAlong_;
    std::optional<uint64_t> followAlongRevision_;  // the document's lines the index was built of
    PlaybackState state_;
    bool lengthPending_ = false;  // playing, and the player does not know the length yet
    int32_t reactionTimeMs_ = 0;
    TagPrecision tagPrecision_ = TagPrecision::Hundredths;
    std::string lyricsPath_;
    // The row whose text the open cell editor changes, and that text as the edit found it.
    std::optional<std::pair<int, std::string>> editedText_;
    bool wordMode_ = false;
    std::optional<WordCursor> wordCursor_;
    std::map<uint64_t, std::optional<WordCursor>> wordCursorAtStep_;
};

}  // namespace core
