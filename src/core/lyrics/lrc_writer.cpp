/*
 * Builds the text of an LRC file in memory by merging three sources: the header values, the lyric
 * rows and the kept lines of the file's layout. formatRows walks the rows and, ahead of each one,
 * writes the kept lines that belong there, with LrcOutput collecting the bytes. Both formatLrc
 * overloads go through it, and saveLrcFile hands the finished text to the file writer.
 */
#include "core/lyrics/lrc_writer.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/lyrics/lrc_lines.h"
#include "core/lyrics/text_file.h"
#include "core/lyrics/utf8.h"

namespace core {

namespace {

struct BoxHeader {
    KeptLineKind kind;
    std::string_view key;
    const std::string LrcHeader::*value;
};

// The order here is the order in which missing headers are written.
constexpr std::array<BoxHeader, 4> kBoxHeaders{{
    {KeptLineKind::Title, "[ti:", &LrcHeader::title},
    {KeptLineKind::Artist, "[ar:", &LrcHeader::artist},
    {KeptLineKind::Album, "[al:", &LrcHeader::album},
    {KeptLineKind::Offset, "[offset:", &LrcHeader::offset},
}};

// `kind` must not be Other: no entry has it, and the result of the search is dereferenced
// unchecked.
const BoxHeader& boxHeaderOf(KeptLineKind kind) {
    return *std::find_if(kBoxHeaders.begin(), kBoxHeaders.end(),
                         [kind](const BoxHeader& box) { return box.kind == kind; });
}

class LrcOutput {
public:
    // Holds a reference and a view, so the header and the line-end bytes must outlive this object.
    LrcOutput(const LrcHeader& header, std::string_view lineEnd)
        : header_(header), lineEnd_(lineEnd) {}

    void line(std::string_view bytes) {
        out_ += bytes;
        out_ += lineEnd_;
    }
    void boxHeader(const BoxHeader& box) {
        out_ += box.key;
        out_ += header_.*box.value;
        out_ += ']';
        out_ += lineEnd_;
    }
    // The file's own line while it still holds the box's value, so its bytes stay as read.
    void keptLine(const KeptLine& kept) {
        if (kept.kind == KeptLineKind::Other) return line(kept.bytes);
        const BoxHeader& box = boxHeaderOf(kept.kind);
        // Only the comparison uses the trimmed line. When the value matches, the untrimmed bytes
        // are written; when it differs, the line is built anew, so "[ti:Old]" becomes "[ti:New]"
        // once the title is New.
        const std::string_view trimmed = trimLine(kept.bytes);
        const std::string_view readValue = kept.kind == KeptLineKind::Offset
                                               ? offsetHeaderValue(trimmed)
                                               : shortHeaderValue(trimmed);
        if (readValue == header_.*box.value) return line(kept.bytes);
        boxHeader(box);
    }
    template <typename Row>
    void row(const Row& row) {
        for (const std::string_view cell : row) out_ += cell;
        out_ += lineEnd_;
    }
    std::string& bytes() { return out_; }

private:
    const LrcHeader& header_;
    std::string_view lineEnd_;
    std::string out_;
};

// Rows are the editor's (LyricRow) or a read file's (LrcRows); both give cells as bytes.
template <typename Rows>
std::string formatRows(const LrcHeader& header, const Rows& rows, const FileLayout& layout) {
    const std::string_view lineEnd = lineEndBytes(layout.lineEnd);
    // The 32 covers the fixed bytes of four headers: 20 for the keys, 4 closing brackets and 8 for
    // four two-byte line ends. The total only sizes the reservation, so a low estimate costs a
    // reallocation and nothing else.
    std::size_t size = header.title.size() + header.artist.size() + header.album.size() +
                       header.offset.size() + 32;
    for (const KeptLine& kept : layout.lines) size += kept.bytes.size() + lineEnd.size() + 8;
    for (const auto& row : rows) {
        for (const std::string_view cell : row) size += cell.size();
        size += lineEnd.size();
    }
    LrcOutput out(header, lineEnd);
    out.bytes().reserve(size);

    // The box headers the file lacked go after its last one, or first.
    const auto hasBox = [&layout](KeptLineKind kind) {
        return std::any_of(layout.lines.begin(), layout.lines.end(),
                           [kind](const KeptLine& kept) { return kept.kind == kind; });
    };
    const auto lastBox =
        std::find_if(layout.lines.rbegin(), layout.lines.rend(),
                     [](const KeptLine& kept) { return kept.kind != KeptLineKind::Other; });
    // Turns the reverse iterator into a forward index, or -1 without any box header. For kept
    // lines Other, Title, Other the distance to rend() is 2, which gives index 1.
    const std::ptrdiff_t missingAfter =
        lastBox == layout.lines.rend() ? -1 : std::distance(lastBox, layout.lines.rend()) - 1;
    const auto writeMissingBoxes = [&] {
        for (const BoxHeader& box : kBoxHeaders) {
            if (!hasBox(box.kind)) out.boxHeader(box);
        }
    };
    // Without a box header among the kept lines, all four go out before any kept line or row.
    if (missingAfter < 0) writeMissingBoxes();

    std::size_t next = 0;
    // Writes the kept lines that have at most `rowsBefore` rows ahead of them, a negative count
    // being taken as 0. A line with 2 rows before it therefore lands between rows[1] and rows[2].
    // `next` only moves forward and the loop stops at the first line not yet due, so the kept
    // lines stay in layout order.
    const auto writeKeptUpTo = [&](std::size_t rowsBefore) {
        while (next < layout.lines.size() &&
               static_cast<std::size_t>(std::max(layout.lines[next].rowsBefore, 0)) <= rowsBefore) {
            out.keptLine(layout.lines[next]);
            if (static_cast<std::ptrdiff_t>(next) == missingAfter) writeMissingBoxes();
            ++next;
        }
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        writeKeptUpTo(i);
        out.row(rows[i]);
    }
    // The largest size_t releases whatever is left, including lines whose place lies beyond the
    // last row.
    writeKeptUpTo(static_cast<std::size_t>(-1));
    std::string& bytes = out.bytes();
    // Readers skip a byte-order mark at the start of a file: a first line whose own bytes begin
    // with one keeps it only behind a second.
    if (withoutUtf8Bom(bytes).size() != bytes.size()) bytes.insert(0, kUtf8Bom);
    // `bytes` is a reference, so returning it without the move would copy the whole text.
    return std::move(bytes);
}

}  // namespace

std::string formatLrc(const LrcHeader& header, std::span<const LyricRow> rows,
                      const FileLayout& layout) {
    return formatRows(header, rows, layout);
}

std::string formatLrc(const LrcDocument& document) {
    return formatRows(document.header, document.rows, document.layout);
}

void saveLrcFile(const std::string& path, const LrcHeader& header, std::span<const LyricRow> rows,
                 const FileLayout& layout) {
    writeFileAtomically(path, formatLrc(header, rows, layout));
}

}  // namespace core
