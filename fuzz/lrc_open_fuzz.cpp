// Open lyrics on arbitrary bytes: parseLrc must not fail, its rows must have the shape of the
// line rules, and saving and reading again must give the same rows. Documents built to the
// promise (tags of every width, untimed rows, rows of tags alone, texts timed word by word)
// must come back whole. Any text read into its words and times gives its bytes back.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "core/lyrics/lrc_reader.h"
#include "core/lyrics/lrc_writer.h"
#include "core/timing/tag_shift.h"
#include "core/timing/word_times.h"
#include "fuzz_check.h"
#include "reference_tags.h"
#include "reference_words.h"

using namespace core;

namespace {

constexpr std::size_t kTenByteTag = kReferenceTenByteTag;

bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Bytes that no line read from a file can hold: they end lines or the file.
bool holdsLineBreak(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\x1A", 3)) != std::string_view::npos;
}

bool beginsWithTag(std::string_view text) {
    return referenceTagWidth(text) != 0;
}

// A line the reader takes for a header when no tag starts it: the title, artist, album and
// offset rules, or "[" letters ":" ... "]".
bool beginsLikeHeader(std::string_view line) {
    if (line.empty() || line[0] != '[') return false;
    const std::string_view key = line.substr(1, 2);
    if (key == "ar" || key == "ti" || key == "al" || line.substr(1, 6) == "offset") return true;
    std::size_t at = 1;
    while (at < line.size() && isLetter(line[at])) ++at;
    return at > 1 && at < line.size() && line[at] == ':' && line.back() == ']';
}

std::string joined(const LyricRowView& row) {
    std::string line;
    for (const std::string_view cell : row) line += cell;
    return line;
}

// What every row read from a file is: k tags from the left (each a time tag or ten bytes in
// brackets), then a text without line breaks that ends in no blank. Behind fewer than four tags
// the text does not begin with a tag; a row without tags has a text that begins with no blank.
void checkRowShape(const LyricRowView& row) {
    std::size_t tags = 0;
    while (tags < 4 && !row[tags].empty()) ++tags;
    for (std::size_t j = 0; j < 4; ++j) {
        if (j >= tags) {
            FUZZ_CHECK(row[j].empty());
            continue;
        }
        const std::string_view tag = row[j];
        FUZZ_CHECK(referenceTimeTagWidth(tag) == tag.size() ||
                   (tag.size() == kTenByteTag && tag.front() == '[' && tag.back() == ']'));
        FUZZ_CHECK(!holdsLineBreak(tag));
    }
    const std::string_view text = row[4];
    FUZZ_CHECK(!holdsLineBreak(text));
    if (!text.empty()) FUZZ_CHECK(!isBlank(text.back()));
    if (tags < 4) FUZZ_CHECK(!beginsWithTag(text));
    if (tags == 0) {
        FUZZ_CHECK(!text.empty() && !isBlank(text.front()));
        FUZZ_CHECK(!beginsLikeHeader(text));
    }
    // A ten-byte tag that is no time tag is one only with more bytes behind it.
    if (tags > 0 && referenceTimeTagWidth(row[tags - 1]) == 0) FUZZ_CHECK(!text.empty());
}

bool readsAsHeader(const LyricRowView& row) {
    const std::string line = joined(row);
    const std::string_view view(line);
    if (view.empty() || view[0] != '[') return false;
    const std::string_view key = view.substr(1, 2);
    return key == "ar" || key == "ti" || key == "al" || view.substr(1, 6) == "offset";
}

bool sameHeader(const LrcHeader& a, const LrcHeader& b) {
    return a.title == b.title && a.artist == b.artist && a.album == b.album && a.offset == b.offset;
}

bool anyHeaderValueHolds(const LrcHeader& header, char c) {
    for (const std::string* value :
         {&header.title, &header.artist, &header.album, &header.offset}) {
        if (value->find(c) != std::string::npos) return true;
    }
    return false;
}

bool holdsNoWordTag(std::string_view piece) {
    for (std::size_t at = 0; at < piece.size(); ++at) {
        if (referenceWordTagWidth(piece.substr(at)) != 0) return false;
    }
    return true;
}

bool isAllBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isBlank);
}

void checkWordTag(const WordTag& tag) {
    FUZZ_CHECK(referenceWordTagWidth(tag.written) == tag.written.size());
    FUZZ_CHECK(tag.ms == referenceTimeTagMs(tag.written));
}

// Any text read into its words: formatting gives its bytes back; the tags found are word tags
// with their times, none is left between them, a closing tag follows a word and only blanks
// follow it; the plain words are the reference's; a shift moves the tags and nothing else.
void checkWordTimes(std::string_view text) {
    const WordTimedText parsed = parseWordTimes(text);
    FUZZ_CHECK(formatWordTimes(parsed) == text);
    FUZZ_CHECK(referenceVoiceWidth(text) == parsed.voice.size());
    FUZZ_CHECK(holdsNoWordTag(parsed.lead) && holdsNoWordTag(parsed.trail));
    for (const TimedWord& word : parsed.words) {
        checkWordTag(word.start);
        FUZZ_CHECK(holdsNoWordTag(word.text));
    }
    if (parsed.end) {
        checkWordTag(*parsed.end);
        FUZZ_CHECK(!parsed.words.empty() && isAllBlank(parsed.trail));
    } else {
        FUZZ_CHECK(parsed.trail.empty());
        FUZZ_CHECK(parsed.words.size() < 2 || !isAllBlank(parsed.words.back().text));
    }
    FUZZ_CHECK(plainLyricText(parsed) == referencePlainLyric(text));
    FUZZ_CHECK(plainLyricText(text) == referencePlainLyric(text));

    const std::optional<std::string> moved = shiftedWordTimes(text, -1000);
    FUZZ_CHECK(moved.has_value() == parsed.hasWordTimes());
    if (!moved) return;
    const WordTimedText again = parseWordTimes(*moved);
    FUZZ_CHECK(again.voice == parsed.voice && again.lead == parsed.lead &&
               again.trail == parsed.trail && again.end.has_value() == parsed.end.has_value() &&
               again.words.size() == parsed.words.size());
    for (std::size_t i = 0; i < again.words.size(); ++i) {
        FUZZ_CHECK(again.words[i].text == parsed.words[i].text);
        checkWordTag(again.words[i].start);
    }
}

// Read, save, read again. The rows always come back, among at most one row per header line
// that a "]" in its value turned into a tagged line; with no such value and no row that passes
// for a header line, the whole document comes back.
void checkReadSaveRead(std::string_view bytes) {
    const LrcDocument first = parseLrc(std::string(bytes));
    for (const LyricRowView row : first.rows) {
        checkRowShape(row);
        checkWordTimes(row[4]);
    }
    FUZZ_CHECK(!holdsLineBreak(first.header.title) && !holdsLineBreak(first.header.artist) &&
               !holdsLineBreak(first.header.album) && !holdsLineBreak(first.header.offset));

    const LrcDocument second = parseLrc(formatLrc(first));
    FUZZ_CHECK(second.rows.size() >= first.rows.size());
    const std::size_t extra = second.rows.size() - first.rows.size();
    FUZZ_CHECK(extra <= 4);
    // Header lines are written back where the file had them, so such rows may stand anywhere:
    // the first rows come back in their order among them.
    auto next = second.rows.begin();
    for (const LyricRowView row : first.rows) {
        next = std::find(next, second.rows.end(), row);
        FUZZ_CHECK(next != second.rows.end());
        ++next;
    }
    const bool bracketInHeader = anyHeaderValueHolds(first.header, ']');
    if (!bracketInHeader) FUZZ_CHECK(extra == 0);
    if (!bracketInHeader && std::none_of(first.rows.begin(), first.rows.end(), readsAsHeader)) {
        FUZZ_CHECK(sameHeader(first.header, second.header));
    }
}

// A value the format carries: no "]" and nothing that ends a line or the file.
std::string headerValue(FuzzedDataProvider& input) {
    std::string value = input.ConsumeRandomLengthString(64);
    std::erase_if(value,
                  [](char c) { return c == ']' || holdsLineBreak(std::string_view(&c, 1)); });
    return value;
}

// A time of any accepted width between `open` and `close`.
std::string timeOfAnyWidth(FuzzedDataProvider& input, char open, char close) {
    const auto digits = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += static_cast<char>('0' + input.ConsumeIntegralInRange(0, 9));
        }
        return text;
    };
    std::string text = open + digits(input.ConsumeIntegralInRange(1, 3)) + ":" +
                       digits(input.ConsumeIntegralInRange(1, 2));
    switch (input.ConsumeIntegralInRange(0, 2)) {
        case 1:
            text += "." + digits(input.ConsumeIntegralInRange(1, 3));
            break;
        case 2:
            text += ":" + digits(input.ConsumeIntegralInRange(1, 3));
            break;
        default:
            break;
    }
    return text + close;
}

// A time tag of any accepted width, or now and then ten bytes in brackets.
std::string tag(FuzzedDataProvider& input) {
    if (input.ConsumeIntegralInRange(0, 7) == 0) {
        std::string tenBytes = "[" + input.ConsumeBytesAsString(8) + "]";
        tenBytes.resize(kTenByteTag, '-');
        tenBytes.back() = ']';
        // A time tag of another width at its start would be taken instead: then it is no
        // ten-byte tag, and no tag at all as a whole.
        const std::size_t timeWidth = referenceTimeTagWidth(tenBytes);
        if (holdsLineBreak(tenBytes) || (timeWidth != 0 && timeWidth != kTenByteTag)) {
            return "[00:00.00]";
        }
        return tenBytes;
    }
    return timeOfAnyWidth(input, '[', ']');
}

// A text timed word by word: now and then a voice, words (maybe empty or blank) after word tags
// of any accepted width, now and then a closing tag.
std::string wordTimedText(FuzzedDataProvider& input) {
    std::string text;
    if (input.ConsumeBool()) text += input.ConsumeBool() ? "v1:" : "v2: ";
    const int words = input.ConsumeIntegralInRange(1, 8);
    for (int i = 0; i < words; ++i) {
        text += timeOfAnyWidth(input, '<', '>');
        text += input.ConsumeRandomLengthString(12);
    }
    if (input.ConsumeBool()) text += timeOfAnyWidth(input, '<', '>');
    return text;
}

// A document the format carries: headers without "]" and rows of 0 to 4 tags from the left with
// a text that has no line break and ends in no blank, that does not begin with a tag behind
// fewer than four tags, and that (without tags) is not empty, begins with no blank and does not
// begin like a header. Empty rows are not saved as anything and are left out.
LrcDocument carriedDocument(FuzzedDataProvider& input) {
    LrcDocument document;
    document.header = {headerValue(input), headerValue(input), headerValue(input),
                       headerValue(input)};
    while (input.remaining_bytes() > 0 && document.rows.size() < 200) {
        LyricRow row;
        const int tags = input.ConsumeIntegralInRange(0, 4);
        for (int j = 0; j < tags; ++j) row[static_cast<std::size_t>(j)] = tag(input);
        std::string text = input.ConsumeIntegralInRange(0, 3) == 0
                               ? wordTimedText(input)
                               : input.ConsumeRandomLengthString(80);
        std::erase_if(text, [](char c) { return holdsLineBreak(std::string_view(&c, 1)); });
        while (!text.empty() && isBlank(text.back())) text.pop_back();
        if (tags < 4 && beginsWithTag(text)) continue;
        if (tags == 0 && (text.empty() || isBlank(text.front()) || beginsLikeHeader(text))) {
            continue;
        }
        const bool lastIsTenBytes =
            tags > 0 && referenceTimeTagWidth(row[static_cast<std::size_t>(tags - 1)]) == 0;
        if (lastIsTenBytes && text.empty()) continue;
        row[4] = std::move(text);
        document.rows.push_back(std::move(row));
    }
    return document;
}

void checkCarriedDocumentComesBack(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const LrcDocument saved = carriedDocument(input);
    const LrcDocument read = parseLrc(formatLrc(saved));
    FUZZ_CHECK(saved.rows == read.rows);
    if (std::none_of(saved.rows.begin(), saved.rows.end(), readsAsHeader)) {
        FUZZ_CHECK(sameHeader(saved.header, read.header));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkWordTimes(std::string_view(reinterpret_cast<const char*>(data), size));
    checkReadSaveRead(std::string_view(reinterpret_cast<const char*>(data), size));
    checkCarriedDocumentComesBack(data, size);
    return 0;
}
