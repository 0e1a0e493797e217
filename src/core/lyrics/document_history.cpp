/*
 * Undo and redo work from a baseline, a full copy of the document as the history last left it.
 * Recording compares the document with that copy, stores the differing rows of both sides as a
 * step and updates the copy. Undo and redo write one side of a step into document and copy, then
 * move the step to the other stack. A step's row positions fit only the document it was recorded
 * against, so steps must be applied in stack order.
 */
#include "core/lyrics/document_history.h"

#include <algorithm>
#include <iterator>

namespace core {

DocumentHistory::Content DocumentHistory::contentOf(const LyricsDocument& document) {
    return {document.lines(), document.songInfo(), document.encoding(), document.layout()};
}

void DocumentHistory::reset(const LyricsDocument& document) {
    baseline_ = contentOf(document);
    undo_.clear();
    redo_.clear();
    mergeable_ = false;
    // Read after undo_ is emptied, so it is 0. nextState_ keeps counting, so earlier names are not
    // given out again.
    cleanState_ = currentState();
    recordedRevision_ = document.revision();
}

// Asked of both the last step and the new one: each must leave lines, encoding and layout alone.
bool DocumentHistory::mergesInto(const Step& step, std::string_view mergeKey) const {
    return !mergeKey.empty() && step.mergeKey == mergeKey && step.before.lines.empty() &&
           step.after.lines.empty() && step.before.encoding == step.after.encoding &&
           step.before.layout == step.after.layout;
}

void DocumentHistory::record(const LyricsDocument& document, std::string_view mergeKey) {
    // Set before the early return, so edits that cancel out no longer count as unrecorded.
    recordedRevision_ = document.revision();
    const std::vector<LyricRow>& was = baseline_.lines;
    const std::vector<LyricRow>& now = document.lines();
    const bool sameInfo = baseline_.songInfo == document.songInfo();
    const bool sameEncoding = baseline_.encoding == document.encoding();
    const bool sameLayout = baseline_.layout == document.layout();
    if (sameInfo && sameEncoding && sameLayout && was == now) return;

    // Only the lines between the equal beginning and the equal end are kept.
    const auto common = std::mismatch(was.begin(), was.end(), now.begin(), now.end());
    // With A B C turned into A X Y C, first is 1 and tail becomes 1: the step keeps B before and X
    // Y after.
    const auto first = static_cast<std::size_t>(std::distance(was.begin(), common.first));
    std::size_t tail = 0;
    // Keeps the tail from overlapping the equal beginning. For A A turned into A A A, first is 2
    // and the limit 0, so one row is inserted at index 2.
    const std::size_t tailLimit = std::min(was.size(), now.size()) - first;
    while (tail < tailLimit && was[was.size() - 1 - tail] == now[now.size() - 1 - tail]) ++tail;

    Step step;
    step.firstLine = first;
    step.before = {std::vector<LyricRow>(was.begin() + static_cast<std::ptrdiff_t>(first),
                                         was.end() - static_cast<std::ptrdiff_t>(tail)),
                   baseline_.songInfo, baseline_.encoding, baseline_.layout};
    step.after = {std::vector<LyricRow>(now.begin() + static_cast<std::ptrdiff_t>(first),
                                        now.end() - static_cast<std::ptrdiff_t>(tail)),
                  document.songInfo(), document.encoding(), document.layout()};
    step.mergeKey = std::string(mergeKey);
    // Never reused: save at state 2, undo to 1, edit again, and the new state is 3, which does not
    // pass as clean.
    step.state = nextState_++;

    redo_.clear();
    if (mergeable_ && !undo_.empty() && mergesInto(undo_.back(), mergeKey) &&
        mergesInto(step, mergeKey)) {
        // The older step keeps its own before side, so one undo goes back past the whole run.
        undo_.back().after = std::move(step.after);
        undo_.back().state = step.state;
    } else {
        undo_.push_back(std::move(step));
    }
    // Either branch has moved from step, so the values are read back from the stack.
    const Step& recorded = undo_.back();
    spliceBaseline(first, was.size() - first - tail,
                   {now.begin() + static_cast<std::ptrdiff_t>(first),
                    now.end() - static_cast<std::ptrdiff_t>(tail)});
    baseline_.songInfo = recorded.after.songInfo;
    baseline_.encoding = recorded.after.encoding;
    baseline_.layout = recorded.after.layout;
    mergeable_ = true;
}

// The inserted rows must not lie in baseline_.lines, which is overwritten and may reallocate here.
void DocumentHistory::spliceBaseline(std::size_t first, std::size_t removed,
                                     std::span<const LyricRow> inserted) {
    std::vector<LyricRow>& lines = baseline_.lines;
    const auto at = lines.begin() + static_cast<std::ptrdiff_t>(first);
    const std::size_t kept = std::min(removed, inserted.size());
    // Overwrite in place what can be, then remove or insert the rest.
    std::copy_n(inserted.begin(), kept, at);
    if (removed > kept) {
        lines.erase(at + static_cast<std::ptrdiff_t>(kept),
                    at + static_cast<std::ptrdiff_t>(removed));
    } else {
        lines.insert(at + static_cast<std::ptrdiff_t>(kept),
                     inserted.begin() + static_cast<std::ptrdiff_t>(kept), inserted.end());
    }
}

// The document must hold the rows of `from` at the step's first line; both callers record pending
// changes first to ensure it.
std::optional<int> DocumentHistory::apply(LyricsDocument& document, const Step& step,
                                          const Side& from, const Side& to) {
    std::optional<int> firstRow;
    if (!from.lines.empty() || !to.lines.empty()) {
        firstRow = static_cast<int>(step.firstLine) + 1;
        if (from.lines.size() == to.lines.size()) {
            // Cell by cell, so the grid keeps its current cell and an open view its place.
            for (std::size_t i = 0; i < to.lines.size(); ++i) {
                const int row = *firstRow + static_cast<int>(i);
                for (int column = 0; column < kGridColumns; ++column) {
                    const std::string& bytes = to.lines[i][static_cast<std::size_t>(column)];
                    if (document.cell(column, row) != bytes) document.setCell(column, row, bytes);
                }
            }
        } else {
            std::vector<LyricRow> lines = document.lines();
            const auto at = lines.begin() + static_cast<std::ptrdiff_t>(step.firstLine);
            lines.erase(at, at + static_cast<std::ptrdiff_t>(from.lines.size()));
            // Taken from begin() again because the erase invalidated `at`.
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(step.firstLine),
                         to.lines.begin(), to.lines.end());
            document.replaceLines(std::move(lines));
        }
    }
    document.setEncoding(to.encoding);
    document.setSongInfo(to.songInfo);
    document.setLayout(to.layout);
    spliceBaseline(step.firstLine, from.lines.size(), to.lines);
    baseline_.songInfo = to.songInfo;
    baseline_.encoding = to.encoding;
    baseline_.layout = to.layout;
    // The next change then starts a step of its own, even under the same key.
    mergeable_ = false;
    recordedRevision_ = document.revision();
    return firstRow;
}

std::optional<int> DocumentHistory::undo(LyricsDocument& document) {
    if (undo_.empty()) return std::nullopt;
    // A change not recorded yet becomes its own step first, so undo never drops it.
    record(document);
    Step step = std::move(undo_.back());
    // The state falls back to the step below, or to 0, so undoing to the saved point is clean
    // again.
    undo_.pop_back();
    const std::optional<int> row = apply(document, step, step.after, step.before);
    redo_.push_back(std::move(step));
    return row;
}

std::optional<int> DocumentHistory::redo(LyricsDocument& document) {
    // A change not recorded yet is a new step, after which there is nothing to redo.
    record(document);
    // Tested only now, since recording a pending change empties redo_.
    if (redo_.empty()) return std::nullopt;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    const std::optional<int> row = apply(document, step, step.before, step.after);
    undo_.push_back(std::move(step));
    return row;
}

}  // namespace core
