// Text that reaches a box or a cell other than by the keyboard (a screen reader, an on-screen
// keyboard, a drop) is the document's text and an undo step; an opened file is the saved state.
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTableInterface>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/widgets/byte_line_edit.h"
#include "support/test_files.h"
#include "support/window_fixture.h"

using namespace core;

namespace {

using Put = std::function<void(TForm1&, const QString&)>;

// Sets the value as a screen reader would, through the accessible interface and without key
// events. QVERIFY returns from this helper alone, which is why the helper returns void; the caller
// still runs on to its own checks.
void setThroughAccessibility(QWidget* box, const QString& text) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    QVERIFY(accessible != nullptr);
    accessible->setText(QAccessible::Value, text);
}

// Plays a whole drag in the order a widget gets it: enter, move, drop. The events are sent
// straight to the box, so no real drag has to run.
void dropOn(QWidget* box, const QString& text) {
    box->setFocus();
    auto* data = new QMimeData;
    data->setText(text);
    // The centre lies inside the box, in the box's own coordinates, which is what drag events
    // carry.
    const QPointF at = box->rect().center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &move);
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &drop);
    // The events only point to the data and don't own it, so it must live until the drop has been
    // handled and is freed here.
    delete data;
}

// Takes the row in the grid's numbering, where the header is row 0. The accessible table counts
// lyric lines from 0, so row 2 becomes accessible row 1; cellAt takes the row before the column.
void setCellThroughAccessibility(TForm1& form, int column, int row, const QString& text) {
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(form.StringGrid1);
    QVERIFY(grid != nullptr && grid->tableInterface() != nullptr);
    QAccessibleInterface* cell = grid->tableInterface()->cellAt(row - 1, column);
    QVERIFY(cell != nullptr);
    cell->setText(QAccessible::Value, text);
}

}  // namespace

// Lets a Put travel through addColumn and QFETCH, which store values as QVariant. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(Put)

class OutsideInputTest : public QObject {
    Q_OBJECT
private slots:
    void textFromOutsideIsTheDocumentsAndUndoable_data();
    void textFromOutsideIsTheDocumentsAndUndoable();
    void openedFileIsTheSavedState_data();
    void openedFileIsTheSavedState();
};

void OutsideInputTest::textFromOutsideIsTheDocumentsAndUndoable_data() {
    QTest::addColumn<Put>("put");
    QTest::addColumn<int>("column");  // the cell's column, or -1 for the title box
    QTest::newRow("title box through accessibility")
        << Put([](TForm1& f, const QString& t) { setThroughAccessibility(f.Edit2, t); }) << -1;
    QTest::newRow("title box by a drop")
        << Put([](TForm1& f, const QString& t) { dropOn(f.Edit2, t); }) << -1;
    QTest::newRow("title box by setText")
        << Put([](TForm1& f, const QString& t) { f.Edit2->setText(t); }) << -1;
    QTest::newRow("text cell through accessibility") << Put([](TForm1& f, const QString& t) {
        setCellThroughAccessibility(f, kTextColumn, 2, t);
    }) << kTextColumn;
    QTest::newRow("tag cell through accessibility")
        << Put([](TForm1& f, const QString& t) { setCellThroughAccessibility(f, 1, 2, t); }) << 1;
}

// Saves first, puts the text in, then undoes it. The save makes the prepared lines the unmodified
// state, so the mark seen afterwards comes from the put alone.
void OutsideInputTest::textFromOutsideIsTheDocumentsAndUndoable() {
    QFETCH(Put, put);
    QFETCH(int, column);
    WindowFixture w;
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    LyricsDocument& document = w.form->session().document();
    // shown reads what the widget holds and held what the document holds; comparing them proves
    // that the text reached both sides.
    const auto shown = [&] {
        return column < 0 ? std::string(w.form->Edit2->bytes())
                          : w.form->StringGrid1->gridModel()->cell(column, 2);
    };
    const auto held = [&] {
        return column < 0 ? document.songField(SongField::Title) : document.cell(column, 2);
    };
    while (document.rowCount() < 3) w.form->epEfTrBtn11Click();  // a second lyric line
    // Rows 0 to 2 exist by now, so the cell cases have their row 2. The count is kept to compare
    // after the undo.
    const int rows = document.rowCount();
    const std::string before = held();
    QTemporaryDir dir;
    // The answer is queued before the click, because the save asks for its path while the click is
    // being handled.
    w.dialogs.saveAnswers.push_back(dir.filePath(QStringLiteral("saved.lrc")));
    w.form->epEfTrBtn10Click();
    QVERIFY(!w.form->isWindowModified());

    put(*w.form, QStringLiteral("歌"));
    QCOMPARE(QString::fromStdString(held()), QStringLiteral("歌"));
    QCOMPARE(shown(), held());
    QVERIFY(w.form->session().canUndo());
    QVERIFY(w.form->isWindowModified());

    // A single undo must bring back the old text in both places and, being back at the saved
    // state, clear the modified mark.
    w.form->undoChange();
    QCOMPARE(held(), before);
    QCOMPARE(shown(), before);
    QCOMPARE(document.rowCount(), rows);  // one step: the lines inserted before stay
    QVERIFY(w.form->session().canRedo());
    QVERIFY(!w.form->isWindowModified());
}

// The entry is the 1-based file type chosen in the open dialog: 2 in the LRC rows, 1 in the plain
// text row.
void OutsideInputTest::openedFileIsTheSavedState_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("entry");
    QTest::newRow("LRC") << QByteArray("[ti:Song]\r\n[ar:Band]\r\n[00:01.00]one\r\n") << 2;
    QTest::newRow("text") << QByteArray("one\r\ntwo\r\n") << 1;
    // A hex escape in C++ takes in all hex digits that follow it. Here "]" and "\r" end the
    // escapes; a letter from a to f in their place would change the bytes.
    QTest::newRow("GB18030 LRC") << QByteArray("[ti:\xc4\xe3]\r\n[00:01.00]\xba\xc3\r\n") << 2;
}

// No unsaved mark after an open; a change sets it, and undoing back to the open clears it.
void OutsideInputTest::openedFileIsTheSavedState() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, entry);
    QTemporaryDir dir;
    const QString path = writeTestFile(dir.filePath(QStringLiteral("lyrics")), bytes);
    WindowFixture w;
    w.form->FormShow();
    // Makes the window modified before the open, so the check after it shows that opening clears
    // the mark, not that it was never set.
    w.form->Edit3->setBytes("typed before");
    QVERIFY(w.form->isWindowModified());

    w.dialogs.openAnswers.push_back(OpenChoice{{path}, entry});
    w.form->epEfTrBtn9Click();
    QVERIFY(!w.form->isWindowModified());

    // An edit after the open sets the mark, and one undo leads back to the file as it was opened.
    w.form->Edit4->setText(QStringLiteral("Album"));
    QVERIFY(w.form->isWindowModified());
    w.form->undoChange();
    QVERIFY(!w.form->isWindowModified());
}

QTEST_MAIN(OutsideInputTest)
#include "outside_input_test.moc"
