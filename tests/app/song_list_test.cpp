// The song list plays only when the user picks an entry or types a song: not on focus-out, on
// Enter over untouched text or on the mouse wheel, and not for each character of a path.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/widgets/byte_line_edit.h"
#include "app/widgets/position_slider.h"
#include "app/widgets/song_list_box.h"
#include "support/transport_steps.h"

using namespace core;

namespace {

void activate(TForm1& form) {
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form)) qWarning("main window did not become active");
}

void clickInto(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void pressCell(LyricsGrid* grid, int column, int row) {
    const QPoint centre = grid->visualRect(grid->model()->index(row - 1, column)).center();
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, centre);
}

void turnWheel(QWidget* widget, int delta) {
    const QPointF at = widget->rect().center();
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

enum class Pick { ClosedListDownKey, PopupMouse, PopupKeyboard };

}  // namespace

Q_DECLARE_METATYPE(Pick)

class SongListTest : public QObject {
    Q_OBJECT
private slots:
    void clickIntoTheListThenOnATagCellKeepsPlaying();
    void enterOverUntouchedTextDoesNotPlay();
    void wheelDoesNotChangeTheSong();
    void pickingAnEntryPlaysIt_data();
    void pickingAnEntryPlaysIt();
    void typedPathPlaysOnceItNamesAFile();
    void typedMissingFileIsReportedOnceOnEnter();
    void programChangesDoNotPlay();
    void openingAnotherSongReplacesTheList();
    void afterFocusInTheListOnlyAPickPlays();
};

void SongListTest::clickIntoTheListThenOnATagCellKeepsPlaying() {
    WindowFixture w;
    SongFiles songs(2);
    playingAt(w, songs, 30000);
    activate(*w.form);
    clickInto(w.form->ComboBox1->lineEdit());
    QVERIFY(w.form->ComboBox1->hasFocus());
    pressCell(w.form->StringGrid1, 1, 1);

    // The song plays on and the stamp takes the time being played.
    QCOMPARE(commandsOf(w.player), QStringList{});
    QVERIFY(w.dialogs.messages.isEmpty());
    QCOMPARE(w.form->StringGrid1->gridModel()->cell(1, 1), std::string("[00:30.00]"));
    // Leaving the list picked no entry: Next still plays the first song.
    QCOMPARE(w.form->ComboBox1->currentIndex(), -1);
    w.form->epEfTrBtn8Click();
    QCOMPARE(commandsOf(w.player), QStringList({"stop", "load " + songs.paths[0], "start"}));
}

void SongListTest::enterOverUntouchedTextDoesNotPlay() {
    WindowFixture w;
    SongFiles songs(2);
    openSongs(w, songs.paths);
    activate(*w.form);
    clickInto(w.form->ComboBox1->lineEdit());
    QTest::keyClick(w.form->ComboBox1->lineEdit(), Qt::Key_Return);
    w.form->ComboBox1->setCurrentIndex(1);  // the program's pick: still untouched
    QTest::keyClick(w.form->ComboBox1->lineEdit(), Qt::Key_Return);
    QVERIFY(w.player.calls().empty());
    QVERIFY(w.dialogs.messages.isEmpty());
    QCOMPARE(w.form->ComboBox1->count(), 2);  // Enter adds nothing to the list
}

void SongListTest::wheelDoesNotChangeTheSong() {
    WindowFixture w;
    SongFiles songs(3);
    playingAt(w, songs, 30000);
    w.form->ComboBox1->setCurrentIndex(1);
    for (int delta : {-120, 120, 120}) turnWheel(w.form->ComboBox1, delta);
    QCOMPARE(w.form->ComboBox1->currentIndex(), 1);
    QCOMPARE(w.form->ComboBox1->currentText(), songs.paths[1]);
    QCOMPARE(commandsOf(w.player), QStringList{});
}

void SongListTest::pickingAnEntryPlaysIt_data() {
    QTest::addColumn<Pick>("pick");
    QTest::newRow("down key on the closed list") << Pick::ClosedListDownKey;
    QTest::newRow("mouse in the open list") << Pick::PopupMouse;
    QTest::newRow("keys in the open list") << Pick::PopupKeyboard;
}

void SongListTest::pickingAnEntryPlaysIt() {
    QFETCH(Pick, pick);
    WindowFixture w;
    SongFiles songs(3);
    openSongs(w, songs.paths);
    w.form->ComboBox1->setCurrentIndex(0);
    activate(*w.form);
    QComboBox* list = w.form->ComboBox1;
    if (pick == Pick::ClosedListDownKey) {
        QTest::keyClick(list, Qt::Key_Down);
    } else {
        list->showPopup();
        QAbstractItemView* view = list->view();
        QTRY_VERIFY(view->isVisible());
        if (pick == Pick::PopupMouse) {
            // The list ignores a release that comes right after it opened.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            const QPoint entry = view->visualRect(view->model()->index(1, 0)).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, entry);
        } else {
            QTest::keyClick(view, Qt::Key_Down);
            QTest::keyClick(view, Qt::Key_Return);
        }
        QTRY_VERIFY(!view->isVisible());
    }
    QCOMPARE(commandsOf(w.player), QStringList({"load " + songs.paths[1], "start"}));
    QCOMPARE(list->currentIndex(), 1);
}

void SongListTest::typedPathPlaysOnceItNamesAFile() {
    WindowFixture w;
    SongFiles songs(2);
    openSongs(w, songs.paths);
    QLineEdit* edit = w.form->ComboBox1->lineEdit();
    edit->clear();
    QTest::keyClicks(edit, songs.paths[1]);
    QVERIFY(w.dialogs.messages.isEmpty());
    QCOMPARE(commandsOf(w.player), QStringList({"load " + songs.paths[1], "start"}));
    // Enter on a song that already plays does not start it again.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(w.player.count(AudioOp::Load), 1);
    // Typed on past the name, the text names no file until it does again.
    QTest::keyClicks(edit, ".bak");
    QCOMPARE(w.player.count(AudioOp::Load), 1);
    QVERIFY(w.dialogs.messages.isEmpty());
}

void SongListTest::typedMissingFileIsReportedOnceOnEnter() {
    WindowFixture w;
    SongFiles songs(1);
    openSongs(w, songs.paths);
    QLineEdit* edit = w.form->ComboBox1->lineEdit();
    edit->clear();
    QTest::keyClicks(edit, songs.dir.filePath("missing.mp3"));
    QVERIFY(w.dialogs.messages.isEmpty());
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(w.dialogs.messages, QStringList{"文件不存在!"});
    QTest::keyClick(edit, Qt::Key_Enter);  // nothing typed since
    QCOMPARE(w.dialogs.messages, QStringList{"文件不存在!"});
    QCOMPARE(w.player.count(AudioOp::Load), 0);
}

void SongListTest::programChangesDoNotPlay() {
    WindowFixture w;
    SongFiles songs(2);
    openSongs(w, songs.paths);
    w.form->ComboBox1->setCurrentIndex(1);
    w.form->ComboBox1->setEditText(songs.paths[0]);
    QVERIFY(w.player.calls().empty());
    QVERIFY(w.dialogs.messages.isEmpty());
}

// Also with as many songs as before: the list shows the songs opened last, and only them.
void SongListTest::openingAnotherSongReplacesTheList() {
    WindowFixture w;
    SongFiles songs(4);
    openSongs(w, {songs.paths[0]});
    openSongs(w, {songs.paths[1]});
    QCOMPARE(w.form->ComboBox1->count(), 1);
    QCOMPARE(w.form->ComboBox1->itemText(0), songs.paths[1]);
    openSongs(w, {songs.paths[2], songs.paths[3]});
    openSongs(w, {songs.paths[3], songs.paths[0]});
    QCOMPARE(w.form->ComboBox1->itemText(0), songs.paths[3]);
    QCOMPARE(w.form->ComboBox1->itemText(1), songs.paths[0]);
    // Picking the first entry plays the song it shows.
    QTest::keyClick(w.form->ComboBox1, Qt::Key_Down);
    QCOMPARE(commandsOf(w.player), QStringList({"load " + songs.paths[3], "start"}));
}

// The focus left in the list's text across Stop and Open songs: clicking the slider afterwards
// moves the song, it does not play it again from the start.
void SongListTest::afterFocusInTheListOnlyAPickPlays() {
    WindowFixture w;
    SongFiles songs(2);
    playingAt(w, songs, 30000);
    activate(*w.form);
    clickInto(w.form->ComboBox1->lineEdit());
    pressCell(w.form->StringGrid1, 1, 1);
    w.form->epEfTrBtn3Click();
    // The dialog gives the focus back to where it was before: the list's text.
    clickInto(w.form->ComboBox1->lineEdit());
    openSongs(w, {songs.paths[1]});
    w.form->epEfTrBtn2Click();
    w.player.setPlayState(PlayState::Playing);
    w.player.setLength(225000);
    w.form->Timer4Timer();
    w.player.setPosition(4200);
    w.form->Timer1Timer();
    w.player.clearCalls();

    PositionSlider* slider = w.form->epBMPSlider1;
    const QRect track = slider->rect();
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(track.right() - 3, track.center().y()));
    QCOMPARE(w.player.count(AudioOp::Load), 0);
    QCOMPARE(w.player.count(AudioOp::Start), 0);
    QVERIFY(w.dialogs.messages.isEmpty());
    // The keys go to the slider now.
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused != nullptr);
    QTest::keyClick(focused, Qt::Key_Right);
    QCOMPARE(slider->value(), 4200 + 2 * 22500);
    QCOMPARE(w.player.count(AudioOp::Load), 0);
}

QTEST_MAIN(SongListTest)
#include "song_list_test.moc"
