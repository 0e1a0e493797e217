#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/lyrics/lyrics_document.h"

namespace core {

// The user's changes of a document as steps that can be undone and redone. A step is what
// changed between two records: only the lines that differ are kept, with the song information
// and the encoding, so undo gives back the exact bytes. The header row (the captions) is not
// the user's and is never recorded.
class DocumentHistory {
public:
    // Takes the document as it is now as the start: nothing to undo or redo, and clean.
    void reset(const LyricsDocument& document);

    // Records what changed since the last record as one step; nothing when nothing changed.
    // Changes of the song information under the same non-empty key that follow each other
    // become one step, so typing into a box is undone at once.
    void record(const LyricsDocument& document, std::string_view mergeKey = {});

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // Names the document as the records, undos and redos left it: each recorded step gets a
    // name of its own, so state kept beside the history can follow undo and redo.
    uint64_t currentStep() const { return currentState(); }
    // Puts the document back as it was before the last step (or after the last undone one);
    // tells the first row that changed, if a line did.
    std::optional<int> undo(LyricsDocument& document);
    std::optional<int> redo(LyricsDocument& document);

    // The document as it is now is what was saved.
    void markClean() {
        cleanState_ = currentState();
        mergeable_ = false;
    }
    bool isClean() const { return cleanState_ == currentState(); }
    // The document has changes that no record has taken yet, such as typing in an open cell.
    bool hasUnrecordedChanges(const LyricsDocument& document) const {
        return document.revision() != recordedRevision_;
    }

private:
    struct Content {
        std::vector<LyricRow> lines;
        LrcHeader songInfo;
        TextEncoding encoding = TextEncoding::Utf8;
        FileLayout layout;
    };
    struct Side {
        std::vector<LyricRow> lines;  // the changed lines, from the step's first line on
        LrcHeader songInfo;
        TextEncoding encoding = TextEncoding::Utf8;
        FileLayout layout;
    };
    struct Step {
        std::size_t firstLine = 0;  // index into the lines, 0 = grid row 1
        Side before;
        Side after;
        std::string mergeKey;
        uint64_t state = 0;  // names the document as this step leaves it
    };

    static Content contentOf(const LyricsDocument& document);
    // Turns the lines of `from` at the step's place into those of `to` in the document.
    std::optional<int> apply(LyricsDocument& document, const Step& step, const Side& from,
                             const Side& to);
    // Keeps the baseline equal to the document: its lines from `first` on, `removed` of them,
    // become `inserted`.
    void spliceBaseline(std::size_t first, std::size_t removed, std::span<const LyricRow> inserted);
    bool mergesInto(const Step& step, std::string_view mergeKey) const;
    uint64_t currentState() const { return undo_.empty() ? 0 : undo_.back().state; }

    Content baseline_;  // the document as the last record, undo or redo left it
    std::vector<Step> undo_;
    std::vector<Step> redo_;
    uint64_t nextState_ = 1;
    uint64_t cleanState_ = 0;
    bool mergeable_ = false;         // the last step was recorded, not undone, redone or saved
    uint64_t recordedRevision_ = 0;  // the document's revision at the last record
};

}  // namespace core
