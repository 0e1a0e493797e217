// The grid highlights the row whose time has come while a song plays, as the clock finds it.
#include <QImage>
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

}  // namespace

class GridFollowAlongTest : public QObject {
    Q_OBJECT
private slots:
    void highlightFollowsTheClock();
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

QTEST_MAIN(GridFollowAlongTest)
#include "grid_follow_along_test.moc"
