/*
 * Turns a lyric text into a list of words to be stamped, edits that list and joins it into text
 * again. Existing word tags decide the words; without them the text is split. Merging and
 * splitting change the list in place and shift the indexes of later words, so indexes held by a
 * caller must be renewed afterwards.
 */
#include "core/timing/word_plan.h"

#include "core/timing/word_split.h"

namespace core {

WordPlan planWords(std::string_view text, TextEncoding encoding) {
    WordTimedText parsed = parseWordTimes(text);
    WordPlan plan{std::move(parsed.voice), {}, {}, std::move(parsed.end), std::move(parsed.trail)};
    if (parsed.hasWordTimes()) {
        plan.lead = std::move(parsed.lead);
        for (TimedWord& word : parsed.words)
            plan.words.push_back({std::move(word.start), std::move(word.text)});
        return plan;
    }
    // Without tags the parser leaves everything after the voice prefix in the lead, so that is
    // what gets split.
    SplitWords split = splitIntoWords(parsed.lead, encoding);
    plan.lead = std::move(split.leadingBlanks);
    for (std::string& word : split.words) plan.words.push_back({std::nullopt, std::move(word)});
    return plan;
}

std::string formatPlan(const WordPlan& plan) {
    std::string text = plan.voice + plan.lead;
    for (const PlannedWord& word : plan.words) {
        if (word.start) text += word.start->written;
        text += word.text;
    }
    if (plan.end) text += plan.end->written;
    return text + plan.trail;
}

WordTag stampedWordTag(int64_t timeMs, TagPrecision precision) {
    std::string written = stampTagText(timeMs, precision);
    written.front() = '<';
    written.back() = '>';
    // The time is taken from the written tag, not from `timeMs`: 1234 in hundredths gives
    // <00:01.23> and 1230.
    return {timeTagMs(written), std::move(written)};
}

bool mergeWithNext(WordPlan& plan, std::size_t index) {
    if (index + 1 >= plan.words.size()) return false;
    PlannedWord& word = plan.words[index];
    PlannedWord& next = plan.words[index + 1];
    if (!word.start) word.start = std::move(next.start);
    word.text += next.text;
    // `next` refers into this vector, so its tag and text must be taken before the erase.
    plan.words.erase(plan.words.begin() + static_cast<std::ptrdiff_t>(index) + 1);
    return true;
}

bool splitAgain(WordPlan& plan, std::size_t index, TextEncoding encoding) {
    if (index >= plan.words.size()) return false;
    SplitWords split = splitIntoWords(plan.words[index].text, encoding);
    // Nothing in the plan has changed up to here, so a refusal leaves it as it was. Text of blanks
    // alone has no split words and is refused too.
    if (split.words.size() < 2) return false;
    // Blanks in front of the first word stay in front of it.
    split.words.front().insert(0, split.leadingBlanks);
    std::vector<PlannedWord> pieces;
    pieces.push_back({std::move(plan.words[index].start), std::move(split.words.front())});
    for (std::size_t i = 1; i < split.words.size(); ++i)
        pieces.push_back({std::nullopt, std::move(split.words[i])});
    const auto at = plan.words.begin() + static_cast<std::ptrdiff_t>(index);
    // The erase returns the place of the removed word, so the pieces land there in order.
    plan.words.insert(plan.words.erase(at), pieces.begin(), pieces.end());
    return true;
}

// Gives one entry per planned word, an empty one for a word of blanks, so indexes match the
// plan's. The unsigned cast keeps bytes from 0x80 up, parts of multi-byte characters, from
// counting as blanks.
std::vector<std::string> plainWordsOf(const WordPlan& plan) {
    std::vector<std::string> words;
    for (const PlannedWord& word : plan.words) {
        std::string_view text = word.text;
        while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20)
            text.remove_suffix(1);
        while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20)
            text.remove_prefix(1);
        words.emplace_back(text);
    }
    return words;
}

}  // namespace core
