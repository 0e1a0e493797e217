// The lyrics bar's two line commands, "后插一行" and "删除当前行", pressed on the real window:
// which lines remain, where the current cell is, and that the header stays.
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <string>
#include <vector>

#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/widgets/glyph_button.h"
#include "support/window_fixture.h"

using namespace core;

namespace {

struct Cell {
    int column;
    int row;
};

// Lyric line k holds "k1".."k4" in its tag cells and "line k" as text, so a line that moved
// keeps all five cells together and an emptied line is plainly empty.
LyricRow numberedLine(int k) {
    const std::string n = std::to_string(k);
    return {n + "1", n + "2", n + "3", n + "4", "line " + n};
}

}  // namespace

Q_DECLARE_METATYPE(Cell)

class GridLineCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void commands_data();
    void commands();
};

void GridLineCommandsTest::commands_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<Cell>("current");
    // I: insert, D: delete, a digit: the program sets the row count (as opening a file does).
    QTest::addColumn<QString>("steps");
    // The lines afterwards by their original number; 0 is an empty line.
    QTest::addColumn<std::vector<int>>("linesAfter");
    QTest::addColumn<Cell>("currentAfter");  // row 0: no current cell

    // clang-format off
    QTest::newRow("insert after line 1")       << 3 << Cell{2, 1} << "I"  << std::vector<int>{1, 0, 2, 3} << Cell{2, 1};
    QTest::newRow("insert after a middle line") << 3 << Cell{2, 2} << "I" << std::vector<int>{1, 2, 0, 3} << Cell{2, 2};
    QTest::newRow("insert after the last line") << 3 << Cell{4, 3} << "I" << std::vector<int>{1, 2, 3, 0} << Cell{4, 3};
    QTest::newRow("delete line 1")              << 3 << Cell{2, 1} << "D" << std::vector<int>{2, 3} << Cell{2, 1};
    QTest::newRow("delete a middle line")       << 3 << Cell{2, 2} << "D" << std::vector<int>{1, 3} << Cell{2, 2};
    QTest::newRow("delete the last line")       << 3 << Cell{3, 3} << "D" << std::vector<int>{1, 2} << Cell{3, 2};
    QTest::newRow("insert, then delete")        << 3 << Cell{2, 2} << "ID" << std::vector<int>{1, 0, 3} << Cell{2, 2};
    QTest::newRow("delete the only line")       << 1 << Cell{3, 1} << "D" << std::vector<int>{} << Cell{0, 0};
    QTest::newRow("delete the only line, insert") << 1 << Cell{3, 1} << "DI" << std::vector<int>{0} << Cell{0, 1};
    QTest::newRow("delete in an empty grid")    << 1 << Cell{3, 1} << "DD" << std::vector<int>{} << Cell{0, 0};
    QTest::newRow("inserts after deleting all") << 3 << Cell{1, 1} << "DDDII" << std::vector<int>{0, 0} << Cell{0, 1};
    QTest::newRow("delete twice, insert twice") << 3 << Cell{1, 2} << "DDII" << std::vector<int>{1, 0, 0} << Cell{1, 1};
    QTest::newRow("row count lowered, raised")  << 3 << Cell{1, 1} << "24" << std::vector<int>{1, 0, 0} << Cell{1, 1};
    QTest::newRow("row count 1, then insert")   << 3 << Cell{1, 1} << "1I" << std::vector<int>{0} << Cell{0, 1};
    // clang-format on
}

void GridLineCommandsTest::commands() {
    QFETCH(int, lines);
    QFETCH(Cell, current);
    QFETCH(QString, steps);
    QFETCH(std::vector<int>, linesAfter);
    QFETCH(Cell, currentAfter);

    WindowFixture fixture;
    TForm1& form = *fixture.form;
    LyricsGridModel* model = form.StringGrid1->gridModel();
    model->setGridRowCount(lines + 1);
    for (int k = 1; k <= lines; ++k) {
        for (int column = 0; column < kGridColumns; ++column) {
            model->setCell(column, k, numberedLine(k)[static_cast<std::size_t>(column)]);
        }
    }
    form.StringGrid1->setCurrentCell(current.column, current.row);
    QSignalSpy chosen(form.StringGrid1, &LyricsGrid::cellChosen);

    for (QChar step : steps) {
        if (step == QLatin1Char('I')) {
            form.epEfTrBtn11->click();
        } else if (step == QLatin1Char('D')) {
            form.epEfTrBtn12->click();
        } else {
            model->setGridRowCount(step.digitValue());
        }
    }

    QCOMPARE(model->gridRowCount(), int(linesAfter.size()) + 1);
    QCOMPARE(model->rowCount(), int(linesAfter.size()));
    for (int row = 1; row <= int(linesAfter.size()); ++row) {
        const int k = linesAfter[static_cast<std::size_t>(row - 1)];
        const LyricRow expected = k == 0 ? LyricRow{} : numberedLine(k);
        QCOMPARE(model->document().row(row), expected);
    }
    QCOMPARE(form.StringGrid1->currentRow(), currentAfter.row);
    QCOMPARE(form.StringGrid1->currentColumn(), currentAfter.column);
    QCOMPARE(chosen.count(), 0);
    // The header stays fixed above the lines, also above none.
    QVERIFY(!form.StringGrid1->horizontalHeader()->isHidden());
    QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("时间标签1"));
    QCOMPARE(model->cell(kTextColumn, 0), std::string("      歌 词"));
}

QTEST_MAIN(GridLineCommandsTest)
#include "grid_line_commands_test.moc"
