#include "core/lyrics/lrc_writer.h"

#include <string_view>

#include "core/lyrics/text_file.h"

namespace core {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

void appendHeaderLine(std::string& out, std::string_view key, const std::string& value) {
    out += key;
    out += value;
    out += ']';
    out += kLineEnd;
}

}  // namespace

std::string formatLrc(const LrcHeader& header, std::span<const LyricRow> rows) {
    std::size_t size = header.title.size() + header.artist.size() + header.album.size() +
                       header.offset.size() + 32;
    for (const LyricRow& row : rows) {
        for (const std::string& cell : row) size += cell.size();
        size += kLineEnd.size();
    }
    std::string out;
    out.reserve(size);
    appendHeaderLine(out, "[ti:", header.title);
    appendHeaderLine(out, "[ar:", header.artist);
    appendHeaderLine(out, "[al:", header.album);
    appendHeaderLine(out, "[offset:", header.offset);
    for (const LyricRow& row : rows) {
        for (const std::string& cell : row) out += cell;
        out += kLineEnd;
    }
    return out;
}

void saveLrcFile(const std::string& path, const LrcHeader& header, std::span<const LyricRow> rows) {
    writeFileAtomically(path, formatLrc(header, rows));
}

}  // namespace core
