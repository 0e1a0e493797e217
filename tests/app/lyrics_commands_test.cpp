// Open lyrics and Save through the window, with fake dialogs and real files.
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/widgets/byte_line_edit.h"
#include "app/widgets/glyph_button.h"
#include "support/test_files.h"
#include "support/window_fixture.h"

using namespace core;

namespace {

// The entries are the 1-based places in the open dialog's filter string: the text filter comes
// first, the lyrics filter second. openFailuresChangeNothing also uses these numbers as a running
// count, so they have to stay 1 and 2.
constexpr int kTextEntry = 1;
constexpr int kLyricsEntry = 2;

// Returns the full path, so a call can stand directly in the file list given to openLyrics.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    return writeTestFile(dir.filePath(name), bytes);
}

// The grid's lyric rows as "cell|cell|cell|cell|cell" lines of bytes.
QStringList gridRows(const TForm1& form) {
    QStringList rows;
    const LyricsGridModel& model = *form.StringGrid1->gridModel();
    // Row 0 is not a lyric row, so the walk starts at 1 and a model with four grid rows gives
    // three strings.
    for (int row = 1; row < model.gridRowCount(); ++row) {
        QStringList cells;
        // Columns 0 to 3 hold the time tags and the last one the text, so a row with only text
        // reads "||||words" and one with a single tag reads "[00:01.00]||||words".
        for (int column = 0; column < 5; ++column) {
            cells << QString::fromStdString(model.cell(column, row));
        }
        rows << cells.join('|');
    }
    return rows;
}

// The four song boxes in the order a saved file lists them: title, artist, album, offset. Bytes
// are taken rather than shown text, so a change of encoding would count as a difference.
QStringList boxes(const TForm1& form) {
    QStringList out;
    for (const ByteLineEdit* box : {form.Edit2, form.Edit3, form.Edit4, form.Edit5}) {
        out << QString::fromStdString(box->bytes());
    }
    return out;
}

// The answer has to be queued before the click, because the click itself runs the dialog and takes
// it. The entry is the filter the fake dialog reports as selected.
void openLyrics(WindowFixture& w, const QStringList& files, int entry) {
    w.dialogs.openAnswers.push_back(OpenChoice{files, entry});
    w.form->epEfTrBtn9->click();
}

// A document of three lines and four song boxes, typed into a fresh window.
void fillDocument(TForm1& form) {
    LyricsGridModel& model = *form.StringGrid1->gridModel();
    // The count includes row 0, so 4 leaves three lyric rows.
    model.setGridRowCount(4);
    // The three rows differ on purpose: row 1 has two tags and a text, row 2 a text without a tag,
    // row 3 a tag without a text. Edit4, the album, stays empty.
    model.setCell(0, 1, "[00:01.00]");
    model.setCell(1, 1, "[00:09.00]");
    model.setCell(kTextColumn, 1, "one");
    model.setCell(kTextColumn, 2, "two");
    model.setCell(0, 3, "[00:03.00]");
    form.Edit2->setBytes("Title");
    form.Edit3->setBytes("Artist");
    form.Edit5->setBytes("-500");
}

}  // namespace

// Qt Test calls a slot ending in _data first and then runs the slot of the same name once for each
// row it added. Each test builds its own window, so no document carries over from one row to the
// next.
class LyricsCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void openReadsByTheChosenFileType_data();
    void openReadsByTheChosenFileType();
    void openTakesTheFirstOfSeveralFiles();
    void openFailuresChangeNothing_data();
    void openFailuresChangeNothing();
    void openKeepsLegacyChineseBytes();
    void openTextConvertsTheKeptBoxes_data();
    void openTextConvertsTheKeptBoxes();
    void saveWritesTheDocumentExactly();
    void saveProposesTheSongsLyricsName_data();
    void saveProposesTheSongsLyricsName();
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
    void savedFileOpensBackUnchanged();
};

void LyricsCommandsTest::openReadsByTheChosenFileType_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("boxes");

    // A text file has no headers, so opening one must leave the boxes as fillDocument filled them.
    const QStringList kept = {"Title", "Artist", "", "-500"};
    // A lyrics file replaces all four boxes: a header it lacks empties its box instead of keeping
    // the old value.
    const QStringList song = {"Song", "", "", ""};
    // One content for all the file type rows below. Read as lyrics its header goes to the title
    // box and two rows remain; read as text its three lines all become rows with nothing in the
    // tag columns.
    const QByteArray lrc("[ti:Song]\r\n[00:01.00]Hi\r\nplain\r\n");
    const QStringList lrcRows = {"[00:01.00]||||Hi", "||||plain"};
    const QStringList textRows = {"||||[ti:Song]", "||||[00:01.00]Hi", "||||plain"};
    QTest::newRow("text: blanks trimmed, blank lines skipped")
        << "lyrics.txt" << QByteArray(" \tfirst line \r\n\r\n  \r\nsecond\r\n") << kTextEntry
        << QStringList{"||||first line", "||||second"} << kept;
    // The lone CR at the end counts as a line end and must not show up in the cell.
    QTest::newRow("text: tagged line goes whole into the text")
        << "lyrics.txt" << QByteArray("[00:01.00]Hello\r") << kTextEntry
        << QStringList{"||||[00:01.00]Hello"} << kept;
    // The three empty rows come from fillDocument's three lines: with no line to put in, the cells
    // are cleared but the row count stays.
    QTest::newRow("text: only blank lines empty the rows and keep their number")
        << "lyrics.txt" << QByteArray("\r\n   \r\n") << kTextEntry
        << QStringList{"||||", "||||", "||||"} << kept;
    QTest::newRow("text: LF line ends")
        << "lyrics.txt" << QByteArray("first\nsecond\n\nthird") << kTextEntry
        << QStringList{"||||first", "||||second", "||||third"} << kept;
    QTest::newRow("lrc: headers and tags")
        << "lyrics.lrc"
        << QByteArray(
               "[ti:Song]\r\n[ar:Singer]\r\n[offset:250]\r\n[00:01.00][00:02.00]Hi\r\n"
               "[00:03.00][00:04.00][00:05.00]Three\r\n")
        << kLyricsEntry
        << QStringList{"[00:01.00]|[00:02.00]|||Hi", "[00:03.00]|[00:04.00]|[00:05.00]||Three"}
        << QStringList{"Song", "Singer", "", "250"};
    // Tags stay as the file spells them: "[0:10]" is not padded and "[00:05.123]" keeps its third
    // decimal. A tag with no words after it still makes a row.
    QTest::newRow("lrc: LF line ends, downloaded tags, untimed and tags-only lines")
        << "lyrics.lrc" << QByteArray("[ti:Song]\n[00:05.123]Ms\n[0:10]Short\nplain\n[00:12]\n")
        << kLyricsEntry
        << QStringList{"[00:05.123]||||Ms", "[0:10]||||Short", "||||plain", "[00:12]||||"} << song;
    QTest::newRow("lrc: words without a tag are untimed rows")
        << "lyrics.lrc" << QByteArray("just words\r\n") << kLyricsEntry
        << QStringList{"||||just words"} << QStringList{"", "", "", ""};
    // The file's name decides, whatever entry the dialog remembered.
    QTest::newRow(".lrc under the text entry")
        << "lyrics.lrc" << lrc << kTextEntry << lrcRows << song;
    QTest::newRow(".LRC in capitals") << "LYRICS.LRC" << lrc << kTextEntry << lrcRows << song;
    QTest::newRow(".txt under the lyrics entry")
        << "lyrics.txt" << lrc << kLyricsEntry << textRows << kept;
    QTest::newRow(".Txt in mixed case") << "lyrics.Txt" << lrc << kLyricsEntry << textRows << kept;
    QTest::newRow("no extension, text entry") << "lyrics" << lrc << kTextEntry << textRows << kept;
    QTest::newRow("no extension, lyrics entry")
        << "lyrics" << lrc << kLyricsEntry << lrcRows << song;
    // Only the last extension counts. Here it is ".bak", which is neither type, so the dialog's
    // entry decides, as it does for a name without an extension.
    QTest::newRow("other extension, lyrics entry")
        << "lyrics.lrc.bak" << lrc << kLyricsEntry << lrcRows << song;
}

void LyricsCommandsTest::openReadsByTheChosenFileType() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(int, entry);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, boxes);
    WindowFixture w;
    // The window starts with a filled document, so anything the open wrongly keeps or wrongly
    // clears shows in the comparisons.
    fillDocument(*w.form);
    QTemporaryDir dir;
    openLyrics(w, {writeFile(dir, name, content)}, entry);
    QCOMPARE(w.dialogs.errorBoxes, QStringList{});
    QCOMPARE(gridRows(*w.form), rows);
    // The fetched column named boxes hides the function of that name, hence the leading "::".
    QCOMPARE(::boxes(*w.form), boxes);
    QCOMPARE(w.dialogs.openCalls.back().filter,
             QStringLiteral("文本文件(*.txt)|*.txt|歌词文件(*.lrc)|*.lrc"));
}

void LyricsCommandsTest::openTakesTheFirstOfSeveralFiles() {
    WindowFixture w;
    QTemporaryDir dir;
    const QString first = writeFile(dir, "a.lrc", "[00:01.00]first\r\n");
    const QString second = writeFile(dir, "b.lrc", "[00:02.00]second\r\n");
    openLyrics(w, {first, second}, kLyricsEntry);
    // Exactly one row is expected, so a second file appended to the first would fail here too.
    QCOMPARE(gridRows(*w.form), QStringList{"[00:01.00]||||first"});
}

void LyricsCommandsTest::openFailuresChangeNothing_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("vanished after the dialog") << "missing"
                                               << "File not found.";
    // An empty message means that its wording is not checked; an error box is still required.
    QTest::newRow("a folder") << "folder"
                              << "";
    QTest::newRow("unreadable") << "unreadable"
                                << "File access denied.";
    QTest::newRow("over 100 MB (4 GB, sparse)") << "huge"
                                                << "文件太大（超过100 MB），不能打开!";
}

void LyricsCommandsTest::openFailuresChangeNothing() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    // Root passes over permission bits, so chmod 0 would not make the file unreadable.
    if (kind == "unreadable" && ::geteuid() == 0) QSKIP("root reads every file");
    WindowFixture w;
    fillDocument(*w.form);
    const QStringList rowsBefore = gridRows(*w.form);
    const QStringList boxesBefore = boxes(*w.form);
    QTemporaryDir dir;
    // This file is never written, which is all the "missing" kind needs; the other kinds replace
    // the path.
    QString path = dir.filePath("gone.lrc");
    if (kind == "folder") path = dir.path();
    if (kind == "unreadable") {
        path = writeFile(dir, "locked.lrc", "[00:01.00]x\r\n");
        ::chmod(path.toLocal8Bit().constData(), 0);
    }
    if (kind == "huge") {
        path = writeFile(dir, "huge.txt", "[00:01.00]x\r\n");
        // The resize extends the file without writing 4 GB of data. The qint64 keeps the product
        // from overflowing int: 4 * 1024 * 1024 * 1024 is 2^32, which cut to 32 bits would be 0
        // and look like an empty file.
        QVERIFY(QFile::resize(path, qint64{4} * 1024 * 1024 * 1024));
    }
    for (int entry : {kTextEntry, kLyricsEntry}) {
        openLyrics(w, {path}, entry);
        // Each pass must add one error box. The entries are 1 and 2, so the total after a pass
        // equals the entry: one box after the text entry, two after the lyrics entry.
        QCOMPARE(w.dialogs.errorBoxes.size(), entry);
        if (!message.isEmpty()) QCOMPARE(w.dialogs.errorBoxes.back(), message);
        QCOMPARE(gridRows(*w.form), rowsBefore);
        QCOMPARE(boxes(*w.form), boxesBefore);
    }
    w.dialogs.openAnswers.push_back(std::nullopt);  // cancelled
    w.form->epEfTrBtn9->click();
    QCOMPARE(gridRows(*w.form), rowsBefore);
}

// Checks both sides of the encoding: the window shows the decoded characters, and saving gives
// back the same GBK bytes, with the headers the source lacked added empty.
void LyricsCommandsTest::openKeepsLegacyChineseBytes() {
    WindowFixture w;
    QTemporaryDir dir;
    // "歌" and "词" in GBK: not valid UTF-8, so the document is GB18030.
    const QByteArray gbk("[ti:\xB8\xE8]\r\n[00:01.00]\xB8\xE8\xB4\xCA\r\n");
    const QString source = writeFile(dir, "gbk.lrc", gbk);
    openLyrics(w, {source}, kLyricsEntry);
    QCOMPARE(w.form->Edit2->text(), QStringLiteral("歌"));
    // The Qt index counts from the first lyric row and takes the row first, unlike cell(column,
    // row), where that same line is row 1.
    QCOMPARE(w.form->StringGrid1->gridModel()->index(0, kTextColumn).data().toString(),
             QStringLiteral("歌词"));

    const QString saved = dir.filePath("out.lrc");
    w.dialogs.saveAnswers.push_back(saved);
    w.form->epEfTrBtn10->click();
    QCOMPARE(readTestFile(saved),
             QByteArray(
                 "[ti:\xB8\xE8]\r\n[ar:]\r\n[al:]\r\n[offset:]\r\n[00:01.00]\xB8\xE8\xB4\xCA\r\n"));
}

// In each row lrc is opened first and text second; saved is the file expected afterwards, with the
// boxes from the first and the line from the second.
void LyricsCommandsTest::openTextConvertsTheKeptBoxes_data() {
    QTest::addColumn<QByteArray>("lrc");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("titleShown");
    QTest::addColumn<QByteArray>("saved");

    // 歌 and 你好 in both encodings; 0x80 is no character in either.
    const QByteArray songUtf8("\xE6\xAD\x8C"), songGbk("\xB8\xE8");
    const QByteArray helloUtf8("\xE4\xBD\xA0\xE5\xA5\xBD"), helloGbk("\xC4\xE3\xBA\xC3");
    // Builds both the input and the expected file, so the two differ only in title, album and
    // lyric line. Singer and offset are plain ASCII, the same bytes in both encodings.
    const auto file = [](const QByteArray& title, const QByteArray& album, const QByteArray& line) {
        return "[ti:" + title + "]\r\n[ar:Singer]\r\n[al:" + album + "]\r\n[offset:-5]\r\n" + line +
               "\r\n";
    };
    // The text file sets the document's encoding, so the kept title is recoded from E6 AD 8C to B8
    // E8 and still shows the same character.
    QTest::newRow("UTF-8 boxes, GB18030 text")
        << file(songUtf8, "A", "[00:01.00]x") << helloGbk << QStringLiteral("歌")
        << file(songGbk, "A", helloGbk);
    // The character before the stray byte is converted, while 0x80 itself passes through unchanged
    // instead of being dropped or replaced.
    QTest::newRow("GB18030 boxes with a stray byte, UTF-8 text")
        << file(songGbk, songGbk + "\x80", "[00:01.00]x") << helloUtf8 << QStringLiteral("歌")
        << file(songUtf8, songUtf8 + "\x80", helloUtf8);
    // ASCII alone is valid UTF-8, so even a text with no Chinese in it turns the GB18030 title
    // into UTF-8.
    QTest::newRow("GB18030 boxes, plain ASCII text (a UTF-8 document)")
        << file(songGbk, "A", "[00:01.00]x") << QByteArray("words") << QStringLiteral("歌")
        << file(songUtf8, "A", "words");
    QTest::newRow("same encoding: bytes untouched, stray byte included")
        << file(songGbk, "\x80" + songGbk, "[00:01.00]x") << helloGbk << QStringLiteral("歌")
        << file(songGbk, "\x80" + songGbk, helloGbk);
}

void LyricsCommandsTest::openTextConvertsTheKeptBoxes() {
    QFETCH(QByteArray, lrc);
    QFETCH(QByteArray, text);
    QFETCH(QString, titleShown);
    QFETCH(QByteArray, saved);
    WindowFixture w;
    QTemporaryDir dir;
    // The order matters: the lyrics file fills the boxes, and the text file then replaces the rows
    // and keeps those boxes.
    openLyrics(w, {writeFile(dir, "song.lrc", lrc)}, kLyricsEntry);
    openLyrics(w, {writeFile(dir, "words.txt", text)}, kTextEntry);
    QCOMPARE(w.dialogs.errorBoxes, QStringList{});
    QCOMPARE(w.form->Edit2->text(), titleShown);
    QCOMPARE(w.form->Edit3->text(), QStringLiteral("Singer"));

    // The shown title cannot tell the encodings apart, so the boxes' bytes are checked through a
    // saved file.
    const QString target = dir.filePath("out.lrc");
    w.dialogs.saveAnswers.push_back(target);
    w.form->epEfTrBtn10->click();
    QCOMPARE(readTestFile(target), saved);
}

void LyricsCommandsTest::saveWritesTheDocumentExactly() {
    WindowFixture w;
    fillDocument(*w.form);
    // Column 2 is a tag column. Its content is written as it stands, straight before the text with
    // nothing between, which gives "not a tagtwo" below.
    w.form->StringGrid1->gridModel()->setCell(2, 2, "not a tag");
    QTemporaryDir dir;
    const QString target = dir.filePath("song");  // no extension is added
    w.dialogs.saveAnswers.push_back(target);
    const QStringList rowsBefore = gridRows(*w.form);
    w.form->epEfTrBtn10->click();
    QCOMPARE(readTestFile(target),
             QByteArray("[ti:Title]\r\n[ar:Artist]\r\n[al:]\r\n[offset:-500]\r\n"
                        "[00:01.00][00:09.00]one\r\n"
                        "not a tagtwo\r\n"
                        "[00:03.00]\r\n"));
    QCOMPARE(gridRows(*w.form), rowsBefore);
    QVERIFY(!QFile::exists(target + ".lrc"));

    w.dialogs.saveAnswers.push_back(std::nullopt);  // cancelled: nothing written
    w.form->epEfTrBtn10->click();
    // The folder still lists only the first save, so the cancelled one created no file under
    // another name either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"song"});
}

void LyricsCommandsTest::saveProposesTheSongsLyricsName_data() {
    QTest::addColumn<QStringList>("songs");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("no song") << QStringList{} << ""
                             << ".lrc";
    QTest::newRow("mp3") << QStringList{"/music/a.mp3"} << "/music"
                         << "/music/a.lrc";
    QTest::newRow("no extension") << QStringList{"/music/song"} << "/music"
                                  << "/music/song.lrc";
    // The dot belongs to the folder's name, so nothing is cut from "song" and ".lrc" is simply
    // added.
    QTest::newRow("dot in a folder") << QStringList{"/music/album.v2/song"} << "/music/album.v2"
                                     << "/music/album.v2/song.lrc";
    // Only the last extension is replaced: "a.b.mp3" becomes "a.b.lrc", not "a.lrc".
    QTest::newRow("root folder") << QStringList{"/a.b.mp3"} << "/"
                                 << "/a.b.lrc";
}

void LyricsCommandsTest::saveProposesTheSongsLyricsName() {
    QFETCH(QStringList, songs);
    QFETCH(QString, folder);
    QFETCH(QString, proposed);
    WindowFixture w;
    if (!songs.isEmpty()) {
        // The songs are never created on disk; the proposal is built from their paths.
        w.dialogs.openAnswers.push_back(OpenChoice{songs, 1});
        w.form->epEfTrBtn1Click();
    }
    // No save answer is queued, since only what the dialog was asked matters here.
    w.form->epEfTrBtn10->click();
    QCOMPARE(w.dialogs.saveCalls.size(), size_t{1});
    QCOMPARE(w.dialogs.saveCalls[0].folder, folder);
    // The proposed name carries the whole path, not just the last part.
    QCOMPARE(w.dialogs.saveCalls[0].fileName, proposed);
}

void LyricsCommandsTest::failedSaveKeepsTheOldFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("onto a folder") << "folder";
    QTest::newRow("into a read-only folder") << "readonly";
}

void LyricsCommandsTest::failedSaveKeepsTheOldFile() {
    QFETCH(QString, kind);
    // Root ignores the folder's missing write permission, so the save would succeed.
    if (kind == "readonly" && ::geteuid() == 0) QSKIP("root writes into every folder");
    WindowFixture w;
    fillDocument(*w.form);
    QTemporaryDir dir;
    QString target = dir.filePath("folder.lrc");
    QByteArray oldBytes;
    // A folder already bears the target's name, so no file can be written there. oldBytes stays
    // empty in this case, which later skips the content check.
    if (kind == "folder") {
        QDir(dir.path()).mkdir("folder.lrc");
    } else {
        oldBytes = "[ti:old]\r\n";
        // The old file must be written before the folder loses its write permission. Mode 0555
        // then bars creating, renaming or deleting entries in the folder, while the file's own
        // permissions stay as they were.
        target = writeFile(dir, "old.lrc", oldBytes);
        ::chmod(dir.path().toLocal8Bit().constData(), 0555);
    }
    w.dialogs.saveAnswers.push_back(target);
    w.form->epEfTrBtn10->click();
    ::chmod(dir.path().toLocal8Bit().constData(), 0755);
    // The folder is writable again before the first check, because a failing QCOMPARE leaves the
    // function at once and QTemporaryDir could not then delete the old file.
    QCOMPARE(w.dialogs.errorBoxes.size(), qsizetype{1});
    if (!oldBytes.isEmpty()) QCOMPARE(readTestFile(target), oldBytes);
    // Nothing left behind besides what was there.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
    // The document in the window also survives the failed save, so the user can try another place.
    QCOMPARE(w.form->Edit2->bytes(), std::string("Title"));
}

void LyricsCommandsTest::savedFileOpensBackUnchanged() {
    WindowFixture w;
    fillDocument(*w.form);
    // fillDocument leaves row 2 without a tag and row 3 without a text; both are filled in here,
    // so each row goes through the file with a tag and words.
    w.form->StringGrid1->gridModel()->setCell(0, 2, "[00:02.00]");  // every row carries a tag
    w.form->StringGrid1->gridModel()->setCell(kTextColumn, 3, "three");
    const QStringList rows = gridRows(*w.form);
    const QStringList values = boxes(*w.form);
    QTemporaryDir dir;
    const QString path = dir.filePath("round.lrc");
    w.dialogs.saveAnswers.push_back(path);
    w.form->epEfTrBtn10->click();

    // A second window opens the file, so what it shows can only come from the saved bytes and not
    // from the first document.
    WindowFixture other;
    openLyrics(other, {path}, kLyricsEntry);
    QCOMPARE(gridRows(*other.form), rows);
    QCOMPARE(boxes(*other.form), values);
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(LyricsCommandsTest)
#include "lyrics_commands_test.moc"
