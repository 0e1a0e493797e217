// Keys in the grid's cell editor, and the keys that take the focus out of the grid.
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/widgets/song_list_box.h"
#include "support/transport_steps.h"

using namespace core;

namespace {

// Three saved lines and an opened song that does not play; line 2 has a tag at 00:10.
struct EditorWindow {
    WindowFixture w;
    SongFiles songs{1};
    QTemporaryDir dir;
    LyricsGrid* grid = w.form->StringGrid1;

    EditorWindow() {
        LyricsGridModel* model = grid->gridModel();
        model->setGridRowCount(4);
        const char* texts[] = {"one", "two", "three"};
        for (int row = 1; row <= 3; ++row) model->setCell(kTextColumn, row, texts[row - 1]);
        model->setCell(0, 2, "[00:10.00]");
        w.form->session().cellEditEnded();
        // Saved: any change from here on marks the window as changed.
        w.form->session().save(dir.filePath("saved.lrc").toStdString());
        openSongs(w, songs.paths);
        w.form->showSession();
        w.player.clearCalls();
        w.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        grid->setFocus();
        grid->setCurrentCell(kTextColumn, 2);
    }
    QString cell(int column, int row) const {
        return QString::fromStdString(grid->gridModel()->cell(column, row));
    }
    QStringList commands() const {
        return commandsOf(w.player)
            .filter(QRegularExpression("^(?!position|playState|length)"))
            .replaceInStrings(songs.paths.first(), "song");
    }
};

// What Ctrl+Enter does in the grid with no editor open: the player commands of a play from
// line 2.
QStringList playFromLine2() {
    EditorWindow t;
    QTest::keyClick(t.grid, Qt::Key_Return, Qt::ControlModifier);
    return t.commands();
}

}  // namespace

class GridEditorKeysTest : public QObject {
    Q_OBJECT
private slots:
    void keysInTheEditor_data();
    void keysInTheEditor();
    void focusKeys_data();
    void focusKeys();
};

void GridEditorKeysTest::keysInTheEditor_data() {
    QTest::addColumn<bool>("openedByTyping");  // else by F2, typing at the end
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("cell");  // line 2's text afterwards
    QTest::addColumn<bool>("changed");  // an undo step, and the window marked as changed
    QTest::addColumn<bool>("plays");    // as Ctrl+Enter plays from the row in the grid

    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    const int keypadCtrl = Qt::ControlModifier | Qt::KeypadModifier;
    QTest::newRow("enter_keeps_the_edit")
        << false << int(Qt::Key_Return) << none << "twox" << true << false;
    QTest::newRow("escape_puts_the_cell_back")
        << false << int(Qt::Key_Escape) << none << "two" << false << false;
    QTest::newRow("escape_after_a_typed_key_opened_the_editor")
        << true << int(Qt::Key_Escape) << none << "two" << false << false;
    QTest::newRow("ctrl_enter_keeps_the_edit_and_plays")
        << false << int(Qt::Key_Return) << ctrl << "twox" << true << true;
    QTest::newRow("ctrl_keypad_enter_keeps_the_edit_and_plays")
        << false << int(Qt::Key_Enter) << keypadCtrl << "twox" << true << true;
    QTest::newRow("ctrl_enter_after_a_typed_key_opened_the_editor")
        << true << int(Qt::Key_Return) << ctrl << "x" << true << true;
}

void GridEditorKeysTest::keysInTheEditor() {
    QFETCH(bool, openedByTyping);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, cell);
    QFETCH(bool, changed);
    QFETCH(bool, plays);
    const QStringList playCommands = playFromLine2();
    QVERIFY(!playCommands.isEmpty());

    EditorWindow t;
    if (openedByTyping) {
        QTest::keyClick(t.grid, Qt::Key_X);
    } else {
        QTest::keyClick(t.grid, Qt::Key_F2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    }
    QVERIFY(t.grid->isEditorOpen());
    QCOMPARE(t.cell(kTextColumn, 2), openedByTyping ? "x" : "twox");  // in the cell as typed

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    // Enter closes the editor once the event loop runs again; the others at once.
    if (key == Qt::Key_Return && modifiers == Qt::NoModifier) QTRY_VERIFY(!t.grid->isEditorOpen());
    QVERIFY(!t.grid->isEditorOpen());
    QCOMPARE(QApplication::focusWidget(), t.grid);
    QCOMPARE(t.cell(kTextColumn, 2), cell);
    QCOMPARE(t.commands(), plays ? playCommands : QStringList());
    QCOMPARE(t.w.form->isWindowModified(), changed);
    if (changed) {
        // The edit is one step: one undo gives back the line as it was saved.
        QTest::keyClick(t.grid, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(t.cell(kTextColumn, 2), "two");
        QVERIFY(!t.w.form->isWindowModified());
    }
}

void GridEditorKeysTest::focusKeys_data() {
    QTest::addColumn<bool>("editorOpen");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("focus");   // 0: stays in the grid, 1: the next control, -1: before
    QTest::addColumn<int>("column");  // the current column afterwards

    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    const int shift = Qt::ShiftModifier;
    const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const int tag = 3;
    const auto row = [](const char* name) { return &QTest::newRow(name); };
    *row("tab_moves_to_the_next_cell") << false << int(Qt::Key_Tab) << none << 0 << kTextColumn;
    *row("shift_tab_moves_to_the_previous_cell")
        << false << int(Qt::Key_Backtab) << shift << 0 << tag - 1;
    *row("tab_in_the_editor_moves_to_the_next_cell")
        << true << int(Qt::Key_Tab) << none << 0 << kTextColumn;
    *row("ctrl_tab_leaves_the_grid") << false << int(Qt::Key_Tab) << ctrl << 1 << tag;
    *row("ctrl_shift_tab_leaves_the_grid_backwards")
        << false << int(Qt::Key_Backtab) << ctrlShift << -1 << tag;
    *row("ctrl_shift_tab_as_tab_with_shift") << false << int(Qt::Key_Tab) << ctrlShift << -1 << tag;
    *row("ctrl_tab_in_the_editor_leaves_the_grid") << true << int(Qt::Key_Tab) << ctrl << 1 << tag;
    *row("ctrl_shift_tab_in_the_editor_leaves_the_grid")
        << true << int(Qt::Key_Backtab) << ctrlShift << -1 << tag;
}

void GridEditorKeysTest::focusKeys() {
    QFETCH(bool, editorOpen);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, focus);
    QFETCH(int, column);
    EditorWindow t;
    t.grid->setCurrentCell(3, 2);
    if (editorOpen) {
        QTest::keyClick(t.grid, Qt::Key_F2);
        QVERIFY(t.grid->isEditorOpen());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    }

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused != nullptr);
    QVERIFY(!t.grid->isEditorOpen());
    QCOMPARE(t.grid->currentColumn(), column);
    QCOMPARE(t.grid->currentRow(), 2);
    // What was typed before the focus left is kept.
    if (editorOpen) QCOMPARE(t.cell(3, 2), "x");
    const bool inGrid = focused == t.grid || t.grid->isAncestorOf(focused);
    QCOMPARE(inGrid, focus == 0);
    if (focus == 0) return;
    QVERIFY(t.w.form->isAncestorOf(focused));
    // The grid is first in the tab order: the song list comes next.
    QWidget* songList = t.w.form->ComboBox1;
    const bool onSongList = focused == songList || songList->isAncestorOf(focused);
    QCOMPARE(onSongList, focus == 1);
}

QTEST_MAIN(GridEditorKeysTest)
#include "grid_editor_keys_test.moc"
