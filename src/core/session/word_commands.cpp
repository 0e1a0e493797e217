// Word mode: timing a row word by word, and correcting the words' times.
#include <algorithm>

#include "core/session/session.h"
#include "core/timing/tag_shift.h"

namespace core {

void Session::setWordMode(bool on) {
    wordMode_ = on;
    // Turned on, timing starts at the first word of whichever row is current.
    wordCursor_.reset();
}

// Makes row the cursor's row and returns the live cursor, so changes through the reference change
// wordCursor_ itself. Another row starts at its first word; the same row keeps its place. The row
// isn't checked here, so callers must pass a valid one.
Session::WordCursor& Session::wordCursorOn(int row) {
    const std::string& text = document_.cell(kTextColumn, row);
    if (!wordCursor_ || wordCursor_->row != row) {
        wordCursor_ = WordCursor{row, 0, planWords(text, document_.encoding())};
    } else if (formatPlan(wordCursor_->plan) != text) {
        // Changed elsewhere (an edit, shift all): its words as the text now has them.
        wordCursor_->plan = planWords(text, document_.encoding());
        // next may equal the number of words, which means the line's end tag. A cursor at 5 in a
        // text that now has 3 words lands on 3, the end.
        wordCursor_->next = std::min(wordCursor_->next, wordCursor_->plan.words.size());
    }
    return *wordCursor_;
}

// Writes the changed plan into the row's text and records it. The cursor is kept for the step
// before and the step after, so that restoreWordCursor can set it for either.
void Session::recordWordChange(const std::optional<WordCursor>& before) {
    document_.setCell(kTextColumn, wordCursor_->row, formatPlan(wordCursor_->plan));
    // Read before recording; if the number stays the same, no step was added and there is no
    // cursor to keep.
    const uint64_t stepBefore = history_.currentStep();
    history_.record(document_);
    if (history_.currentStep() == stepBefore) return;
    // Replaces what was kept for that step, since the cursor may have moved without a new step.
    wordCursorAtStep_[stepBefore] = before;
    wordCursorAtStep_[history_.currentStep()] = wordCursor_;
}

// Relies on the history already standing at the wanted step. A step without a kept cursor leaves
// the present one, and wordCursorOn rereads its words if the text differs.
void Session::restoreWordCursor() {
    const auto kept = wordCursorAtStep_.find(history_.currentStep());
    if (kept != wordCursorAtStep_.end()) wordCursor_ = kept->second;
}

// Returns the cell to go to, or nullopt when nothing was timed. In a row of three words, three
// stamps set the starts and stay on the row; the fourth sets the end and goes to the row below, or
// stays if this is the last.
std::optional<GridCell> Session::stampWord(GridCell current) {
    const std::optional<WordCursor> before = wordCursor_;
    WordCursor& cursor = wordCursorOn(current.row);
    const int lastRow = document_.rowCount() - 1;
    const GridCell below{current.column, std::min(current.row + 1, lastRow)};
    if (cursor.plan.words.empty()) {
        // Nothing to time word by word: the line's tag, as outside word mode.
        stamp({0, current.row});
        return below;
    }
    // Passed as a click because stampTime refuses step keys while paused, and jump keys
    // altogether.
    const std::optional<int64_t> heard = stampTime(CellChoice::Click);
    if (!heard) return std::nullopt;
    WordTag tag = stampedWordTag(*heard, tagPrecision_);
    if (cursor.next == cursor.plan.words.size()) {
        cursor.plan.end = std::move(tag);
        recordWordChange(before);
        return below;
    }
    // The first word also times the line, but a tag already there is kept. recordWordChange then
    // records both in one step.
    if (cursor.next == 0 && document_.cell(0, current.row).empty())
        document_.setCell(0, current.row, stampTagText(*heard, tagPrecision_));
    cursor.plan.words[cursor.next].start = std::move(tag);
    ++cursor.next;
    recordWordChange(before);
    return current;
}

void Session::nudgeWord(GridCell current, int32_t deltaMs) {
    const std::optional<WordCursor> before = wordCursor_;
    WordCursor& cursor = wordCursorOn(current.row);
    // A reference into the plan, so the assignment below changes the word's start or the line's
    // end in place.
    std::optional<WordTag>& tag = cursor.next < cursor.plan.words.size()
                                      ? cursor.plan.words[cursor.next].start
                                      : cursor.plan.end;
    if (!tag) return;
    std::optional<std::string> moved = shiftedTimeTag(tag->written, deltaMs, tagPrecision_);
    if (!moved) return;
    tag = WordTag{timeTagMs(*moved), std::move(*moved)};
    recordWordChange(before);
}

// Moves only the cursor and records nothing. Signed arithmetic keeps a step back from 0 from
// wrapping: with three words, -5 ends at 0 and +9 at 3, the end tag.
void Session::moveCurrentWord(GridCell current, int step) {
    if (!wordMode_ || current.row < 1 || current.row >= document_.rowCount()) return;
    WordCursor& cursor = wordCursorOn(current.row);
    const auto last = static_cast<int64_t>(cursor.plan.words.size());
    cursor.next = static_cast<std::size_t>(
        std::clamp<int64_t>(static_cast<int64_t>(cursor.next) + step, 0, last));
}

// Word boundaries live in the cursor's plan; going to another row drops it, and planWords divides
// the text anew on return.
void Session::mergeCurrentWord(GridCell current) {
    if (!wordMode_ || current.row < 1 || current.row >= document_.rowCount()) return;
    const std::optional<WordCursor> before = wordCursor_;
    WordCursor& cursor = wordCursorOn(current.row);
    if (mergeWithNext(cursor.plan, cursor.next)) recordWordChange(before);
}

void Session::splitCurrentWord(GridCell current) {
    if (!wordMode_ || current.row < 1 || current.row >= document_.rowCount()) return;
    const std::optional<WordCursor> before = wordCursor_;
    WordCursor& cursor = wordCursorOn(current.row);
    if (splitAgain(cursor.plan, cursor.next, document_.encoding())) recordWordChange(before);
}

// The read-only counterpart of wordCursorOn. The cursor's own plan is preferred while it still
// matches the text, because it holds the words as merged or split.
WordPlan Session::wordPlanOf(int row) const {
    const std::string& text = document_.cell(kTextColumn, row);
    if (wordCursor_ && wordCursor_->row == row && formatPlan(wordCursor_->plan) == text)
        return wordCursor_->plan;
    return planWords(text, document_.encoding());
}

std::optional<std::size_t> Session::currentWordOf(int row) const {
    if (!wordMode_) return std::nullopt;
    // A row without the cursor reports word 0, where wordCursorOn would start it.
    if (!wordCursor_ || wordCursor_->row != row) return 0;
    // As the next command will find it, when the text changed since.
    return std::min(wordCursor_->next, wordPlanOf(row).words.size());
}

}  // namespace core
