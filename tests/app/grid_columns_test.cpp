// The grid's columns: the tag columns keep their widths and the lyric text takes the rest of
// the window's width, so a wide window shows long lines whole.
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "support/window_fixture.h"

using namespace core;

namespace {

constexpr int kTagWidths[] = {77, 76, 76, 77};

}  // namespace

class GridColumnsTest : public QObject {
    Q_OBJECT
private slots:
    void textColumnTakesTheRest_data();
    void textColumnTakesTheRest();
    void aDraggedTagColumnKeepsItsWidth();
};

void GridColumnsTest::textColumnTakesTheRest_data() {
    QTest::addColumn<int>("windowWidth");
    QTest::newRow("the layout's width") << 787;
    QTest::newRow("wide") << 1400;
    QTest::newRow("full HD") << 1920;
}

void GridColumnsTest::textColumnTakesTheRest() {
    QFETCH(int, windowWidth);
    WindowFixture w;
    LyricsGrid* grid = w.form->StringGrid1;
    // Long lines, as many that the rows do not fit.
    grid->gridModel()->setGridRowCount(60);
    for (int row = 1; row < 60; ++row)
        grid->gridModel()->setCell(kTextColumn, row, std::string(300, 'x'));
    w.form->resize(windowWidth, 450);
    QTRY_COMPARE(w.form->width(), windowWidth);
    QApplication::processEvents();

    int tags = 0;
    for (int column = 0; column < kTextColumn; ++column) {
        QCOMPARE(grid->columnWidth(column), kTagWidths[column]);
        tags += kTagWidths[column];
    }
    QCOMPARE(grid->columnWidth(kTextColumn), grid->viewport()->width() - tags);
    QVERIFY(!grid->horizontalScrollBar()->isVisible());
}

void GridColumnsTest::aDraggedTagColumnKeepsItsWidth() {
    WindowFixture w;
    LyricsGrid* grid = w.form->StringGrid1;
    w.form->resize(1200, 450);
    QTRY_COMPARE(w.form->width(), 1200);
    grid->horizontalHeader()->resizeSection(1, 150);  // as a drag of its border does
    w.form->resize(1500, 450);
    QTRY_COMPARE(w.form->width(), 1500);
    QApplication::processEvents();
    QCOMPARE(grid->columnWidth(1), 150);
    QCOMPARE(grid->columnWidth(kTextColumn), grid->viewport()->width() - (77 + 150 + 76 + 77));
}

QTEST_MAIN(GridColumnsTest)
#include "grid_columns_test.moc"
