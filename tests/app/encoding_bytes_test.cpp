// Cells and song information boxes hold bytes. Bytes the user did not edit come back exactly as
// they were put in, whatever they are; typed text is stored in the document's encoding, so a
// saved file never mixes two encodings.
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/widgets/byte_line_edit.h"
#include "app/widgets/glyph_button.h"
#include "support/test_files.h"
#include "support/window_fixture.h"

using namespace core;

namespace {

// "歌词" in GB18030, then a byte that no GB18030 text encodes back to (it shows as a
// replacement character), so a decode-encode round trip cannot go unnoticed.
const std::string kGbkWithStrayByte = "\xB8\xE8\xB4\xCA\x80";
// The same character takes three bytes in UTF-8 and two in GB18030, so comparing stored bytes
// shows which encoding typed text was turned into.
const std::string kSongUtf8 = "\xE6\xAD\x8C";  // 歌
const std::string kSongGb18030 = "\xB8\xE8";   // 歌

// Cell means typing through an open cell editor, ClosedCell sends the text to the grid itself, and
// Box uses a line edit outside the grid. untouchedBytesStay tests for Cell only and treats any
// other value as Box, so a ClosedCell row there would exercise a box.
enum class Place { Cell, ClosedCell, Box };
// The two Editor values belong with Place::Cell and FocusedAndCursorMoved with Place::Box;
// Displayed fits both. The tests don't reject other pairs: a cell with FocusedAndCursorMoved would
// simply open the editor and close it with Return.
enum class Untouched {
    Displayed,
    EditorOpenedAndClosed,
    EditorLeftByDownKey,
    FocusedAndCursorMoved
};

}  // namespace

// Qt Test stores column values by meta-type, so addColumn and QFETCH need these types registered.
// The macro specializes a Qt template, which is why these lines stand outside the unnamed
// namespace and ahead of the first use.
Q_DECLARE_METATYPE(Place)
Q_DECLARE_METATYPE(Untouched)
Q_DECLARE_METATYPE(TextEncoding)
Q_DECLARE_METATYPE(std::string)

class EncodingBytesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs each slot with the one of the same name ending in _data and runs it once per
    // row, so a renamed test must have both names changed together.
    void untouchedBytesStay_data();
    void untouchedBytesStay();
    void typedChineseTakesTheDocumentEncoding_data();
    void typedChineseTakesTheDocumentEncoding();
    void openedFileDecidesTheEncoding_data();
    void openedFileDecidesTheEncoding();

private:
    // What an input method sends: the composition shown while typing (if any), then the text.
    static void commitText(QWidget* target, const QString& text, bool composeFirst = false) {
        // The first event carries only preedit text and commits nothing. sendEvent delivers
        // synchronously, so the target has handled the composition before the commit follows, and
        // callers can check the result as soon as this returns.
        if (composeFirst) {
            QInputMethodEvent composing(QStringLiteral("ge"), {});
            QCoreApplication::sendEvent(target, &composing);
        }
        // A default-constructed event has an empty preedit string, so besides inserting the text
        // it ends a composition still being shown.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(target, &commit);
    }
};

void EncodingBytesTest::untouchedBytesStay_data() {
    QTest::addColumn<Place>("place");
    QTest::addColumn<Untouched>("handling");

    QTest::newRow("cell shown") << Place::Cell << Untouched::Displayed;
    QTest::newRow("cell editor opened and closed")
        << Place::Cell << Untouched::EditorOpenedAndClosed;
    QTest::newRow("cell editor left by Down") << Place::Cell << Untouched::EditorLeftByDownKey;
    QTest::newRow("box shown") << Place::Box << Untouched::Displayed;
    QTest::newRow("box focused, cursor moved") << Place::Box << Untouched::FocusedAndCursorMoved;
}

void EncodingBytesTest::untouchedBytesStay() {
    QFETCH(Place, place);
    QFETCH(Untouched, handling);

    // Each data row builds its own window, so the encoding, cells and boxes of one row can't leak
    // into the next.
    WindowFixture fixture;
    TForm1& form = *fixture.form;
    // The encoding comes before the bytes, because B8 E8 B4 CA reads as 歌词 only when decoded as
    // GB18030.
    form.setDocumentEncoding(TextEncoding::Gb18030);
    LyricsGridModel* model = form.StringGrid1->gridModel();
    // Three rows leave one below row 1, so the Down key has somewhere to go.
    model->setGridRowCount(3);

    if (place == Place::Cell) {
        // setCell takes the column first and counts rows so that its row 1 is row 0 of the model
        // index used below, which takes the row first.
        model->setCell(kTextColumn, 1, kGbkWithStrayByte);
        // Only the start is compared, since the stray byte adds something after the two
        // characters. The check proves that the bytes really were decoded for display before the
        // test goes on to show that they survive it.
        QVERIFY(model->data(model->index(0, kTextColumn), Qt::DisplayRole)
                    .toString()
                    .startsWith("歌词"));
        form.StringGrid1->setFocus();
        form.StringGrid1->setCurrentCell(kTextColumn, 1);
        if (handling != Untouched::Displayed) {
            QTest::keyClick(form.StringGrid1, Qt::Key_Return);
            // The open editor is looked up as a child of the grid's viewport; finding none means
            // Return didn't open it.
            auto* editor = form.StringGrid1->viewport()->findChild<QLineEdit*>();
            QVERIFY(editor != nullptr);
            // End moves the cursor without changing the text, so the editor has been used but
            // holds no edit.
            QTest::keyClick(editor, Qt::Key_End);
            QTest::keyClick(
                editor, handling == Untouched::EditorLeftByDownKey ? Qt::Key_Down : Qt::Key_Return);
            // The check is retried while events are processed, so the editor may close a little
            // after the key press.
            QTRY_VERIFY(!form.StringGrid1->isEditorOpen());
        }
        // An editor that wrote its displayed text back on closing would fail here, because the
        // replacement character doesn't encode back to 0x80.
        QCOMPARE(model->cell(kTextColumn, 1), kGbkWithStrayByte);
    } else {
        form.Edit2->setBytes(kGbkWithStrayByte);
        QVERIFY(form.Edit2->text().startsWith("歌词"));
        if (handling == Untouched::FocusedAndCursorMoved) {
            form.Edit2->setFocus();
            QTest::keyClick(form.Edit2, Qt::Key_Home);
            QTest::keyClick(form.Edit2, Qt::Key_Right);
            QTest::keyClick(form.StringGrid1, Qt::Key_Tab);
        }
        // Switching to UTF-8 and back makes the box show the same bytes under another encoding. A
        // box that kept only its decoded text would lose them on the way, as they aren't valid
        // UTF-8.
        form.setDocumentEncoding(TextEncoding::Utf8);
        form.setDocumentEncoding(TextEncoding::Gb18030);
        QCOMPARE(form.Edit2->bytes(), kGbkWithStrayByte);
    }
}

void EncodingBytesTest::typedChineseTakesTheDocumentEncoding_data() {
    QTest::addColumn<Place>("place");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<std::string>("before");
    QTest::addColumn<std::string>("after");
    QTest::addColumn<bool>("composeFirst");

    // Typing at the end must keep what is there: 61 becomes 61 E6 AD 8C.
    QTest::newRow("cell, UTF-8 document")
        << Place::Cell << TextEncoding::Utf8 << std::string("a") << "a" + kSongUtf8 << false;
    // B4 CA is 词 in GB18030, so the cell must end as B4 CA B8 E8, with old and new text in one
    // encoding.
    QTest::newRow("cell, GB18030 document")
        << Place::Cell << TextEncoding::Gb18030 << std::string("\xB4\xCA")
        << "\xB4\xCA" + kSongGb18030 << false;
    // Typing straight into a cell without opening its editor first starts a new text.
    QTest::newRow("closed cell, UTF-8 document")
        << Place::ClosedCell << TextEncoding::Utf8 << std::string("a") << kSongUtf8 << false;
    QTest::newRow("closed cell, GB18030 document")
        << Place::ClosedCell << TextEncoding::Gb18030 << std::string("\xB4\xCA") << kSongGb18030
        << false;
    // The composition must neither remain in the cell nor bring the old text back: B4 CA is
    // replaced by B8 E8 alone, with no trace of "ge".
    QTest::newRow("closed cell, after a composition")
        << Place::ClosedCell << TextEncoding::Gb18030 << std::string("\xB4\xCA") << kSongGb18030
        << true;
    QTest::newRow("box, UTF-8 document")
        << Place::Box << TextEncoding::Utf8 << std::string("a") << "a" + kSongUtf8 << false;
    QTest::newRow("box, GB18030 document")
        << Place::Box << TextEncoding::Gb18030 << std::string("\xB4\xCA")
        << "\xB4\xCA" + kSongGb18030 << false;
}

void EncodingBytesTest::typedChineseTakesTheDocumentEncoding() {
    QFETCH(Place, place);
    QFETCH(TextEncoding, encoding);
    QFETCH(std::string, before);
    QFETCH(std::string, after);
    QFETCH(bool, composeFirst);

    WindowFixture fixture;
    TForm1& form = *fixture.form;
    form.setDocumentEncoding(encoding);
    if (place == Place::ClosedCell) {
        LyricsGridModel* model = form.StringGrid1->gridModel();
        model->setCell(kTextColumn, 1, before);
        form.StringGrid1->setFocus();
        form.StringGrid1->setCurrentCell(kTextColumn, 1);
        // Qt offers input method input only to widgets with this attribute. Since commitText sends
        // its events directly and would bypass that condition, it is checked separately.
        QVERIFY(form.StringGrid1->testAttribute(Qt::WA_InputMethodEnabled));
        commitText(form.StringGrid1, QStringLiteral("歌"), composeFirst);
        // The editor is still open when the cell is compared, so the typed text has to reach the
        // model at once, without waiting for Return.
        QVERIFY(form.StringGrid1->isEditorOpen());
        QCOMPARE(model->cell(kTextColumn, 1), after);
    } else if (place == Place::Cell) {
        LyricsGridModel* model = form.StringGrid1->gridModel();
        model->setCell(kTextColumn, 1, before);
        form.StringGrid1->setFocus();
        form.StringGrid1->setCurrentCell(kTextColumn, 1);
        QTest::keyClick(form.StringGrid1, Qt::Key_Return);
        auto* editor = form.StringGrid1->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor != nullptr);
        // Passing false moves the cursor to the end without selecting. A selection left in place
        // would be replaced by the committed text, and the bytes in "before" would be lost.
        editor->end(false);
        commitText(editor, QStringLiteral("歌"));
        QCOMPARE(model->cell(kTextColumn, 1), after);
    } else {
        form.Edit3->setBytes(before);
        form.Edit3->setFocus();
        form.Edit3->end(false);
        commitText(form.Edit3, QStringLiteral("歌"));
        QCOMPARE(form.Edit3->bytes(), after);
    }
}

// The file decides the document's encoding: what its boxes and cells show, and what a character
// typed afterwards is saved as. Save writes one encoding; a UTF-16 file is saved as UTF-8.
void EncodingBytesTest::openedFileDecidesTheEncoding_data() {
    // "lyricShown" is the text of the first lyric row only; later lines of a file are checked
    // through the bytes in "saved".
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("lyricShown");
    QTest::addColumn<QByteArray>("saved");

    const QByteArray songUtf8("\xE6\xAD\x8C"), songGbk("\xB8\xE8");  // 歌
    const QByteArray wordUtf8("\xE8\xAF\x8D"), wordGbk("\xB4\xCA");  // 词, typed into a box
    // Builds both the input files and the expected results. Saving is expected to write all four
    // tags even when empty, so the UTF-16 and UTF-32 inputs, which have only a title, still come
    // back with the full header.
    const auto lrc = [](const QByteArray& title, const QByteArray& artist,
                        const QByteArray& lines) {
        return "[ti:" + title + "]\r\n[ar:" + artist + "]\r\n[al:]\r\n[offset:]\r\n" + lines;
    };
    // Writes a byte order mark, then two bytes per code unit: 歌 (U+6B4C) becomes 6B 4C in
    // big-endian order and 4C 6B in little-endian. The count-and-character constructor keeps the
    // zero high byte of ASCII characters, so '[' gives 00 5B.
    const auto utf16 = [](const QString& text, bool bigEndian) {
        QByteArray bytes(bigEndian ? "\xFE\xFF" : "\xFF\xFE");
        for (const QChar c : text) {
            const char high = static_cast<char>(c.unicode() >> 8);
            const char low = static_cast<char>(c.unicode() & 0xFF);
            bytes += bigEndian ? QByteArray{1, high} + low : QByteArray{1, low} + high;
        }
        return bytes;
    };
    const auto utf32 = [](const QString& text, bool bigEndian) {
        // The marks contain zero bytes, so the length is given explicitly; without it the
        // big-endian mark would be cut to nothing.
        QByteArray bytes =
            bigEndian ? QByteArray("\0\0\xFE\xFF", 4) : QByteArray("\xFF\xFE\0\0", 4);
        for (const char32_t c : text.toUcs4()) {
            for (int k = 0; k < 4; ++k) {
                // Big-endian shifts run 24, 16, 8, 0 and little-endian 0, 8, 16, 24, so 歌 becomes
                // 00 00 6B 4C or 4C 6B 00 00.
                const int shift = 8 * (bigEndian ? 3 - k : k);
                bytes += static_cast<char>((c >> shift) & 0xFF);
            }
        }
        return bytes;
    };
    const QString utf16Text = QStringLiteral("[ti:歌]\r\n[00:01.00]歌词\r\n");

    // Here, as in the other rows, the artist is empty in the input and 词 in the result, because
    // the test types that word into the artist box before saving.
    QTest::newRow("clean UTF-8") << lrc(songUtf8, "", "[00:01.00]" + songUtf8 + wordUtf8 + "\r\n")
                                 << TextEncoding::Utf8 << QStringLiteral("歌词")
                                 << lrc(songUtf8, wordUtf8,
                                        "[00:01.00]" + songUtf8 + wordUtf8 + "\r\n");
    QTest::newRow("GBK") << lrc(songGbk, "", "[00:01.00]" + songGbk + wordGbk + "\r\n")
                         << TextEncoding::Gb18030 << QStringLiteral("歌词")
                         << lrc(songGbk, wordGbk, "[00:01.00]" + songGbk + wordGbk + "\r\n");
    // The whole file is weighed: one stray byte (a Latin-1 "é") keeps a UTF-8 file UTF-8.
    QTest::newRow("UTF-8 with one stray byte")
        << lrc(songUtf8, "", "[00:01.00]caf\xE9 " + songUtf8 + wordUtf8 + "\r\n")
        << TextEncoding::Utf8 << QStringLiteral("caf\uFFFD 歌词")
        << lrc(songUtf8, wordUtf8, "[00:01.00]caf\xE9 " + songUtf8 + wordUtf8 + "\r\n");
    // Four characters in UTF-8, counting the title, stand against one in GBK. The minority word
    // keeps its own bytes on saving, since nobody edited it.
    QTest::newRow("mostly UTF-8, one GBK word")
        << lrc(songUtf8, "",
               "[00:01.00]" + songUtf8 + wordUtf8 + songUtf8 + "\r\n[00:02.00]" + wordGbk + "\r\n")
        << TextEncoding::Utf8 << QStringLiteral("歌词歌")
        << lrc(songUtf8, wordUtf8,
               "[00:01.00]" + songUtf8 + wordUtf8 + songUtf8 + "\r\n[00:02.00]" + wordGbk + "\r\n");
    QTest::newRow("mostly GBK, one UTF-8 word")
        << lrc(songGbk, "",
               "[00:01.00]" + songGbk + wordGbk + songGbk + "\r\n[00:02.00]" + songUtf8 + "\r\n")
        << TextEncoding::Gb18030 << QStringLiteral("歌词歌")
        << lrc(songGbk, wordGbk,
               "[00:01.00]" + songGbk + wordGbk + songGbk + "\r\n[00:02.00]" + songUtf8 + "\r\n");
    QTest::newRow("UTF-16 LE") << utf16(utf16Text, false) << TextEncoding::Utf8
                               << QStringLiteral("歌词")
                               << lrc(songUtf8, wordUtf8,
                                      "[00:01.00]" + songUtf8 + wordUtf8 + "\r\n");
    // A UTF-8 mark in front of GBK text: the text decides, and the typed word is saved in GBK
    // too (the mark is not written back).
    QTest::newRow("UTF-8 mark, GBK text")
        << "\xEF\xBB\xBF" + lrc(songGbk, "", "[00:01.00]" + songGbk + wordGbk + "\r\n")
        << TextEncoding::Gb18030 << QStringLiteral("歌词")
        << lrc(songGbk, wordGbk, "[00:01.00]" + songGbk + wordGbk + "\r\n");
    // This mark starts with FF FE, which is also the whole UTF-16 LE mark, so the row fails if the
    // shorter mark is accepted first.
    QTest::newRow("UTF-32 LE") << utf32(utf16Text, false) << TextEncoding::Utf8
                               << QStringLiteral("歌词")
                               << lrc(songUtf8, wordUtf8,
                                      "[00:01.00]" + songUtf8 + wordUtf8 + "\r\n");
    QTest::newRow("UTF-32 BE") << utf32(utf16Text, true) << TextEncoding::Utf8
                               << QStringLiteral("歌词")
                               << lrc(songUtf8, wordUtf8,
                                      "[00:01.00]" + songUtf8 + wordUtf8 + "\r\n");
    QTest::newRow("UTF-16 BE") << utf16(utf16Text, true) << TextEncoding::Utf8
                               << QStringLiteral("歌词")
                               << lrc(songUtf8, wordUtf8,
                                      "[00:01.00]" + songUtf8 + wordUtf8 + "\r\n");
}

void EncodingBytesTest::openedFileDecidesTheEncoding() {
    QFETCH(QByteArray, content);
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, lyricShown);
    QFETCH(QByteArray, saved);

    WindowFixture fixture;
    TForm1& form = *fixture.form;
    QTemporaryDir dir;
    // The answer is queued before the click, because the open dialog asks for it while the click
    // is being handled.
    fixture.dialogs.openAnswers.push_back(
        OpenChoice{{writeTestFile(dir.filePath("song.lrc"), content)}, 2});
    form.epEfTrBtn9->click();
    QCOMPARE(fixture.dialogs.errorBoxes, QStringList{});
    QCOMPARE(form.documentEncoding(), encoding);
    // Every row has the title 歌, so one fixed value serves for all encodings.
    QCOMPARE(form.Edit2->text(), QStringLiteral("歌"));
    LyricsGridModel* model = form.StringGrid1->gridModel();
    QCOMPARE(model->data(model->index(0, kTextColumn), Qt::DisplayRole).toString(), lyricShown);

    // Edit3 holds the artist, which is empty in each input. The typed word is thus the only new
    // text, and its bytes in the saved file show the encoding that was used.
    form.Edit3->setFocus();
    commitText(form.Edit3, QStringLiteral("词"));
    const QString target = dir.filePath("saved.lrc");
    fixture.dialogs.saveAnswers.push_back(target);
    form.epEfTrBtn10->click();
    // Comparing the whole file byte for byte also covers the line endings, the absence of a mark
    // and any untouched stray bytes.
    QCOMPARE(readTestFile(target), saved);
}

QTEST_MAIN(EncodingBytesTest)
#include "encoding_bytes_test.moc"
