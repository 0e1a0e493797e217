/*
 * Picks the format from the end of the path, falling back to the dialog's choice.
 */
#include "core/lyrics/lyrics_format.h"

namespace core {

namespace {

// `lowerSuffix` must be in lower case, as only the text's letters are folded. Folding covers A to
// Z alone; other bytes must match exactly.
bool endsWithIgnoringCase(std::string_view text, std::string_view lowerSuffix) {
    if (text.size() < lowerSuffix.size()) return false;
    const std::string_view end = text.substr(text.size() - lowerSuffix.size());
    for (std::size_t i = 0; i < end.size(); ++i) {
        char c = end[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerSuffix[i]) return false;
    }
    return true;
}

}  // namespace

LyricsFormat lyricsFormatFor(std::string_view path, LyricsFormat chosenInDialog) {
    if (endsWithIgnoringCase(path, ".lrc")) return LyricsFormat::Lrc;
    if (endsWithIgnoringCase(path, ".txt")) return LyricsFormat::Text;
    return chosenInDialog;
}

}  // namespace core
