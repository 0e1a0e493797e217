// When the lyrics grid tells the window that the user chose a cell, and where the current cell
// is afterwards. Time stamping hangs on this notification, so a spurious one writes a time into
// a cell the user never chose, and a missing one loses a stamp.
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <memory>

#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "core/lyrics/lyrics_document.h"

using namespace core;

namespace {

// What happens to the grid in one row of the table. The mouse triggers use the row's target cell,
// the two key triggers its key and modifiers, and the last two act on the model without any input
// from the user.
enum class Trigger {
    PressOtherCell,
    PressCurrentCell,
    DoubleClickOtherCell,
    PressInsideEditor,
    PressHeader,
    RightPressOtherCell,
    Key,
    KeyInEditor,
    RowCountChange,
    ProgramWrite,
};

// Column first, then row, the order setCurrentCell() takes. Lines count from 1, since row 0 is the
// header. Cell{} sets both to 0 and fills the target column where a trigger has no use for it.
struct Cell {
    int column;
    int row;
};

}  // namespace

// These macros must stand at global scope, so the namespace is closed first. They let the types be
// table columns read by QFETCH.
Q_DECLARE_METATYPE(Trigger)
Q_DECLARE_METATYPE(Cell)
Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class GridCellChosenTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each row of a table, and cleanup() after it, so an open editor or a moved
    // current cell does not reach the next row.
    void init();
    void cleanup();
    void notification_data();
    void notification();
    void oneNotificationPerArrowMove();

private:
    // A press on the grid's window at the centre of a cell (row 0: the header).
    QPoint windowPointOf(Cell cell) const;
    void press(Cell cell, Qt::MouseButton button = Qt::LeftButton);
    void openEditorByEnter();
    // Returns null while no editor is open, so callers check the result before using it.
    QLineEdit* openEditor() const;

    // Declared before grid_, so it is destroyed after the grid that was built on it. It is not
    // made anew for each row; init() sets the row count and the texts again.
    core::LyricsDocument document_;
    std::unique_ptr<LyricsGrid> grid_;
};

void GridCellChosenTest::init() {
    grid_ = std::make_unique<LyricsGrid>(document_);
    // A press is sent to the middle of a cell, so the cells used in the table have to lie inside
    // the visible area.
    grid_->resize(760, 200);
    // The count includes the header row: 4 means rows 0 to 3.
    grid_->gridModel()->setGridRowCount(4);  // lines 1 to 3
    for (int row = 1; row < 4; ++row) {
        grid_->gridModel()->setCell(kTextColumn, row, "line " + std::to_string(row));
    }
    grid_->show();
    grid_->activateWindow();
    // A widget gets the keyboard focus only in the active window, and activation takes time, so
    // this wait must come before setFocus().
    QVERIFY(QTest::qWaitForWindowActive(grid_.get()));
    grid_->setFocus();
    grid_->setCurrentCell(1, 2);
}

void GridCellChosenTest::cleanup() {
    grid_.reset();
}

QPoint GridCellChosenTest::windowPointOf(Cell cell) const {
    QWidget* window = grid_->window();
    // The header is a widget of its own with its own viewport, and visualRect() knows only the
    // cells, so its point is worked out from the section: a section that starts at 100 and is 60
    // wide gives x = 100 + 60 / 2 = 130.
    if (cell.row == 0) {
        QHeaderView* header = grid_->horizontalHeader();
        const QPoint inHeader(
            header->sectionViewportPosition(cell.column) + header->sectionSize(cell.column) / 2,
            header->height() / 2);
        return header->viewport()->mapTo(window, inHeader);
    }
    // The model's index counts lines from 0 and takes the row first: Cell{3, 1} becomes index(0,
    // 3).
    const QRect rect = grid_->visualRect(grid_->gridModel()->index(cell.row - 1, cell.column));
    return grid_->viewport()->mapTo(window, rect.center());
}

void GridCellChosenTest::press(Cell cell, Qt::MouseButton button) {
    // The press goes to the native window and not to a chosen widget, so Qt itself finds what lies
    // under the point, be it a cell, the header or an open editor, as with a real mouse.
    QWindow* window = grid_->window()->windowHandle();
    const QPoint at = windowPointOf(cell);
    QTest::mousePress(window, button, {}, at);
    QTest::mouseRelease(window, button, {}, at);
}

void GridCellChosenTest::openEditorByEnter() {
    QTest::keyClick(grid_.get(), Qt::Key_Return);
    QVERIFY(grid_->isEditorOpen());
}

QLineEdit* GridCellChosenTest::openEditor() const {
    // An item view makes its editors children of the viewport, so the line edit is found there.
    return grid_->viewport()->findChild<QLineEdit*>();
}

void GridCellChosenTest::notification_data() {
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<Cell>("from");
    QTest::addColumn<Cell>("target");  // the pressed cell for mouse triggers
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("notifications");
    QTest::addColumn<Cell>("currentAfter");
    QTest::addColumn<bool>("editorOpenAfter");

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::Key noKey = Qt::Key_unknown;
    // clang-format off
    QTest::newRow("left press on another cell")      << Trigger::PressOtherCell << Cell{1, 2} << Cell{3, 1} << noKey << none << 1 << Cell{3, 1} << false;
    // The current cell does not change here, yet the press counts as a choice. The notification
    // therefore cannot be derived from a change of the current cell alone.
    QTest::newRow("left press on the current cell")  << Trigger::PressCurrentCell << Cell{1, 2} << Cell{1, 2} << noKey << none << 1 << Cell{1, 2} << true;
    // The double-click moves to the cell and opens its editor, but counts as one choice, not one
    // for each press.
    QTest::newRow("double-click on another cell")    << Trigger::DoubleClickOtherCell << Cell{1, 2} << Cell{0, 3} << noKey << none << 1 << Cell{0, 3} << true;
    QTest::newRow("press inside the open editor")    << Trigger::PressInsideEditor << Cell{1, 2} << Cell{1, 2} << noKey << none << 0 << Cell{1, 2} << true;
    QTest::newRow("press on the header")             << Trigger::PressHeader << Cell{1, 2} << Cell{2, 0} << noKey << none << 0 << Cell{1, 2} << false;
    QTest::newRow("right press on another cell")     << Trigger::RightPressOtherCell << Cell{1, 2} << Cell{3, 3} << noKey << none << 0 << Cell{1, 2} << false;
    QTest::newRow("Down")                            << Trigger::Key << Cell{1, 2} << Cell{} << Qt::Key_Down << none << 1 << Cell{1, 3} << false;
    QTest::newRow("Up")                              << Trigger::Key << Cell{1, 2} << Cell{} << Qt::Key_Up << none << 1 << Cell{1, 1} << false;
    // No move, no notification: at the first and last line the key has nowhere to go.
    QTest::newRow("Up on line 1 stays")              << Trigger::Key << Cell{1, 1} << Cell{} << Qt::Key_Up << none << 0 << Cell{1, 1} << false;
    QTest::newRow("Down on the last line stays")     << Trigger::Key << Cell{1, 3} << Cell{} << Qt::Key_Down << none << 0 << Cell{1, 3} << false;
    QTest::newRow("Left")                            << Trigger::Key << Cell{1, 2} << Cell{} << Qt::Key_Left << none << 1 << Cell{0, 2} << false;
    QTest::newRow("Right")                           << Trigger::Key << Cell{1, 2} << Cell{} << Qt::Key_Right << none << 1 << Cell{2, 2} << false;
    QTest::newRow("Home")                            << Trigger::Key << Cell{3, 2} << Cell{} << Qt::Key_Home << none << 1 << Cell{0, 2} << false;
    QTest::newRow("End")                             << Trigger::Key << Cell{1, 2} << Cell{} << Qt::Key_End << none << 1 << Cell{4, 2} << false;
    QTest::newRow("Page Up")                         << Trigger::Key << Cell{1, 3} << Cell{} << Qt::Key_PageUp << none << 1 << Cell{1, 1} << false;
    QTest::newRow("Page Down")                       << Trigger::Key << Cell{1, 1} << Cell{} << Qt::Key_PageDown << none << 1 << Cell{1, 3} << false;
    QTest::newRow("Tab")                             << Trigger::Key << Cell{1, 2} << Cell{} << Qt::Key_Tab << none << 1 << Cell{2, 2} << false;
    // Column 4 is the last one, so Tab goes on in column 0 of the next line. Shift+Tab takes the
    // same step backwards.
    QTest::newRow("Tab wraps to the next line")      << Trigger::Key << Cell{4, 1} << Cell{} << Qt::Key_Tab << none << 1 << Cell{0, 2} << false;
    QTest::newRow("Shift+Tab wraps to the line above") << Trigger::Key << Cell{0, 2} << Cell{} << Qt::Key_Backtab << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1 << Cell{4, 1} << false;
    QTest::newRow("Enter opens the editor")          << Trigger::Key << Cell{1, 2} << Cell{} << Qt::Key_Return << none << 0 << Cell{1, 2} << true;
    // Up, Down and the Tab keys leave the editor and move the current cell, which counts as one
    // choice although closing the editor and moving are two steps.
    QTest::newRow("Down in the editor")              << Trigger::KeyInEditor << Cell{1, 2} << Cell{} << Qt::Key_Down << none << 1 << Cell{1, 3} << false;
    QTest::newRow("Up in the editor")                << Trigger::KeyInEditor << Cell{1, 2} << Cell{} << Qt::Key_Up << none << 1 << Cell{1, 1} << false;
    QTest::newRow("Tab in the editor")               << Trigger::KeyInEditor << Cell{4, 1} << Cell{} << Qt::Key_Tab << none << 1 << Cell{0, 2} << false;
    QTest::newRow("Shift+Tab in the editor")         << Trigger::KeyInEditor << Cell{0, 2} << Cell{} << Qt::Key_Backtab << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1 << Cell{4, 1} << false;
    QTest::newRow("Left in the editor moves the text cursor") << Trigger::KeyInEditor << Cell{1, 2} << Cell{} << Qt::Key_Left << none << 0 << Cell{1, 2} << true;
    QTest::newRow("Enter in the editor closes it")   << Trigger::KeyInEditor << Cell{1, 2} << Cell{} << Qt::Key_Return << none << 0 << Cell{1, 2} << false;
    QTest::newRow("row count lowered under the current line") << Trigger::RowCountChange << Cell{2, 3} << Cell{} << noKey << none << 0 << Cell{2, 2} << false;
    QTest::newRow("program writes the current cell") << Trigger::ProgramWrite << Cell{1, 2} << Cell{} << noKey << none << 0 << Cell{1, 2} << false;
    // clang-format on
}

void GridCellChosenTest::notification() {
    QFETCH(Trigger, trigger);
    QFETCH(Cell, from);
    QFETCH(Cell, target);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, notifications);
    QFETCH(Cell, currentAfter);
    QFETCH(bool, editorOpenAfter);

    grid_->setCurrentCell(from.column, from.row);
    if (trigger == Trigger::PressInsideEditor || trigger == Trigger::KeyInEditor) {
        openEditorByEnter();
    }
    // The spy starts after the current cell was placed and the editor opened, so whatever these
    // steps emit is not counted.
    QSignalSpy chosen(grid_.get(), &LyricsGrid::cellChosen);

    QWindow* window = grid_->window()->windowHandle();
    switch (trigger) {
        case Trigger::PressOtherCell:
        case Trigger::PressCurrentCell:
        case Trigger::PressHeader:
            press(target);
            break;
        case Trigger::RightPressOtherCell:
            press(target, Qt::RightButton);
            break;
        case Trigger::DoubleClickOtherCell:
            QTest::mouseDClick(window, Qt::LeftButton, {}, windowPointOf(target));
            break;
        case Trigger::PressInsideEditor: {
            QLineEdit* editor = openEditor();
            QVERIFY(editor != nullptr);
            // The point is taken from the editor's own rectangle, so the press is sure to land in
            // it and not in the cell around it.
            const QPoint at = editor->mapTo(grid_->window(), editor->rect().center());
            QTest::mousePress(window, Qt::LeftButton, {}, at);
            QTest::mouseRelease(window, Qt::LeftButton, {}, at);
            break;
        }
        case Trigger::Key:
            QTest::keyClick(grid_.get(), key, modifiers);
            break;
        case Trigger::KeyInEditor: {
            QLineEdit* editor = openEditor();
            // QVERIFY returns from the test on failure, which keeps the null pointer from being
            // used below.
            QVERIFY(editor != nullptr);
            // The key goes to the editor and not to the grid, since while editing it is the line
            // edit that has the keyboard.
            QTest::keyClick(editor, key, modifiers);
            break;
        }
        case Trigger::RowCountChange:
            grid_->gridModel()->setGridRowCount(3);
            break;
        case Trigger::ProgramWrite:
            // A time is written straight into the model, at the current cell. If this counted as a
            // choice, a stamp could set off the next one.
            grid_->gridModel()->setCell(from.column, from.row, "[00:01.00]");
            break;
    }
    // Posted events and queued signals are delivered before the count is read, so a second
    // notification that comes late is caught as well.
    QCoreApplication::processEvents();

    QCOMPARE(chosen.count(), notifications);
    QCOMPARE(grid_->currentColumn(), currentAfter.column);
    QCOMPARE(grid_->currentRow(), currentAfter.row);
    QCOMPARE(grid_->isEditorOpen(), editorOpenAfter);
}

void GridCellChosenTest::oneNotificationPerArrowMove() {
    grid_->setCurrentCell(0, 1);
    QSignalSpy chosen(grid_.get(), &LyricsGrid::cellChosen);
    const Qt::Key moves[] = {Qt::Key_Right, Qt::Key_Down, Qt::Key_Down,
                             Qt::Key_Right, Qt::Key_Up,   Qt::Key_Left};
    for (Qt::Key key : moves) QTest::keyClick(grid_.get(), key);
    QCOMPARE(chosen.count(), 6);
    QCOMPARE(grid_->currentColumn(), 1);
    QCOMPARE(grid_->currentRow(), 2);
}

QTEST_MAIN(GridCellChosenTest)
#include "grid_cell_chosen_test.moc"
