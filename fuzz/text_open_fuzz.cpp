// Open lyrics of a plain-text file on arbitrary bytes: every line it gives is a clean,
// non-empty lyric, and it gives the same lines as a plain reading of the line rules.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/lyrics/text_lyrics_reader.h"
#include "fuzz_check.h"

using namespace core;

namespace {

bool isBlank(unsigned char c) {
    return c <= 0x20;
}

// The line rules read byte by byte: a byte-order mark at the start is skipped, 0x1A ends the
// file, CR LF, CR or LF ends a line, blanks at both ends go, empty lines go.
std::vector<std::string> referenceLines(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    std::vector<std::string> lines;
    std::string current;
    const auto finishLine = [&] {
        std::size_t first = 0;
        std::size_t last = current.size();
        while (first < last && isBlank(static_cast<unsigned char>(current[first]))) ++first;
        while (last > first && isBlank(static_cast<unsigned char>(current[last - 1]))) --last;
        if (last > first) lines.push_back(current.substr(first, last - first));
        current.clear();
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\x1A') break;
        if (c == '\r' || c == '\n') {
            finishLine();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            continue;
        }
        current += c;
    }
    finishLine();
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = parseTextLyrics(bytes);
    for (const std::string& line : lines) {
        FUZZ_CHECK(!line.empty());
        FUZZ_CHECK(!isBlank(static_cast<unsigned char>(line.front())));
        FUZZ_CHECK(!isBlank(static_cast<unsigned char>(line.back())));
        FUZZ_CHECK(line.find('\r') == std::string::npos);
        FUZZ_CHECK(line.find('\n') == std::string::npos);
        FUZZ_CHECK(line.find('\x1A') == std::string::npos);
    }
    FUZZ_CHECK(lines == referenceLines(bytes));
    return 0;
}
