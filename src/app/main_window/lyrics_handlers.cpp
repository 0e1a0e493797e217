// Open lyrics and Save.
#include <QComboBox>

#include "app/app_dialogs.h"
#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/main_window/main_window.h"
#include "app/widgets/byte_line_edit.h"
#include "core/lyrics/lrc_file_name.h"
#include "core/lyrics/lrc_reader.h"
#include "core/lyrics/lrc_writer.h"
#include "core/lyrics/lyrics_file.h"
#include "core/lyrics/lyrics_format.h"
#include "core/lyrics/text_file.h"
#include "core/lyrics/text_lyrics_reader.h"

using namespace core;

namespace {

constexpr int kTextFilterEntry = 1;

// Text lines become lyric rows with only their text cell filled.
std::vector<LyricRow> rowsFromTextLines(std::vector<std::string> lines) {
    std::vector<LyricRow> rows(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) rows[i][kTextColumn] = std::move(lines[i]);
    return rows;
}

}  // namespace

void TForm1::epEfTrBtn9Click() {
    const std::optional<OpenChoice> choice =
        dialogs_.openFiles(tr("文本文件(*.txt)|*.txt|歌词文件(*.lrc)|*.lrc"));
    if (choice) openLyricsFile(choice->files.first(), choice->filterIndex);
}

void TForm1::openLyricsFile(const QString& fileName, int filterIndex) {
    const std::string path = fileName.toStdString();
    // The whole file is read before anything changes, so a failed read costs no lyrics.
    const std::string bytes = readLyricsFile(path);
    LyricsGridModel* grid = StringGrid1->gridModel();
    const int column = StringGrid1->currentColumn();
    const int row = StringGrid1->currentRow();

    const LyricsFormat chosen =
        filterIndex == kTextFilterEntry ? LyricsFormat::Text : LyricsFormat::Lrc;
    const TextEncoding previousEncoding = documentEncoding();
    const TextEncoding encoding = detectEncoding(bytes);
    setDocumentEncoding(encoding);
    if (lyricsFormatFor(path, chosen) == LyricsFormat::Text) {
        std::vector<LyricRow> rows = rowsFromTextLines(parseTextLyrics(bytes));
        // A file without a single line empties the lyric rows but keeps their number.
        if (rows.empty()) rows.resize(static_cast<std::size_t>(grid->gridRowCount() - 1));
        grid->replaceLines(std::move(rows));
        // The song boxes stay: in the new encoding they must show the same characters, and a
        // later save must not write them in another encoding than the lyrics.
        if (encoding != previousEncoding) {
            for (ByteLineEdit* box : {Edit2, Edit3, Edit4, Edit5}) {
                box->setBytes(convertText(box->bytes(), previousEncoding, encoding));
            }
        }
    } else {
        LrcDocument document = parseLrc(bytes);
        Edit2->setBytes(std::move(document.header.title));
        Edit3->setBytes(std::move(document.header.artist));
        Edit4->setBytes(std::move(document.header.album));
        Edit5->setBytes(std::move(document.header.offset));
        grid->replaceLines(std::move(document.rows));
    }
    const int lastRow = grid->gridRowCount() - 1;
    if (lastRow >= 1) StringGrid1->setCurrentCell(column, std::clamp(row, 1, lastRow));
}

void TForm1::epEfTrBtn10Click() {
    const std::string proposed = lrcFileNameFor(ComboBox1->currentText().toStdString());
    const std::optional<QString> target =
        dialogs_.saveFile(SongFolder, QString::fromStdString(proposed));
    if (!target) return;
    LrcHeader header{Edit2->bytes(), Edit3->bytes(), Edit4->bytes(), Edit5->bytes()};
    saveLrcFile(target->toStdString(), header, StringGrid1->gridModel()->table().lines());
}
