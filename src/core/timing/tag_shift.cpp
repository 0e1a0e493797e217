/*
 * Moves the times in time tags and word tags while keeping the way each tag is written. A tag is
 * checked first and then measured into a TagForm; its time is read, shifted and clamped, and
 * finally rounded and printed through that form. The whole-text function parses the lyric, sends
 * its tags through the single-tag function and joins the pieces again. Nothing is remembered
 * between calls.
 */
#include "core/timing/tag_shift.h"

#include <algorithm>
#include <cstdio>

#include "core/lyrics/lrc_lines.h"
#include "core/timing/time_text.h"
#include "core/timing/word_times.h"

namespace core {

namespace {

// The largest time the tag's form can hold: three minute digits.
constexpr int64_t kLatestTagMs = 999LL * 60000 + 59999;

struct TagForm {
    char open = '[';  // "<" for a word tag
    char close = ']';
    int minuteDigits = 2;
    int secondDigits = 2;
    char separator = 0;  // 0: no fraction
    int fractionDigits = 0;
};

// Leaves `at` on the first byte that is no digit, so the caller can go on reading from there.
int countDigits(std::string_view text, std::size_t& at) {
    int digits = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at, ++digits;
    return digits;
}

// Only for a tag that isTimeTag or isWordTag accepts.
TagForm formOf(std::string_view tag) {
    TagForm form;
    form.open = tag.front();
    form.close = tag.back();
    std::size_t at = 1;
    form.minuteDigits = countDigits(tag, at);
    ++at;
    form.secondDigits = countDigits(tag, at);
    // Reading tag[at] is in range even without a fraction: the closing bracket is still there.
    if (tag[at] == '.' || tag[at] == ':') {
        form.separator = tag[at++];
        form.fractionDigits = countDigits(tag, at);
    }
    return form;
}

// Fraction digits that show a move of `deltaMs` exactly.
int digitsFor(int32_t deltaMs) {
    // Only remainders against zero matter, so negative moves work too: -1250 leaves -50 at 100 but
    // 0 at 10, which gives two digits.
    if (deltaMs % 1000 == 0) return 0;
    if (deltaMs % 100 == 0) return 1;
    if (deltaMs % 10 == 0) return 2;
    return 3;
}

// The time the form can show nearest to `timeMs` (an exact half up), never past the latest.
int64_t roundedForForm(int64_t timeMs, const TagForm& form) {
    static constexpr int64_t kUnit[] = {1000, 100, 10, 1};
    const int64_t unit = kUnit[std::min(form.fractionDigits, 3)];
    // Needs a time of zero or more, since integer division cuts toward zero. In tenths, 1250
    // becomes (1250 + 50) / 100 * 100 = 1300.
    const int64_t nearest = (timeMs + unit / 2) / unit * unit;
    return nearest <= kLatestTagMs ? nearest : timeMs / unit * unit;
}

std::string writeTag(int64_t exactMs, const TagForm& form) {
    // Rounded before it is cut into fields, so a carry reaches the minutes: 59996 in hundredths is
    // 60000 and reads 01:00.00, not 00:60.00.
    const int64_t timeMs = roundedForForm(exactMs, form);
    const int64_t minutes = timeMs / 60000;
    const int64_t seconds = timeMs / 1000 % 60;
    const int64_t millis = timeMs % 1000;
    char text[32];
    // The digit counts are minimum widths, so 100 minutes in a two-digit form still print as 100.
    int length = std::snprintf(text, sizeof text, "%c%0*lld:%0*lld", form.open, form.minuteDigits,
                               static_cast<long long>(minutes), form.secondDigits,
                               static_cast<long long>(seconds));
    if (form.fractionDigits > 0) {
        static constexpr int64_t kDivisor[] = {1000, 100, 10, 1};
        length += std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length),
                                "%c%0*lld", form.separator, form.fractionDigits,
                                static_cast<long long>(millis / kDivisor[form.fractionDigits]));
    }
    return std::string(text, static_cast<std::size_t>(length)) + form.close;
}

}  // namespace

std::optional<std::string> shiftedTimeTag(std::string_view tag, int32_t deltaMs,
                                          TagPrecision precision) {
    if (!isTimeTag(tag) && !isWordTag(tag)) return std::nullopt;
    TagForm form = formOf(tag);
    const int precisionDigits = fractionDigitsOf(precision);
    // "[00:12.5]" moved by 250 needs two digits and has one, so it becomes "[00:12.75]"; moved by
    // 1000 it needs none and keeps its single digit. A finer form is never shortened.
    if (form.fractionDigits < std::min(digitsFor(deltaMs), precisionDigits)) {
        form.fractionDigits = precisionDigits;
        if (form.separator == 0) form.separator = '.';
    }
    // Added in 64 bits, so a large delta cannot overflow; the lower bound also gives the rounding
    // the non-negative time it needs.
    const int64_t moved = std::clamp<int64_t>(int64_t{timeTagMs(tag)} + deltaMs, 0, kLatestTagMs);
    return writeTag(moved, form);
}

std::optional<std::string> shiftedWordTimes(std::string_view text, int32_t deltaMs,
                                            TagPrecision precision) {
    // Shift all reads every line: most have no word tag to look for.
    if (text.find('<') == std::string_view::npos) return std::nullopt;
    WordTimedText parsed = parseWordTimes(text);
    if (!parsed.hasWordTimes()) return std::nullopt;
    const auto move = [&](WordTag& tag) {
        std::string moved = *shiftedTimeTag(tag.written, deltaMs, precision);
        // The milliseconds are read back from the new text, so both members agree after rounding.
        // Braces evaluate left to right, so the text is read before it is moved away.
        tag = {timeTagMs(moved), std::move(moved)};
    };
    for (TimedWord& word : parsed.words) move(word.start);
    if (parsed.end) move(*parsed.end);
    return formatWordTimes(parsed);
}

}  // namespace core
