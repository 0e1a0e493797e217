#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core {

// How a file ends its lines. New files are written with CR LF; a file that was opened keeps
// the style of its first line end, so a file from Linux stays LF.
enum class LineEnd { CrLf, Lf, Cr };

// The role of a line the grid does not show: one of the four song information header lines,
// whose value the boxes hold (the line marks where it was), or any other line, kept as it was.
enum class KeptLineKind { Other, Title, Artist, Album, Offset };

// A line of an opened file that is not a lyric row, with its place among the rows: it stands
// before lyric row `rowsBefore + 1` (0 = before the first row).
struct KeptLine {
    int rowsBefore = 0;
    KeptLineKind kind = KeptLineKind::Other;
    std::string bytes;  // the line as the file had it, without its line end
    bool operator==(const KeptLine&) const = default;
};

// What a document keeps of the file it came from beyond its rows and boxes, so that saving an
// unedited file gives back every one of its lines: headers such as "[by:]" or "[length:]",
// where the four box headers stood, and the line-end style.
struct FileLayout {
    std::vector<KeptLine> lines;  // in file order
    LineEnd lineEnd = LineEnd::CrLf;
    bool operator==(const FileLayout&) const = default;
};

std::string_view lineEndBytes(LineEnd lineEnd);
// The style of the first line end in `data`; CR LF when it has none.
LineEnd lineEndOf(std::string_view data);

// The kept lines follow their rows when rows come and go: a line inserted after row `row`
// goes after the kept lines that stand right below that row; a removed row's kept lines move
// to the row that takes its place.
void keepPlacesAfterInsert(FileLayout& layout, int row);
void keepPlacesAfterDelete(FileLayout& layout, int row);
// No kept line stands further down than after the last of `lineCount` rows.
void keepPlacesWithin(FileLayout& layout, int lineCount);

}  // namespace core
