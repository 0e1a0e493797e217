// The grid highlights the row whose time has come while a song plays, as the clock finds it.
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/widgets/song_list_box.h"
#include "support/test_files.h"
#include "support/window_fixture.h"

using namespace core;

namespace {

// The background a cell of the grid is drawn with, read from the screen: a point of an empty
// tag cell, away from the grid lines.
QColor drawnBackground(LyricsGrid* grid, int column, int row) {
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, column));
    return grid->viewport()->grab().toImage().pixelColor(cell.center());
}

QColor cellBackground(LyricsGrid* grid, int column, int row) {
    return grid->model()->index(row - 1, column).data(Qt::BackgroundRole).value<QBrush>().color();
}

// The horizontal extent of the pixels of a cell drawn in `colour`, or none.
std::optional<std::pair<int, int>> drawnExtent(LyricsGrid* grid, int column, int row,
                                               const QColor& colour) {
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, column));
    const QImage image = grid->viewport()->grab().toImage();
    std::optional<std::pair<int, int>> extent;
    for (int x = cell.left() + 1; x < cell.right(); ++x) {
        for (int y = cell.top() + 1; y < cell.bottom(); ++y) {
            if (image.pixelColor(x, y) != colour) continue;
            extent = extent ? std::pair{extent->first, x} : std::pair{x, x};
            break;
        }
    }
    return extent;
}

QAction* menuEntry(TForm1& form, const QString& text) {
    for (QAction* action : form.gridMenu()->actions())
        if (action->text() == text) return action;
    return nullptr;
}

}  // namespace

class GridFollowAlongTest : public QObject {
    Q_OBJECT
private slots:
    void highlightFollowsTheClock();
    void sungWordIsMarkedInItsRow();
};

void GridFollowAlongTest::highlightFollowsTheClock() {
    WindowFixture w;
    QTemporaryDir dir;
    const QString song = dir.filePath("song.mp3");
    writeTestFile(song, "ID3");
    LyricsGrid* grid = w.form->StringGrid1;
    LyricsGridModel* model = grid->gridModel();
    model->setGridRowCount(5);
    model->setCell(0, 1, "[00:01.00]");
    model->setCell(1, 2, "[00:02.00]");  // its first tag cell is empty
    model->setCell(0, 4, "[00:04.00]");  // row 3 has no tag
    grid->setCurrentCell(kTextColumn, 1);

    w.form->ComboBox1->setEditText(song);
    w.form->epEfTrBtn2Click();
    w.player.setPlayState(PlayState::Playing);
    w.player.setLength(300000);
    w.form->Timer4Timer();

    const QColor plain = drawnBackground(grid, 3, 1);
    QSignalSpy repaints(model, &LyricsGridModel::dataChanged);
    struct Step {
        int position;
        int row;  // 0: none
        int rowsRepainted;
    };
    const Step steps[] = {{500, 0, 0},  {1000, 1, 1}, {1050, 1, 0}, {2500, 2, 2},
                          {3999, 2, 0}, {4000, 4, 2}, {60000, 4, 0}};
    for (const Step& step : steps) {
        repaints.clear();
        w.player.setPosition(step.position);
        w.form->Timer1Timer();
        const QByteArray at = QByteArray::number(step.position);
        QCOMPARE(grid->followRow().value_or(0), step.row);
        QCOMPARE(repaints.size(), step.rowsRepainted);
        for (int row = 1; row <= 4; ++row) {
            const bool highlighted = row == step.row;
            QVERIFY2(
                grid->model()->index(row - 1, 3).data(Qt::BackgroundRole).isValid() == highlighted,
                at + " row " + QByteArray::number(row));
            const QColor drawn = drawnBackground(grid, 3, row);
            QVERIFY2((drawn != plain) == highlighted, at + " row " + QByteArray::number(row));
            if (highlighted) QCOMPARE(drawn, cellBackground(grid, 3, row));
        }
    }
    // Only a tint: the text keeps its contrast, and the current cell its selection colour.
    const QColor tint = cellBackground(grid, 3, 4);
    QVERIFY(qAbs(tint.lightness() - plain.lightness()) < 80);
    const auto drawnCurrentCell = [grid](int row) {
        grid->setCurrentCell(kTextColumn, row);
        const QRect current = grid->visualRect(grid->currentIndex());
        return grid->viewport()->grab().toImage().pixelColor(current.topLeft() + QPoint(2, 2));
    };
    QCOMPARE(drawnCurrentCell(4), drawnCurrentCell(3));
    QVERIFY(drawnCurrentCell(4) != tint);

    w.form->epEfTrBtn3Click();  // Stop
    QCOMPARE(grid->followRow(), std::nullopt);
    QCOMPARE(drawnBackground(grid, 3, 4), plain);
}

// While the song plays, the word being sung in the followed row is drawn in the highlight
// colours; the cell's text stays as it was, and its cell repaints only when the word changes.
void GridFollowAlongTest::sungWordIsMarkedInItsRow() {
    WindowFixture w;
    QTemporaryDir dir;
    const QString song = dir.filePath("song.mp3");
    writeTestFile(song, "ID3");
    LyricsGrid* grid = w.form->StringGrid1;
    LyricsGridModel* model = grid->gridModel();
    model->setGridRowCount(5);
    const std::string timed = "<00:01.00>Hello <00:01.50>big <00:02.00>world <00:02.50>";
    model->setCell(0, 1, "[00:01.00]");
    model->setCell(kTextColumn, 1, timed);
    model->setCell(0, 2, "[00:03.00]");
    model->setCell(kTextColumn, 2, "plain <words");
    model->setCell(0, 3, "[00:04.00]");
    // No closing tag: "two" lasts as long as "one", 400 ms.
    model->setCell(kTextColumn, 3, "<00:04.00>one <00:04.40>two");
    grid->setCurrentCell(0, 4);  // away from the text cells: the current cell is highlighted

    w.form->ComboBox1->setEditText(song);
    w.form->epEfTrBtn2Click();
    w.player.setPlayState(PlayState::Playing);
    w.player.setLength(300000);
    w.form->Timer4Timer();

    QSignalSpy changes(model, &LyricsGridModel::dataChanged);
    const auto sungRepaints = [&changes] {
        int count = 0;
        for (const QList<QVariant>& change : changes) {
            if (change.at(2).value<QList<int>>().contains(LyricsGridModel::kSungWordRole)) ++count;
        }
        return count;
    };
    // The colours of the window's state, as the view gives them to its cells.
    const QColor highlight = grid->palette().color(
        grid->isActiveWindow() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
    const QFontMetrics metrics(grid->font());
    struct Step {
        int position;
        int row;           // 0: no word is marked
        const char* word;  // the marked word
        int begin;         // its first character in the shown text
        int repaints;
    };
    const Step steps[] = {
        {500, 0, "", 0, 0},     {1000, 1, "Hello", 0, 1},  {1200, 1, "Hello", 0, 0},
        {1500, 1, "big", 6, 1}, {2000, 1, "world", 10, 1}, {2499, 1, "world", 10, 0},
        {2500, 0, "", 0, 1},    {3000, 0, "", 0, 0},       {4000, 3, "one", 0, 1},
        {4400, 3, "two", 4, 1}, {4799, 3, "two", 4, 0},    {4800, 0, "", 0, 1},
        {1700, 1, "big", 6, 1},  // a seek back
    };
    for (const Step& step : steps) {
        changes.clear();
        w.player.setPosition(step.position);
        w.form->Timer1Timer();
        const QByteArray at = "at " + QByteArray::number(step.position);
        QVERIFY2(sungRepaints() == step.repaints, at);
        for (int row = 1; row <= 3; ++row) {
            const QModelIndex text = model->index(row - 1, kTextColumn);
            const QVariant sung = text.data(LyricsGridModel::kSungWordRole);
            const std::optional<std::pair<int, int>> drawn =
                drawnExtent(grid, kTextColumn, row, highlight);
            if (row != step.row) {
                QVERIFY2(!sung.isValid(), at + " row " + QByteArray::number(row));
                QVERIFY2(!drawn, at + " row " + QByteArray::number(row));
                continue;
            }
            const QString shown = text.data(Qt::DisplayRole).toString();
            const auto span = sung.value<LyricsGridModel::ShownSpan>();
            QVERIFY2(sung.isValid(), at);
            QCOMPARE(shown.mid(span.begin, span.end - span.begin), QString(step.word));
            QCOMPARE(span.begin, step.begin);
            // Drawn where the word is, give or take a pixel of the glyphs' edges.
            QVERIFY2(drawn, at);
            const int textLeft = grid->visualRect(text).left();
            const int left = textLeft + metrics.horizontalAdvance(shown.left(span.begin));
            const int width = metrics.horizontalAdvance(step.word);
            QVERIFY2(qAbs(drawn->first - left) <= 6, at);
            QVERIFY2(qAbs(drawn->second - drawn->first + 1 - width) <= 3, at);
        }
    }
    // What editing and saving use is untouched.
    QCOMPARE(model->cell(kTextColumn, 1), timed);
    QCOMPARE(model->index(0, kTextColumn).data(Qt::EditRole).toString(),
             QStringLiteral("Hello big world"));

    // Word mode shows the current row's words its own way: no sung mark there.
    grid->setCurrentCell(kTextColumn, 1);
    QAction* wordMode = menuEntry(*w.form, QStringLiteral("逐字计时"));
    QVERIFY(wordMode != nullptr);
    wordMode->trigger();
    w.form->Timer1Timer();
    QVERIFY(!model->index(0, kTextColumn).data(LyricsGridModel::kSungWordRole).isValid());
    wordMode->trigger();
    QVERIFY(model->index(0, kTextColumn).data(LyricsGridModel::kSungWordRole).isValid());

    // Paused, the mark stays with the row; stopped, it goes.
    w.form->epEfTrBtn4Click();
    w.player.setPlayState(PlayState::Paused);
    w.form->Timer1Timer();
    QVERIFY(model->index(0, kTextColumn).data(LyricsGridModel::kSungWordRole).isValid());
    w.form->epEfTrBtn3Click();  // Stop
    QVERIFY(!model->index(0, kTextColumn).data(LyricsGridModel::kSungWordRole).isValid());
    grid->setCurrentCell(0, 4);
    QVERIFY(!drawnExtent(grid, kTextColumn, 1, highlight));
}

QTEST_MAIN(GridFollowAlongTest)
#include "grid_follow_along_test.moc"
