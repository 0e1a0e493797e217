// The grid's in-place editor: what the user types is in the cell at once (time stamping and
// saving read the cell, not the editor), and what the program writes shows in an open editor.
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "core/lyrics/lyrics_document.h"

using namespace core;

namespace {

// The ways a test opens the editor. Enter and a press keep the cell's text, while a typed key
// replaces it.
enum class Opening { Enter, TypedKey, PressOnCurrentCell };

}  // namespace

// Lets QVariant hold an Opening, which addColumn and QFETCH need for the test table.
Q_DECLARE_METATYPE(Opening)

class GridEditorTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each data row too, so no row sees the cell text or open
    // editor of the one before.
    void init();
    void cleanup();
    void everyTypedChangeIsInTheCell_data();
    void everyTypedChangeIsInTheCell();
    void programWriteShowsInTheOpenEditor();
    void closingTheEditorKeepsTheCell();

private:
    // Finds the open editor by its type among the viewport's descendants; null if there is none,
    // so callers check it before use.
    QLineEdit* editor() const { return grid_->viewport()->findChild<QLineEdit*>(); }
    const std::string& cell(int column, int row) const {
        return grid_->gridModel()->cell(column, row);
    }

    // Declared before grid_, so it is destroyed after the grid that was built on it.
    core::LyricsDocument document_;
    std::unique_ptr<LyricsGrid> grid_;
};

void GridEditorTest::init() {
    grid_ = std::make_unique<LyricsGrid>(document_);
    grid_->resize(760, 200);
    grid_->gridModel()->setGridRowCount(3);
    grid_->gridModel()->setCell(kTextColumn, 2, "old");
    grid_->show();
    grid_->activateWindow();
    // Key events and focus depend on an active window; if this fails, the test function is not
    // run.
    QVERIFY(QTest::qWaitForWindowActive(grid_.get()));
    grid_->setFocus();
    grid_->setCurrentCell(kTextColumn, 2);
}

void GridEditorTest::cleanup() {
    grid_.reset();
}

void GridEditorTest::everyTypedChangeIsInTheCell_data() {
    QTest::addColumn<Opening>("opening");
    QTest::addColumn<QString>("firstKey");
    // The cell after X, Y and Backspace in turn: "old" becomes "oldx", "oldxy", then "oldx" again.
    QTest::addColumn<QStringList>("cellAfterEachKey");

    QTest::newRow("Enter, then typing appends")
        << Opening::Enter << QString() << QStringList{"oldx", "oldxy", "oldx"};
    QTest::newRow("a typed key replaces the text")
        << Opening::TypedKey << QStringLiteral("a") << QStringList{"ax", "axy", "ax"};
    QTest::newRow("press on the current cell, then typing")
        << Opening::PressOnCurrentCell << QString() << QStringList{"oldx", "oldxy", "oldx"};
}

void GridEditorTest::everyTypedChangeIsInTheCell() {
    QFETCH(Opening, opening);
    QFETCH(QString, firstKey);
    QFETCH(QStringList, cellAfterEachKey);

    switch (opening) {
        case Opening::Enter:
            QTest::keyClick(grid_.get(), Qt::Key_Return);
            break;
        case Opening::TypedKey:
            QTest::keyClicks(grid_.get(), firstKey);
            QCOMPARE(cell(kTextColumn, 2), firstKey.toStdString());
            break;
        case Opening::PressOnCurrentCell: {
            // Model rows leave out the header, so grid row 2 is index 1.
            const QRect rect = grid_->visualRect(grid_->gridModel()->index(1, kTextColumn));
            QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, rect.center());
            break;
        }
    }
    QVERIFY(grid_->isEditorOpen());
    QLineEdit* line = editor();
    QVERIFY(line != nullptr);
    // Puts the cursor at the end with nothing selected, so the next key appends instead of
    // replacing a selection.
    line->end(false);

    const Qt::Key keys[] = {Qt::Key_X, Qt::Key_Y, Qt::Key_Backspace};
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(line, keys[i]);
        QCOMPARE(QString::fromStdString(cell(kTextColumn, 2)), cellAfterEachKey[i]);
    }
    QVERIFY(grid_->isEditorOpen());
}

void GridEditorTest::programWriteShowsInTheOpenEditor() {
    QTest::keyClick(grid_.get(), Qt::Key_Return);
    QLineEdit* line = editor();
    QVERIFY(line != nullptr);

    // Written through the model while the editor is open, as the program would do it.
    grid_->gridModel()->setCell(kTextColumn, 2, "[00:12.34]");
    QCOMPARE(line->text(), QStringLiteral("[00:12.34]"));

    // Typing goes on from the program's text, and the other cells stay as they were.
    line->end(false);
    QTest::keyClick(line, Qt::Key_Z);
    QCOMPARE(cell(kTextColumn, 2), std::string("[00:12.34]z"));
    QCOMPARE(cell(kTextColumn, 1), std::string());
}

void GridEditorTest::closingTheEditorKeepsTheCell() {
    QTest::keyClick(grid_.get(), Qt::Key_Return);
    QLineEdit* line = editor();
    QVERIFY(line != nullptr);
    line->end(false);
    // Input methods deliver composed text as an event, not as key presses, so this covers a path
    // that keyClick does not.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("歌"));
    QCoreApplication::sendEvent(line, &commit);
    QCOMPARE(QString::fromStdString(cell(kTextColumn, 2)), QStringLiteral("old歌"));

    QTest::keyClick(line, Qt::Key_Return);
    // Retries because the editor may close only after the event loop has run.
    QTRY_VERIFY(!grid_->isEditorOpen());
    QCOMPARE(QString::fromStdString(cell(kTextColumn, 2)), QStringLiteral("old歌"));
    // Enter closes the editor without moving to another line.
    QCOMPARE(grid_->currentRow(), 2);
}

QTEST_MAIN(GridEditorTest)
#include "grid_editor_test.moc"
