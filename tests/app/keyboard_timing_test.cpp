// The grid's keys and context menu through the window, with a fake player.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "support/transport_steps.h"

using namespace core;

namespace {

// Four lines; line 2 has tags in its first two columns. The song plays at 01:02.345.
struct TimingWindow {
    // Declared first because the model pointer below is taken from its form while the members are
    // initialised.
    WindowFixture w;
    SongFiles songs{1};
    LyricsGridModel* model = w.form->StringGrid1->gridModel();

    // Fills the grid, closes that as one undo step, then either plays the song or only opens it.
    // The window must be active and the grid focused at the end, because the tests send keys to
    // whichever widget has the focus.
    TimingWindow(bool playing) {
        // Five grid rows are the header and four lines.
        model->setGridRowCount(5);
        const char* texts[] = {"one", "two", "three", "four"};
        for (int row = 1; row <= 4; ++row) model->setCell(kTextColumn, row, texts[row - 1]);
        model->setCell(0, 1, "[00:05.00]");
        model->setCell(0, 2, "[00:10.00]");
        model->setCell(1, 2, "[00:11.00]");
        w.form->session().cellEditEnded();  // the starting lyrics are a step of their own
        if (playing) {
            // 62345 ms is 1 minute and 2.345 seconds; a stamp holds hundredths, so it reads
            // [01:02.35].
            playingAt(w, songs, 62345);
        } else {
            openSongs(w, songs.paths);
            // Forgets the calls made while opening, so that only those caused by a test's own
            // steps are recorded.
            w.player.clearCalls();
        }
        w.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w.form->StringGrid1->setFocus();
    }
    QString cell(int column, int row) const {
        return QString::fromStdString(model->cell(column, row));
    }
    // The player's calls with the song's path replaced by "song", so the expected lists do not
    // depend on where the temporary folder is.
    QStringList commands() const {
        return commandsOf(w.player).replaceInStrings(songs.paths.first(), "song");
    }
};

}  // namespace

// Each test makes its own window, mostly through TimingWindow, and compares cells, the current row
// and the fake player's calls after keys, clicks or menu commands.
class KeyboardTimingTest : public QObject {
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
    void undoAndRedoKeys();
    void undoAfterClicksAndButtons();
    void stampingKeepsTwoRowsInView();
    void contextMenuListsTheCommandsWithTheirKeys();
    void shiftAllAsksForMilliseconds();
    void speedFromKeysAndMenu();
};

// One row for each key and situation. The same key is tried while playing, while not playing and
// inside an open cell editor, because its meaning changes: Space stamps, types into the cell, or
// types in the editor.
void KeyboardTimingTest::keys_data() {
    QTest::addColumn<bool>("playing");
    QTest::addColumn<bool>("editorOpen");
    // Column 4 is the text. From there the stamping and shifting keys are expected to act on the
    // first tag, not on the text.
    QTest::addColumn<int>("column");  // of the current cell, on line 2
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // The shifts can be followed in these values: 10 ms earlier takes [00:10.00] to [00:09.99],
    // and with Shift 100 ms later takes [00:11.00] to [00:11.10].
    QTest::addColumn<QStringList>("line2");  // tag cells 0 and 1, then the text
    QTest::addColumn<QString>("line3Tag");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<QStringList>("commands");

    const QStringList untouched{"[00:10.00]", "[00:11.00]", "two"};
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    const int alt = Qt::AltModifier;
    const int altShift = Qt::AltModifier | Qt::ShiftModifier;
    // Returns a pointer because a lambda with a deduced return type would return the row by value,
    // and QTestData cannot be copied. The rows are then filled through *row(...).
    const auto row = [](const char* name) { return &QTest::newRow(name); };

    *row("space_playing_stamps_and_moves_down")
        << true << false << 0 << int(Qt::Key_Space) << none
        << QStringList{"[01:02.35]", "[00:11.00]", "two"} << "" << 3 << QStringList{};
    *row("space_playing_in_the_second_column")
        << true << false << 1 << int(Qt::Key_Space) << none
        << QStringList{"[00:10.00]", "[01:02.35]", "two"} << "" << 3 << QStringList{};
    *row("space_playing_on_the_text_stamps_the_first_column")
        << true << false << 4 << int(Qt::Key_Space) << none
        << QStringList{"[01:02.35]", "[00:11.00]", "two"} << "" << 3 << QStringList{};
    *row("space_not_playing_types_into_the_cell")
        << false << false << 4 << int(Qt::Key_Space) << none
        << QStringList{"[00:10.00]", "[00:11.00]", " "} << "" << 2 << QStringList{};
    *row("space_in_an_open_editor_types")
        << true << true << 4 << int(Qt::Key_Space) << none
        << QStringList{"[00:10.00]", "[00:11.00]", " "} << "" << 2 << QStringList{};
    *row("letter_playing_does_nothing")
        << true << false << 1 << int(Qt::Key_A) << none << untouched << "" << 2 << QStringList{};
    *row("letter_not_playing_types")
        << false << false << 1 << int(Qt::Key_A) << none << QStringList{"[00:10.00]", "a", "two"}
        << "" << 2 << QStringList{};
    *row("ctrl_space_pauses") << true << false << 0 << int(Qt::Key_Space) << ctrl << untouched << ""
                              << 2 << QStringList{"pauseToggle"};
    *row("media_key_pauses") << true << false << 0 << int(Qt::Key_MediaTogglePlayPause) << none
                             << untouched << "" << 2 << QStringList{"pauseToggle"};
    *row("ctrl_left_jumps_back") << true << false << 0 << int(Qt::Key_Left) << ctrl << untouched
                                 << "" << 2 << QStringList{"seek 57345"};
    *row("ctrl_right_jumps_forward") << true << false << 0 << int(Qt::Key_Right) << ctrl
                                     << untouched << "" << 2 << QStringList{"seek 67345"};
    *row("ctrl_left_in_an_open_editor_stays_there")
        << true << true << 4 << int(Qt::Key_Left) << ctrl << untouched << "" << 2 << QStringList{};
    *row("alt_left_10ms_earlier") << false << false << 0 << int(Qt::Key_Left) << alt
                                  << QStringList{"[00:09.99]", "[00:11.00]", "two"} << "" << 2
                                  << QStringList{};
    *row("alt_right_on_the_text_moves_the_first_tag")
        << true << false << 4 << int(Qt::Key_Right) << alt
        << QStringList{"[00:10.01]", "[00:11.00]", "two"} << "" << 2 << QStringList{};
    *row("alt_shift_right_100ms_later")
        << true << false << 1 << int(Qt::Key_Right) << altShift
        << QStringList{"[00:10.00]", "[00:11.10]", "two"} << "" << 2 << QStringList{};
    *row("alt_left_in_an_open_editor_moves_nothing")
        << true << true << 4 << int(Qt::Key_Left) << alt << untouched << "" << 2 << QStringList{};
    *row("ctrl_enter_plays_from_the_row") << true << false << 4 << int(Qt::Key_Return) << ctrl
                                          << untouched << "" << 2 << QStringList{"seek 8000"};
    *row("ctrl_enter_not_playing_starts_the_song")
        << false << false << 0 << int(Qt::Key_Return) << ctrl << untouched << "" << 2
        << QStringList{"load song", "seek 8000", "start"};
}

void KeyboardTimingTest::keys() {
    QFETCH(bool, playing);
    QFETCH(bool, editorOpen);
    QFETCH(int, column);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    TimingWindow t(playing);
    LyricsGrid* grid = t.w.form->StringGrid1;
    grid->setCurrentCell(column, 2);
    // Moving the current cell comes before this, so whatever it causes in the player is not
    // counted as the key's work.
    t.w.player.clearCalls();
    if (editorOpen) {
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(grid->isEditorOpen());
        // Selects the editor's whole text, so a typed character replaces it: "two" becomes a
        // single space.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    }

    // Spelled out with its text, so keys with no character (the media key) can be sent too.
    const QString text = key < 0x1000000 ? QString(QChar(key)).toLower() : QString();
    // Qt's codes from 0x1000000 up stand for keys without a character. Below that the code is the
    // character itself, so Key_A (0x41) is sent with the text "a". With a modifier held no text is
    // sent, or Ctrl+Space could also type a space.
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(key),
                        modifiers == Qt::NoModifier ? text : QString(),
                        Qt::KeyboardModifiers(modifiers));

    QFETCH(QStringList, line2);
    // The extra parentheses keep the macro from taking the commas inside the braces as separators
    // of its arguments.
    QCOMPARE((QStringList{t.cell(0, 2), t.cell(1, 2), t.cell(kTextColumn, 2)}), line2);
    QFETCH(QString, line3Tag);
    QCOMPARE(t.cell(0, 3), line3Tag);
    QFETCH(int, currentRow);
    QCOMPARE(grid->currentRow(), currentRow);
    // The column stays even where the stamp goes to another one: from the text, column 0 is
    // stamped and column 4 remains current.
    QCOMPARE(grid->currentColumn(), column);
    QFETCH(QStringList, commands);
    // Calls beginning with position, playState or length are left out. All the others must match
    // the expected list exactly and in order.
    QCOMPARE(t.commands().filter(QRegularExpression("^(?!position|playState|length)")), commands);
}

void KeyboardTimingTest::undoAndRedoKeys() {
    TimingWindow t(true);
    LyricsGrid* grid = t.w.form->StringGrid1;
    grid->setCurrentCell(0, 3);
    QTest::keyClick(grid, Qt::Key_Space);
    QTest::keyClick(grid, Qt::Key_Space);
    QCOMPARE(t.cell(0, 4), "[01:02.35]");
    QVERIFY(t.w.form->isWindowModified());

    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(t.cell(0, 4), "");
    QCOMPARE(t.cell(0, 3), "[01:02.35]");
    QCOMPARE(grid->currentRow(), 4);  // where the undone change was
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(t.cell(0, 3), "");
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(t.cell(0, 3), "[01:02.35]");
    QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(t.cell(0, 4), "[01:02.35]");

    // An edit in a cell, from opening its editor to closing it, is one step.
    grid->setCurrentCell(kTextColumn, 1);
    QTest::keyClick(grid, Qt::Key_F2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), "!?");
    // Down closes the editor, which ends the step; the single undo after it must then take back
    // both typed characters.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(t.cell(kTextColumn, 1), "one!?");
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(t.cell(kTextColumn, 1), "one");
}

void KeyboardTimingTest::undoAfterClicksAndButtons() {
    {
        // In a new window a click stamps the first change of the lyrics; it can be undone at
        // once.
        WindowFixture w;
        // A plain window is used here because TimingWindow has already made changes of its own,
        // and the stamp would no longer be the first. The block ends this window before the next
        // one is opened and activated.
        SongFiles songs(1);
        playingAt(w, songs, 62345);
        w.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        LyricsGrid* grid = w.form->StringGrid1;
        grid->setFocus();
        grid->setCurrentCell(0, 1);
        // Calls the click handler directly, so the cell stamped is the current one set above and
        // no mouse position is involved.
        w.form->StringGrid1Click();
        QCOMPARE(grid->gridModel()->cell(0, 1), "[01:02.35]");
        QVERIFY(w.form->isWindowModified());
        QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(grid->gridModel()->cell(0, 1), "");
        // Undoing back to the starting lyrics also takes away the window's modified mark.
        QVERIFY(!w.form->isWindowModified());
    }
    TimingWindow t(true);
    LyricsGrid* grid = t.w.form->StringGrid1;
    // A deleted line comes back into the grid where it was.
    grid->setCurrentCell(kTextColumn, 2);
    t.w.form->epEfTrBtn12Click();
    QCOMPARE(t.cell(kTextColumn, 2), "three");
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    // rowCount() leaves out the header that setGridRowCount() counts: 4 here for the 5 grid rows
    // set up.
    QCOMPARE(t.model->rowCount(), 4);
    QCOMPARE(t.cell(kTextColumn, 2), "two");
    QCOMPARE(t.cell(1, 2), "[00:11.00]");
    QCOMPARE(grid->currentRow(), 2);

    // Saving marks the lyrics unchanged.
    t.w.dialogs.saveAnswers.push_back(t.songs.dir.filePath("song1.lrc"));
    t.w.form->epEfTrBtn10Click();
    QVERIFY(!t.w.form->isWindowModified());
}

// Stamps down a grid longer than the view and checks after each press that the current line and
// the two after it can be seen.
void KeyboardTimingTest::stampingKeepsTwoRowsInView() {
    TimingWindow t(true);
    LyricsGrid* grid = t.w.form->StringGrid1;
    t.model->setGridRowCount(41);
    grid->setCurrentCell(0, 1);
    for (int press = 1; press <= 39; ++press) {
        QTest::keyClick(grid, Qt::Key_Space);
        const int current = grid->currentRow();
        // rowAt() counts the lines from 0 without the header, so 1 is added to get the grid row
        // that currentRow() uses.
        const int lastInView = grid->rowAt(grid->viewport()->height() - 1) + 1;
        const int firstInView = grid->rowAt(0) + 1;
        QVERIFY2(current >= firstInView && lastInView >= std::min(current + 2, 40),
                 qPrintable(QStringLiteral("row %1, view %2..%3")
                                .arg(current)
                                .arg(firstInView)
                                .arg(lastInView)));
    }
    QCOMPARE(t.cell(0, 39), "[01:02.35]");
    // Shows that the grid did scroll; if all the lines fitted in the view, the checks in the loop
    // would prove nothing.
    QVERIFY(grid->verticalScrollBar()->value() > 0);
}

void KeyboardTimingTest::contextMenuListsTheCommandsWithTheirKeys() {
    TimingWindow t(false);
    QStringList shown;
    for (QAction* action : t.w.form->gridMenu()->actions()) {
        // Separators have no text to compare, and entries that open a submenu, such as the speeds,
        // are not commands themselves.
        if (action->isSeparator() || action->menu() != nullptr) continue;
        shown << action->text() + " | " + action->shortcut().toString();
    }
    // Space stands in the first entry's text after a tab, where a menu shows the key, and not as
    // the action's shortcut. The key has to stay free for typing while no song plays.
    const QStringList expected{"添加时间标签\tSpace | ",
                               "从当前行播放 | Ctrl+Return",
                               "提前10毫秒 | Alt+Left",
                               "推后10毫秒 | Alt+Right",
                               "提前100毫秒 | Alt+Shift+Left",
                               "推后100毫秒 | Alt+Shift+Right",
                               "全部平移… | ",
                               "暂停/继续 | Ctrl+Space",
                               "退后5秒 | Ctrl+Left",
                               "前进5秒 | Ctrl+Right",
                               "撤销 | Ctrl+Z",
                               "重做 | Ctrl+Shift+Z"};
    // Looks for each entry by itself, so other commands may be added to the menu and the order may
    // change.
    for (const QString& entry : expected) QVERIFY2(shown.contains(entry), qPrintable(entry));
}

void KeyboardTimingTest::shiftAllAsksForMilliseconds() {
    TimingWindow t(false);
    QAction* shiftAll = nullptr;
    for (QAction* action : t.w.form->gridMenu()->actions()) {
        if (action->text() == QStringLiteral("全部平移…")) shiftAll = action;
    }
    QVERIFY(shiftAll != nullptr);
    // One answer for each trigger, taken in order: the first cancels the question, the second
    // moves all tags 7 seconds earlier.
    t.w.dialogs.tagShiftAnswers = {std::nullopt, -7000};
    shiftAll->trigger();  // cancelled
    QCOMPARE(t.cell(0, 2), "[00:10.00]");
    shiftAll->trigger();
    // 5 seconds less 7 would be negative, so the tag stops at zero. The tags at 10 and 11 seconds
    // keep their distance and become 3 and 4.
    QCOMPARE(t.cell(0, 1), "[00:00.00]");
    QCOMPARE(t.cell(0, 2), "[00:03.00]");
    QCOMPARE(t.cell(1, 2), "[00:04.00]");
}

// Changes the speed by key and then by menu, and checks that the player, the label and the menu's
// check mark agree.
void KeyboardTimingTest::speedFromKeysAndMenu() {
    TimingWindow t(true);
    LyricsGrid* grid = t.w.form->StringGrid1;
    auto* label = t.w.form->findChild<QLabel*>(QStringLiteral("speedLabel"));
    // The label is there from the start but hidden, as the speed is shown only when it is not the
    // normal one.
    QVERIFY(label != nullptr && !label->isVisible());
    grid->setCurrentCell(0, 2);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(t.w.player.speed(), 0.75);
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("0.75×"));
    QCOMPARE(grid->currentRow(), 2);  // the keys do not move the current cell

    auto* menu = t.w.form->gridMenu()->findChild<QMenu*>(QStringLiteral("speedMenu"));
    QVERIFY(menu != nullptr);
    QAction* normal = nullptr;
    QStringList checked;
    for (QAction* action : menu->actions()) {
        if (action->isChecked()) checked << action->text();
        if (action->text() == QStringLiteral("1×")) normal = action;
    }
    // Comparing the whole list also shows that no second speed is checked, and that the menu
    // follows a change made by key.
    QCOMPARE(checked, QStringList{QStringLiteral("0.75×")});
    QVERIFY(normal != nullptr);
    normal->trigger();
    QCOMPARE(t.w.player.speed(), 1.0);
    QVERIFY(!label->isVisible());
}

QTEST_MAIN(KeyboardTimingTest)
#include "keyboard_timing_test.moc"
