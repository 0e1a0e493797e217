// The preview load on arbitrary bytes. On success the table holds `count` lines, each with its
// tag times as decimal integers and its words without their word tags; a bad value raises the
// conversion error "'...' is not a valid integer value". Both are compared with a model of the
// load that reads the numbers with the independent reference conversion.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/lyrics/lrc_lines.h"
#include "core/timing/integer_text.h"
#include "core/timing/preview_loader.h"
#include "fuzz_check.h"
#include "reference_integer.h"
#include "reference_tags.h"
#include "reference_words.h"

using namespace core;

namespace {

// What the load should leave, and the text it should stop on, if any.
struct ExpectedLoad {
    PreviewState state;
    std::optional<std::string> badValue;
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads one integer into `value`, or records it as the value the load stops on.
bool readValue(std::string_view text, std::int32_t& value, ExpectedLoad& expected) {
    const std::optional<std::int32_t> read = referenceInteger(text);
    if (!read) {
        expected.badValue = std::string(text);
        return false;
    }
    value = *read;
    return true;
}

// Loads one trimmed line; false once a bad value ends the load. Up to four tags are taken; a
// time tag counts by its value, ten bytes in brackets by their fixed fields read as integers.
bool modelLine(std::string_view line, ExpectedLoad& expected) {
    PreviewState& state = expected.state;
    if (line.size() > 10 && line.substr(1, 6) == "offset" &&
        !readValue(line.substr(8, line.size() - 9), state.offset, expected)) {
        return false;
    }
    std::string_view tags[4];
    std::size_t count = 0;
    std::size_t at = 0;
    while (count < 4) {
        const std::size_t width = referenceTagWidth(line.substr(at));
        if (width == 0) break;
        tags[count++] = line.substr(at, width);
        at += width;
    }
    if (count == 0) return true;
    // A lone ten-byte tag needs a digit as its third byte.
    if (count == 1 && referenceTimeTagWidth(tags[0]) == 0 && !isDigit(line[2])) return true;
    PreviewLine& stored = state.lines.emplace_back();
    ++state.count;
    for (std::size_t j = 0; j < count; ++j) {
        const std::string_view tag = tags[j];
        if (referenceTimeTagWidth(tag) == tag.size()) {
            stored.tagSlots[j] = referenceTimeTagMs(tag);
            continue;
        }
        std::int32_t minutes = 0, seconds = 0, hundredths = 0;
        if (!readValue(tag.substr(1, 2), minutes, expected) ||
            !readValue(tag.substr(4, 2), seconds, expected) ||
            !readValue(tag.substr(7, 2), hundredths, expected)) {
            return false;
        }
        stored.tagSlots[j] = minutes * 60000 + seconds * 1000 + hundredths * 10;
    }
    stored.text = referencePlainLyric(line.substr(at));
    return true;
}

ExpectedLoad modelLoad(std::string_view bytes) {
    ExpectedLoad expected;
    LineSplitter lines(bytes);
    std::string_view line;
    while (lines.next(line)) {
        if (!modelLine(trimLine(line), expected)) break;
    }
    return expected;
}

void checkLoadedTable(const PreviewState& state) {
    FUZZ_CHECK(state.count >= 0);
    FUZZ_CHECK(static_cast<std::size_t>(state.count) == state.lines.size());
    for (const PreviewLine& line : state.lines) {
        FUZZ_CHECK(line.tagSlots[0].has_value());
        bool slotsEnded = false;
        for (const std::optional<int32_t>& slot : line.tagSlots) {
            if (!slot) {
                slotsEnded = true;
                continue;
            }
            FUZZ_CHECK(!slotsEnded);
        }
    }
}

bool sameTable(const PreviewState& a, const PreviewState& b) {
    if (a.count != b.count || a.offset != b.offset || a.lines.size() != b.lines.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.lines.size(); ++i) {
        if (a.lines[i].tagSlots != b.lines[i].tagSlots || a.lines[i].text != b.lines[i].text) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ExpectedLoad expected = modelLoad(bytes);

    // A state left by an earlier load, which the load must reset.
    PreviewState state;
    state.count = 1;
    state.offset = 77;
    state.lines.push_back({{1000}, "earlier"});
    try {
        loadPreview(bytes, state);
        FUZZ_CHECK(!expected.badValue.has_value());
        checkLoadedTable(state);
    } catch (const ConversionError& error) {
        FUZZ_CHECK(expected.badValue.has_value());
        FUZZ_CHECK(sameMessage(error, *expected.badValue));
        FUZZ_CHECK(static_cast<std::size_t>(state.count) == state.lines.size());
    }
    FUZZ_CHECK(sameTable(state, expected.state));
    return 0;
}
