// Follow-along keeps the row the song has reached in view while it plays, except for three
// seconds after the user moved the current cell or scrolled: a clock the test drives decides.
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "support/transport_steps.h"

using namespace core;

namespace {

constexpr int kLines = 80;

enum class Action {
    Tick,      // the clock ticks at positionMs
    KeyDown,   // the user moves the current cell one row down
    Wheel,     // the user scrolls the lyrics up with the wheel
    OpenEdit,  // the user opens the current cell's editor with F2
    CloseEdit  // and closes it with Enter
};

struct Step {
    const char* what;
    int64_t nowMs;  // the monotonic clock at this step
    Action action;
    int32_t positionMs = 0;
    int followRow = 0;             // after the step
    bool followRowInView = false;  // wholly in view, with its two next rows
    bool viewStaysWhereItWas = false;
};

bool rowInView(LyricsGrid* grid, int row) {
    const QRect at = grid->visualRect(grid->model()->index(row - 1, 0));
    return at.isValid() && grid->viewport()->rect().contains(at);
}

}  // namespace

class FollowAlongScrollTest : public QObject {
    Q_OBJECT
private slots:
    void keepsTheFollowedRowInViewUnlessTheUserMovedLately();
};

void FollowAlongScrollTest::keepsTheFollowedRowInViewUnlessTheUserMovedLately() {
    WindowFixture w;
    SongFiles songs(1);
    int64_t now = 1000000;
    w.form->setMonotonicClock([&now] { return now; });
    LyricsGrid* grid = w.form->StringGrid1;
    LyricsGridModel* model = grid->gridModel();
    // Line n is due at n seconds.
    model->setGridRowCount(kLines + 1);
    for (int row = 1; row <= kLines; ++row) {
        model->setCell(0, row,
                       QStringLiteral("[%1:%2.00]")
                           .arg(row / 60, 2, 10, QLatin1Char('0'))
                           .arg(row % 60, 2, 10, QLatin1Char('0'))
                           .toStdString());
        model->setCell(kTextColumn, row, "line " + std::to_string(row));
    }
    w.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    grid->setFocus();
    grid->setCurrentCell(kTextColumn, 5);
    startPlaying(w, songs);
    QVERIFY(!rowInView(grid, 30));

    const Step steps[] = {
        {"the song reaches line 30", now + 0, Action::Tick, 30500, 30, true},
        {"line 60: scrolled to", now + 1000, Action::Tick, 60200, 60, true},
        {"the user moves the current cell", now + 2000, Action::KeyDown, 0, 60, false},
        {"line 62 while held", now + 3000, Action::Tick, 62100, 62, false, true},
        {"still held a moment before 3 s", now + 4999, Action::Tick, 62200, 62, false, true},
        {"3 s after the move", now + 5000, Action::Tick, 62300, 62, true},
        {"the user scrolls with the wheel", now + 6000, Action::Wheel, 0, 62, false},
        {"line 64 while the scroll holds", now + 7000, Action::Tick, 64100, 64, false, true},
        {"3 s after the scroll", now + 9000, Action::Tick, 64200, 64, true},
        {"an open editor holds", now + 9100, Action::OpenEdit, 0, 64, false},
        {"line 70 while editing, long after", now + 20000, Action::Tick, 70100, 70, false, true},
        {"the editor closes by Enter", now + 20100, Action::CloseEdit, 0, 70, false},
        {"the next tick after the edit", now + 23200, Action::Tick, 70200, 70, true},
    };
    for (const Step& step : steps) {
        now = step.nowMs;
        const int scrolledTo = grid->verticalScrollBar()->value();
        switch (step.action) {
            case Action::Tick:
                w.player.setPosition(step.positionMs);
                w.form->Timer1Timer();
                break;
            case Action::KeyDown:
                QTest::keyClick(grid, Qt::Key_Down);
                break;
            case Action::Wheel: {
                const QPointF at = grid->viewport()->rect().center();
                QWheelEvent wheel(at, grid->viewport()->mapToGlobal(at), QPoint(),
                                  QPoint(0, 120 * 10), Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                QApplication::sendEvent(grid->viewport(), &wheel);
                QVERIFY2(grid->verticalScrollBar()->value() < scrolledTo, step.what);
                break;
            }
            case Action::OpenEdit:
                // The editor opens on the current cell, which the user moved into view.
                grid->scrollTo(grid->currentIndex());
                QTest::keyClick(grid, Qt::Key_F2);
                QVERIFY2(grid->isEditorOpen(), step.what);
                break;
            case Action::CloseEdit:
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QTRY_VERIFY2(!grid->isEditorOpen(), step.what);
                break;
        }
        QCOMPARE(grid->followRow().value_or(0), step.followRow);
        if (step.action == Action::Tick) {
            QVERIFY2(rowInView(grid, step.followRow) == step.followRowInView, step.what);
            if (step.followRowInView) QVERIFY2(rowInView(grid, step.followRow + 2), step.what);
        }
        if (step.viewStaysWhereItWas)
            QVERIFY2(grid->verticalScrollBar()->value() == scrolledTo, step.what);
    }

    // Stopped: nothing follows, and the view is the user's.
    w.form->epEfTrBtn3Click();
    QVERIFY(!w.form->Timer1->isActive());
    QCOMPARE(grid->followRow(), std::nullopt);
    grid->scrollToTop();
    now += 10000;
    w.form->showSession();
    QCOMPARE(grid->verticalScrollBar()->value(), 0);
}

QTEST_MAIN(FollowAlongScrollTest)
#include "follow_along_scroll_test.moc"
