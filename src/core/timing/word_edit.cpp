#include "core/timing/word_edit.h"

#include <optional>
#include <vector>

#include "core/timing/word_split.h"
#include "core/timing/word_times.h"

namespace core {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
    return text;
}

struct OldWord {
    std::string word;  // trimmed
    std::optional<WordTag> tag;
};

// The split words of a parsed text; the first of each timed word carries its tag.
std::vector<OldWord> oldWordsOf(const WordTimedText& parsed, TextEncoding encoding) {
    std::vector<OldWord> words;
    for (std::string& word : splitIntoWords(parsed.lead, encoding).words)
        words.push_back({std::string(trimmed(word)), std::nullopt});
    for (const TimedWord& timed : parsed.words) {
        SplitWords split = splitIntoWords(timed.text, encoding);
        for (std::size_t i = 0; i < split.words.size(); ++i) {
            words.push_back({std::string(trimmed(split.words[i])),
                             i == 0 ? std::optional<WordTag>(timed.start) : std::nullopt});
        }
    }
    return words;
}

// For each new word, the old word it stays as: a longest common subsequence of the words.
std::vector<std::optional<std::size_t>> matchWords(const std::vector<OldWord>& old,
                                                   const std::vector<std::string>& typed) {
    const std::size_t n = old.size(), m = typed.size();
    std::vector<std::vector<uint32_t>> longest(n + 1, std::vector<uint32_t>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            longest[i][j] = old[i].word == trimmed(typed[j])
                                ? longest[i + 1][j + 1] + 1
                                : std::max(longest[i + 1][j], longest[i][j + 1]);
        }
    }
    std::vector<std::optional<std::size_t>> match(m);
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
        if (old[i].word == trimmed(typed[j])) {
            match[j++] = i++;
        } else if (longest[i + 1][j] >= longest[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    return match;
}

}  // namespace

std::string textKeepingWordTimes(std::string_view before, std::string_view typed,
                                 TextEncoding encoding) {
    const WordTimedText parsed = parseWordTimes(before);
    if (!parsed.hasWordTimes() || parseWordTimes(typed).hasWordTimes()) return std::string(typed);
    if (typed == plainLyricText(parsed)) return std::string(before);
    const std::vector<OldWord> old = oldWordsOf(parsed, encoding);
    const SplitWords split = splitIntoWords(typed, encoding);
    const std::vector<std::optional<std::size_t>> match = matchWords(old, split.words);

    // Blanks between the voice and the first tag stay; words there are among the old words.
    const bool blankLead = trimmed(parsed.lead).empty();
    std::string text =
        parsed.voice + (blankLead ? parsed.lead : std::string()) + split.leadingBlanks;
    bool timed = false;
    for (std::size_t j = 0; j < split.words.size(); ++j) {
        if (match[j] && old[*match[j]].tag) {
            text += old[*match[j]].tag->written;
            timed = true;
        }
        text += split.words[j];
    }
    // Every word changed: nothing of the old timing fits the line any more.
    if (!timed) return parsed.voice + std::string(typed);
    if (parsed.end) text += parsed.end->written + parsed.trail;
    return text;
}

}  // namespace core
