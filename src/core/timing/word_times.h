#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The lyric text of a line as enhanced LRC times it word by word:
//   v1:<00:12.00>Hello <00:12.48>world <00:13.10>
// an optional voice prefix ("v1:", "v2:"), the bytes before the first word tag, each word after
// the tag that starts it, and a closing tag that ends the last word. Every byte of the text is
// in exactly one part, as read, so formatting what was parsed gives the same bytes back; a tag
// that is malformed ("<00:1x.00>", "<3") is no tag and stays in the text around it.

// A word tag ("<mm:ss.xx>", 1-3 fraction digits) and its time.
struct WordTag {
    int32_t ms = 0;
    std::string written;  // the tag's bytes, "<" and ">" included
    bool operator==(const WordTag&) const = default;
};

struct TimedWord {
    WordTag start;
    std::string text;  // the bytes after the tag up to the next tag, blanks included
    bool operator==(const TimedWord&) const = default;
};

struct WordTimedText {
    // "v", one or two digits and ":" (blanks before it included), as written; or empty.
    std::string voice;
    std::string lead;  // after the voice, before the first word tag: all of a text without one
    std::vector<TimedWord> words;
    // The last tag when only blanks follow it and a word comes before it: the end of that word.
    std::optional<WordTag> end;
    std::string trail;  // the blanks after the closing tag
    bool operator==(const WordTimedText&) const = default;

    bool hasWordTimes() const { return !words.empty(); }
};

WordTimedText parseWordTimes(std::string_view text);
// The parts joined again, each tag as it is written now.
std::string formatWordTimes(const WordTimedText& text);

// What a listener reads: the text without its voice prefix and, where it has word times,
// without its tags. The blanks on both sides of a tag become those on one side, and the text
// is trimmed at both ends, so "<00:01.00> Hello <00:01.50> world <00:02.00>" reads
// "Hello world". A text without word times keeps its bytes (but for the voice prefix).
std::string plainLyricText(const WordTimedText& text);
std::string plainLyricText(std::string_view text);

// Where a timed word's visible bytes (its blanks left out) sit in the plain text.
struct PlainWordSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};
// The plain text as above, and the span of each timed word in it, in order.
std::string plainLyricText(const WordTimedText& text, std::vector<PlainWordSpan>& spans);

// The words of a background-vocal line, "[bg:" words "]" (blanks around it allowed), as a view
// of `line`; nothing for any other line.
std::optional<std::string_view> backgroundLineWords(std::string_view line);

}  // namespace core
