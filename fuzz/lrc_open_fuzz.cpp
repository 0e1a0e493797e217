// Open lyrics on arbitrary bytes: parseLrc must not fail, its rows must be lyric lines, and
// saving and reading again must keep what the format can carry.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "lyrics/lrc_reader.h"
#include "lyrics/lrc_writer.h"

namespace {

constexpr std::size_t kTagWidth = 10;

bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

// Bytes that no line read from a file can hold: they end lines or the file.
bool holdsLineBreak(std::string_view text) {
    return text.find('\r') != std::string_view::npos || text.find('\x1A') != std::string_view::npos;
}

// What every row of a read document is: k tags of 10 bytes in brackets in columns 0..k-1, then
// a non-empty text that does not begin with "[" and does not end with a blank.
void checkRowShape(const LyricRow& row) {
    std::size_t tags = 0;
    while (tags < 4 && !row[tags].empty()) ++tags;
    FUZZ_CHECK(tags >= 1);
    for (std::size_t j = 0; j < 4; ++j) {
        if (j >= tags) {
            FUZZ_CHECK(row[j].empty());
            continue;
        }
        FUZZ_CHECK(row[j].size() == kTagWidth);
        FUZZ_CHECK(row[j].front() == '[' && row[j].back() == ']');
        FUZZ_CHECK(!holdsLineBreak(row[j]));
    }
    const std::string& text = row[4];
    FUZZ_CHECK(!text.empty());
    FUZZ_CHECK(text.front() != '[');
    FUZZ_CHECK(!isBlank(text.back()));
    FUZZ_CHECK(!holdsLineBreak(text));
}

// A row whose written line would also pass for a title, artist, album or offset line.
bool readsAsHeader(const LyricRow& row) {
    std::string line;
    for (const std::string& cell : row) line += cell;
    const std::string_view view(line);
    const std::string_view key = view.substr(std::min<std::size_t>(1, view.size()), 2);
    return key == "ar" || key == "ti" || key == "al" ||
           view.substr(std::min<std::size_t>(1, view.size()), 6) == "offset";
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

// Read, save, read again. The rows always come back, behind at most one row per header line
// that a "]" in its value turned into a lyric line; with no such value and no row that passes
// for a header line, the whole document comes back.
void checkReadSaveRead(std::string_view bytes) {
    const LrcDocument first = parseLrc(bytes);
    for (const LyricRow& row : first.rows) checkRowShape(row);
    FUZZ_CHECK(!holdsLineBreak(first.header.title) && !holdsLineBreak(first.header.artist) &&
               !holdsLineBreak(first.header.album) && !holdsLineBreak(first.header.offset));

    const LrcDocument second = parseLrc(formatLrc(first));
    FUZZ_CHECK(second.rows.size() >= first.rows.size());
    const std::size_t extra = second.rows.size() - first.rows.size();
    FUZZ_CHECK(extra <= 4);
    FUZZ_CHECK(std::equal(first.rows.begin(), first.rows.end(), second.rows.begin() + extra));
    const bool bracketInHeader = anyHeaderValueHolds(first.header, ']');
    if (!bracketInHeader) FUZZ_CHECK(extra == 0);
    if (!bracketInHeader && std::none_of(first.rows.begin(), first.rows.end(), readsAsHeader)) {
        FUZZ_CHECK(sameHeader(first.header, second.header));
    }
}

// A value the format carries: no "]" and nothing that ends a line or the file.
std::string headerValue(FuzzedDataProvider& input) {
    std::string value = input.ConsumeRandomLengthString(64);
    std::erase_if(value, [](char c) { return c == ']' || c == '\r' || c == '\x1A'; });
    return value;
}

std::string timeTag(FuzzedDataProvider& input) {
    char tag[16];
    std::snprintf(tag, sizeof tag, "[%02d:%02d.%02d]", input.ConsumeIntegralInRange(0, 99),
                  input.ConsumeIntegralInRange(0, 59), input.ConsumeIntegralInRange(0, 99));
    return tag;
}

// A document the format can carry: headers without "]", rows of 1 to 4 time tags from the left
// and a text that is not empty, does not begin with "[" and does not end with a blank.
LrcDocument carriedDocument(FuzzedDataProvider& input) {
    LrcDocument document;
    document.header = {headerValue(input), headerValue(input), headerValue(input),
                       headerValue(input)};
    while (input.remaining_bytes() > 0 && document.rows.size() < 200) {
        LyricRow row;
        const int tags = input.ConsumeIntegralInRange(1, 4);
        for (int j = 0; j < tags; ++j) row[static_cast<std::size_t>(j)] = timeTag(input);
        std::string text = input.ConsumeRandomLengthString(80);
        std::erase_if(text, [](char c) { return c == '\r' || c == '\x1A'; });
        while (!text.empty() && isBlank(text.back())) text.pop_back();
        if (text.empty() || text.front() == '[') continue;
        row[4] = std::move(text);
        document.rows.push_back(std::move(row));
    }
    return document;
}

void checkCarriedDocumentComesBack(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const LrcDocument saved = carriedDocument(input);
    const LrcDocument read = parseLrc(formatLrc(saved));
    FUZZ_CHECK(sameHeader(saved.header, read.header));
    FUZZ_CHECK(saved.rows == read.rows);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkReadSaveRead(std::string_view(reinterpret_cast<const char*>(data), size));
    checkCarriedDocumentComesBack(data, size);
    return 0;
}
