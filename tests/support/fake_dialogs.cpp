/*
 * Answers the window's dialogs from queues that a test fills beforehand. A question takes the
 * front answer of its own queue; an empty queue gives a fixed default: no value for the file and
 * tag shift questions, Discard for unsaved changes, yes for a recovery. File and restore questions
 * are recorded before the answer is looked up.
 */
#include "support/fake_dialogs.h"

std::optional<OpenChoice> FakeDialogs::openFiles(const QString& filter) {
    openCalls.push_back({filter, lastFilterIndex_});
    if (openAnswers.empty()) return std::nullopt;
    std::optional<OpenChoice> answer = openAnswers.front();
    openAnswers.pop_front();
    // An empty answer leaves the index alone: after an answer with filterIndex 2 and then a
    // cancelled dialog, the next call still records 2.
    if (answer) lastFilterIndex_ = answer->filterIndex;
    return answer;
}

std::optional<QString> FakeDialogs::saveFile(const QString& folder, const QString& fileName) {
    saveCalls.push_back({folder, fileName});
    if (saveAnswers.empty()) return std::nullopt;
    std::optional<QString> answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

std::optional<int> FakeDialogs::askTagShift() {
    if (tagShiftAnswers.empty()) return std::nullopt;
    std::optional<int> answer = tagShiftAnswers.front();
    tagShiftAnswers.pop_front();
    return answer;
}

UnsavedChoice FakeDialogs::askSaveChanges() {
    ++saveChangesQuestions;
    if (saveChangesAnswers.empty()) return UnsavedChoice::Discard;
    const UnsavedChoice answer = saveChangesAnswers.front();
    saveChangesAnswers.pop_front();
    return answer;
}

bool FakeDialogs::askRestoreRecovery(const QString& lyricsFile, const QDateTime& lastChange) {
    restoreCalls.push_back({lyricsFile, lastChange});
    if (restoreAnswers.empty()) return true;
    const bool answer = restoreAnswers.front();
    restoreAnswers.pop_front();
    return answer;
}
