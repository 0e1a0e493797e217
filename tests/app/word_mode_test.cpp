// Word mode through the window: Ctrl+K, its menu entry and status label, and a line timed word
// by word with one Space each, saved as enhanced LRC and opened again.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/widgets/glyph_button.h"
#include "core/timing/word_times.h"
#include "support/test_files.h"
#include "support/transport_steps.h"

using namespace core;

namespace {

// Word timing is driven by key presses on the grid, and the results are read from the cell's text,
// which holds the word times as tags, from the model's display roles and from the saved file.
// WindowFixture supplies a player whose position the tests set by hand and dialogs that hand out
// queued answers, so an answer must be pushed before the button that needs it is clicked. The grid
// needs an active window and the focus before keys are sent, and Ctrl+K comes before the word
// commands.
constexpr int kLrcEntry = 2;  // the open dialog's entry for LRC files
const char* const kTenWords = "one two three four five six seven eight nine ten";

// Matches the exact text and returns the first hit, or null when no entry has it, so the caller
// checks before using the result.
QAction* menuEntry(TForm1& form, const QString& text) {
    for (QAction* action : form.gridMenu()->actions()) {
        if (action->text() == text) return action;
    }
    return nullptr;
}

QLabel* wordModeLabel(TForm1& form) {
    return form.findChild<QLabel*>(QStringLiteral("wordModeLabel"));
}

}  // namespace

class WordModeTest : public QObject {
    Q_OBJECT
private slots:
    void ctrlKAndTheMenuEntryShowTheMode();
    void tenWordsTimedInOnePassSavedAndReopened();
    void mergeAndWordNudgeKeys();
    void gridShowsWordsAndEditsKeepTheirTimes();
};

void WordModeTest::ctrlKAndTheMenuEntryShowTheMode() {
    WindowFixture w;
    w.form->show();
    w.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    LyricsGrid* grid = w.form->StringGrid1;
    grid->setFocus();
    QAction* entry = menuEntry(*w.form, QStringLiteral("逐字计时"));
    QVERIFY(entry != nullptr);
    QVERIFY(entry->isCheckable());
    QCOMPARE(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    QLabel* label = wordModeLabel(*w.form);
    QVERIFY(label != nullptr);
    // isVisibleTo asks about the label's state relative to the form, so the answer does not hang
    // on the form being on screen.
    QVERIFY(!label->isVisibleTo(w.form.get()));

    QTest::keyClick(grid, Qt::Key_K, Qt::ControlModifier);
    QVERIFY(w.form->session().wordMode());
    QVERIFY(entry->isChecked());
    QVERIFY(label->isVisibleTo(w.form.get()));
    QCOMPARE(label->text(), QStringLiteral("逐字计时"));

    entry->trigger();  // from the menu
    QVERIFY(!w.form->session().wordMode());
    QVERIFY(!entry->isChecked());
    QVERIFY(!label->isVisibleTo(w.form.get()));

    // The word commands are listed with their keys.
    const QStringList listed{"与下一个字合并 | Ctrl+J", "拆分当前字 | Ctrl+Shift+J",
                             "上一个字 | Alt+Up", "下一个字 | Alt+Down"};
    // Text and shortcut are joined into one string, so a command listed with the wrong key fails
    // just as a missing one does.
    QStringList shown;
    for (QAction* action : w.form->gridMenu()->actions())
        shown << action->text() + " | " + action->shortcut().toString();
    for (const QString& command : listed) QVERIFY2(shown.contains(command), qPrintable(command));
}

void WordModeTest::tenWordsTimedInOnePassSavedAndReopened() {
    QTemporaryDir dir;
    const QString path = dir.filePath("words.lrc");
    QString timedText;
    {
        // The block ends this window's life before the file is opened again, so the second window
        // can know the times only from the file.
        WindowFixture w;
        SongFiles songs(1);
        LyricsGridModel* model = w.form->StringGrid1->gridModel();
        model->setGridRowCount(3);
        model->setCell(kTextColumn, 1, kTenWords);
        model->setCell(kTextColumn, 2, "next line");
        w.form->session().cellEditEnded();
        playingAt(w, songs, 1000);
        w.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        LyricsGrid* grid = w.form->StringGrid1;
        grid->setFocus();
        grid->setCurrentCell(kTextColumn, 1);
        QTest::keyClick(grid, Qt::Key_K, Qt::ControlModifier);

        // One Space per word at 1.00, 1.37, 1.74, ... s, then one for the line's end.
        for (int word = 0; word < 10; ++word) {
            // Word 0 gets 1000 ms and word 9 gets 1000 + 370 * 9 = 4330 ms, written 00:04.33. The
            // times are multiples of 10 ms, so two decimals lose nothing and the reopened file can
            // be compared to the millisecond.
            w.player.setPosition(1000 + 370 * word);
            QTest::keyClick(grid, Qt::Key_Space);
            QCOMPARE(grid->currentRow(), 1);
        }
        w.player.setPosition(5000);
        // The eleventh press finds no word left: it writes the closing <00:05.00> and only then
        // moves to the next row.
        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(grid->currentRow(), 2);

        timedText = QString::fromStdString(model->cell(kTextColumn, 1));
        QCOMPARE(timedText, QStringLiteral("<00:01.00>one <00:01.37>two <00:01.74>three "
                                           "<00:02.11>four <00:02.48>five <00:02.85>six "
                                           "<00:03.22>seven <00:03.59>eight <00:03.96>nine "
                                           "<00:04.33>ten<00:05.00>"));
        QCOMPARE(QString::fromStdString(model->cell(0, 1)), QStringLiteral("[00:01.00]"));

        w.dialogs.saveAnswers.push_back(path);
        w.form->epEfTrBtn10->click();
        QVERIFY(readTestFile(path).contains("[00:01.00]" + timedText.toUtf8() + "\r\n"));
    }

    WindowFixture reopened;
    reopened.dialogs.openAnswers.push_back(OpenChoice{{path}, kLrcEntry});
    reopened.form->epEfTrBtn9->click();
    const std::string text = reopened.form->StringGrid1->gridModel()->cell(kTextColumn, 1);
    QCOMPARE(QString::fromStdString(text), timedText);
    const WordTimedText words = parseWordTimes(text);
    QCOMPARE(words.words.size(), std::size_t{10});
    for (int word = 0; word < 10; ++word)
        QCOMPARE(words.words[static_cast<std::size_t>(word)].start.ms, 1000 + 370 * word);
    QVERIFY(words.end.has_value());
    QCOMPARE(words.end->ms, 5000);
    QCOMPARE(QString::fromStdString(plainLyricText(words)), QString::fromUtf8(kTenWords));
}

void WordModeTest::mergeAndWordNudgeKeys() {
    WindowFixture w;
    SongFiles songs(1);
    LyricsGridModel* model = w.form->StringGrid1->gridModel();
    model->setGridRowCount(2);
    model->setCell(kTextColumn, 1, "<00:01.00>Hello <00:01.50>big <00:02.00>world<00:02.50>");
    w.form->session().cellEditEnded();
    playingAt(w, songs, 1000);
    w.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    LyricsGrid* grid = w.form->StringGrid1;
    grid->setFocus();
    grid->setCurrentCell(kTextColumn, 1);
    QTest::keyClick(grid, Qt::Key_K, Qt::ControlModifier);
    const auto text = [&] { return QString::fromStdString(model->cell(kTextColumn, 1)); };

    QTest::keyClick(grid, Qt::Key_Down, Qt::AltModifier);  // the second word
    QTest::keyClick(grid, Qt::Key_Right, Qt::AltModifier);
    // Alt+Right adds 10 ms and Alt+Shift+Left takes off 100 ms, so the second word goes from 1.50
    // to 1.51 to 1.41.
    QTest::keyClick(grid, Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier);
    QCOMPARE(text(), QStringLiteral("<00:01.00>Hello <00:01.41>big <00:02.00>world<00:02.50>"));
    QCOMPARE(QString::fromStdString(model->cell(0, 1)), QString());  // the line tag untouched
    // Merging drops the tag of the word that is joined on: 2.00 goes, and the pair keeps 1.41.
    QTest::keyClick(grid, Qt::Key_J, Qt::ControlModifier);
    QCOMPARE(text(), QStringLiteral("<00:01.00>Hello <00:01.41>big world<00:02.50>"));
    QTest::keyClick(grid, Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(text(), QStringLiteral("<00:01.00>Hello <00:01.41>big world<00:02.50>"));
    QTest::keyClick(grid, Qt::Key_Up, Qt::AltModifier);
    QTest::keyClick(grid, Qt::Key_Up, Qt::AltModifier);  // stays on the first
    // The nudge shows which word is current: 1.00 becoming 1.01 means it is the first.
    QTest::keyClick(grid, Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(text(), QStringLiteral("<00:01.01>Hello <00:01.41>big world<00:02.50>"));

    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    // Two undos take back the last nudge and the merge, which restores 1.00 and the 2.00 tag. The
    // split changed no text and takes no undo step here; the two earlier nudges stay, hence 1.41.
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text(), QStringLiteral("<00:01.00>Hello <00:01.41>big <00:02.00>world<00:02.50>"));
}

void WordModeTest::gridShowsWordsAndEditsKeepTheirTimes() {
    QTemporaryDir dir;
    // The first line carries a "v1:" prefix, spaces after its tags and a three-digit fraction, to
    // show what the grid hides and what a save preserves.
    const QByteArray file =
        "[ti:]\r\n[ar:]\r\n[al:]\r\n[offset:]\r\n"
        "[00:01.00]v1: <00:01.00> Hello <00:01.50> big <00:02.000> world\r\n"
        "[00:03.00]<00:03.00>Second <00:03.50>line<00:04.00>\r\n";
    const QString path = dir.filePath("in.lrc");
    {
        // The file object closes at the end of the block, which flushes the bytes before the
        // window reads them.
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
    }
    WindowFixture w;
    w.dialogs.openAnswers.push_back(OpenChoice{{path}, kLrcEntry});
    w.form->epEfTrBtn9->click();
    w.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    LyricsGrid* grid = w.form->StringGrid1;
    LyricsGridModel* model = grid->gridModel();
    // The first lyric is grid row 1 but model index 0, hence row - 1.
    const auto shown = [&](int row, int role = Qt::DisplayRole) {
        return model->index(row - 1, kTextColumn).data(role).toString();
    };
    QCOMPARE(shown(1), QStringLiteral("Hello big world"));
    QCOMPARE(shown(1, Qt::EditRole), QStringLiteral("Hello big world"));
    // Times appear as the file wrote them, 00:02.000 with its three digits.
    QCOMPARE(shown(1, Qt::ToolTipRole),
             QStringLiteral("00:01.00  Hello\n00:01.50  big\n00:02.000  world"));
    QCOMPARE(shown(2, Qt::ToolTipRole),
             QStringLiteral("00:03.00  Second\n00:03.50  line\n00:04.00"));

    // Word mode marks the current row's current word.
    grid->setFocus();
    grid->setCurrentCell(kTextColumn, 2);
    QTest::keyClick(grid, Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(shown(2), QStringLiteral("▸Second line"));
    QCOMPARE(shown(1), QStringLiteral("Hello big world"));
    QTest::keyClick(grid, Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(shown(2), QStringLiteral("Second ▸line"));
    // Two words give three positions: past the last word the mark stands at the line's end, where
    // the closing time belongs.
    QTest::keyClick(grid, Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(shown(2), QStringLiteral("Second line▸"));
    QTest::keyClick(grid, Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(shown(2), QStringLiteral("Second line"));

    // An editor opened and closed without a change leaves the file as it was.
    grid->setCurrentCell(kTextColumn, 1);
    QTest::keyClick(grid, Qt::Key_F2);
    QVERIFY(grid->isEditorOpen());
    // The editor holds the text without tags, so writing it back as it stands would lose the word
    // times; unchanged text must leave the cell alone.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!w.form->isWindowModified());

    // Retyped, the words that stayed keep their times.
    QTest::keyClick(grid, Qt::Key_F2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    // "world" becomes "world!", a different word, so its 2.000 tag goes while "Hello" and "big"
    // keep theirs and the prefix stays.
    QTest::keyClicks(QApplication::focusWidget(), "d!");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QString::fromStdString(model->cell(kTextColumn, 1)),
             QStringLiteral("v1: <00:01.00>Hello <00:01.50>big world!"));

    const QString saved = dir.filePath("out.lrc");
    w.dialogs.saveAnswers.push_back(saved);
    w.form->epEfTrBtn10->click();
    QByteArray expected = file;
    // Only the edited text may differ: the empty headers, the line tag and the second line must
    // come back byte for byte.
    expected.replace("v1: <00:01.00> Hello <00:01.50> big <00:02.000> world\r\n",
                     "v1: <00:01.00>Hello <00:01.50>big world!\r\n");
    QCOMPARE(readTestFile(saved), expected);
}

QTEST_MAIN(WordModeTest)
#include "word_mode_test.moc"
