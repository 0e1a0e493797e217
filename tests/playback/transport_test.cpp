// The song list, the transport buttons and the playback clock, driven with a fake player.
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/byte_line_edit.h"
#include "app/label_3d.h"
#include "app/position_slider.h"
#include "support/window_fixture.h"

namespace {

// A folder of song files for the song list; the player is fake, so any bytes will do.
struct SongFiles {
    // Removes its folder and the files when it goes, so it has to outlive the steps that play
    // them.
    QTemporaryDir dir;
    QStringList paths;
    // paths[0] is song1.mp3, paths[1] is song2.mp3 and so on; a count of 0 leaves the list empty.
    explicit SongFiles(int count) {
        for (int i = 1; i <= count; ++i) {
            const QString path = dir.filePath(QStringLiteral("song%1.mp3").arg(i));
            QFile file(path);
            if (file.open(QIODevice::WriteOnly)) file.write("ID3");
            paths << path;
        }
    }
};

// What the form shows and holds after the steps. timer1 is the playback clock, timer4 the watch
// that waits for the player to report that it plays.
struct Expected {
    int sliderValue;
    bool sliderEnabled;
    bool isPlaying;
    bool timer1;
    bool timer4;
    int lastPosition;
    QString edit1;
    QString label3;
};

struct TransitionCase {
    const char* name;
    std::function<void(WindowFixture&, SongFiles&)> steps;
    Expected expected;
    QStringList playerCommands;  // commands of the last step only, when not empty
};

// The answer is queued before the click, since the click is what asks for it. Afterwards no entry
// is selected, but the edit text is the first path, which is why epEfTrBtn2Click can follow
// directly.
void openSongs(WindowFixture& w, const QStringList& paths) {
    w.dialogs.openAnswers.push_back(OpenChoice{paths, 1});
    w.form->epEfTrBtn1Click();
}

// Goes through the start in its two steps: the click loads and starts the song and leaves Timer4
// running, then one tick called by hand finds the player playing, enables the slider and hands
// over to Timer1. State and length are set before that tick because it reads them; the default
// 225000 ms shows as 03:45.
void startPlaying(WindowFixture& w, SongFiles& songs, int32_t length = 225000) {
    openSongs(w, songs.paths);
    w.form->epEfTrBtn2Click();
    w.player.setPlayState(AudioPlayer::kPlayStatePlaying);
    w.player.setLength(length);
    w.form->Timer4Timer();
}

// Playing with the clock's last tick at `position`; the player's record starts afresh.
void playingAt(WindowFixture& w, SongFiles& songs, int32_t position) {
    startPlaying(w, songs);
    w.player.setPosition(position);
    // The tick takes the position into the slider, LastPosition and the time text, so later checks
    // start from a known place.
    w.form->Timer1Timer();
    w.player.clearCalls();
}

// Queries such as position and length are left out by commandLog, so the lists do not depend on
// how often the form asks.
QStringList commandsOf(const FakeAudioPlayer& player) {
    QStringList out;
    for (const std::string& command : player.commandLog()) out << QString::fromStdString(command);
    return out;
}

// The expected values stand in the order of Expected: slider value, slider enabled, IsPlaying,
// Timer1, Timer4, LastPosition, time text, length text. In the row for stop, playingAt leaves the
// slider and LastPosition at 187045; the stop puts both at 0 and disables the slider, yet the
// texts 03:07.045 and 03:45 stay.
const TransitionCase kTransitions[] = {
    {"idle, play starts",
     [](WindowFixture& w, SongFiles& s) {
         openSongs(w, s.paths);
         w.player.clearCalls();
         w.form->epEfTrBtn2Click();
     },
     {0, false, true, false, true, 0, "", ""},
     {}},
    {"idle, play of a missing file",
     [](WindowFixture& w, SongFiles&) {
         w.form->ComboBox1->setEditText(QStringLiteral("/no/such/song.mp3"));
         w.form->epEfTrBtn2Click();
     },
     {0, false, false, false, false, 0, "", ""},
     {}},
    {"idle, play whose load fails",
     [](WindowFixture& w, SongFiles& s) {
         openSongs(w, s.paths);
         // Set after the songs are opened and before the click, so the load itself throws; neither
         // timer starts and IsPlaying stays false.
         w.player.failWith(AudioOp::Load, "not a supported audio file");
         w.form->epEfTrBtn2Click();
     },
     {0, false, false, false, false, 0, "", ""},
     {}},
    {"starting, play state not yet 3",
     [](WindowFixture& w, SongFiles& s) {
         openSongs(w, s.paths);
         w.form->epEfTrBtn2Click();
         // The player does not yet report playing, so this tick leaves Timer4 on to ask again.
         w.player.setPlayState(AudioPlayer::kPlayStateStopped);
         w.form->Timer4Timer();
     },
     {0, false, true, false, true, 0, "", ""},
     {}},
    {"starting to playing",
     [](WindowFixture& w, SongFiles& s) { startPlaying(w, s); },
     {0, true, true, true, false, 0, "", "03:45"},
     {}},
    {"playing, clock tick",
     [](WindowFixture& w, SongFiles& s) {
         startPlaying(w, s);
         w.player.setPosition(187045);
         w.form->Timer1Timer();
     },
     {187045, true, true, true, false, 187045, "03:07.045", "03:45"},
     {}},
    {"playing, stop keeps the time and length texts",
     [](WindowFixture& w, SongFiles& s) {
         playingAt(w, s, 187045);
         w.form->epEfTrBtn3Click();
     },
     {0, false, false, false, false, 0, "03:07.045", "03:45"},
     {"stop"}},
    {"playing, the song ends",
     [](WindowFixture& w, SongFiles& s) {
         startPlaying(w, s);
         // 225000 - 224501 leaves 499 ms, under the 500 at which a song still plays on. The time
         // text is not written on the tick that ends the song, so it stays empty here.
         w.player.setPosition(224501);
         w.player.clearCalls();
         w.form->Timer1Timer();
     },
     {0, false, false, false, false, 0, "", "03:45"},
     {"stop"}},
    {"starting, stop leaves the start watch polling",
     [](WindowFixture& w, SongFiles& s) {
         openSongs(w, s.paths);
         w.form->epEfTrBtn2Click();
         w.form->epEfTrBtn3Click();
     },
     {0, false, false, false, true, 0, "", ""},
     {}},
    {"starting, play again loads without stopping",
     [](WindowFixture& w, SongFiles& s) {
         openSongs(w, s.paths);
         w.form->epEfTrBtn2Click();
         w.player.clearCalls();
         w.form->epEfTrBtn2Click();
     },
     {0, false, true, false, true, 0, "", ""},
     {}},
    {"playing, play stops first",
     [](WindowFixture& w, SongFiles& s) {
         playingAt(w, s, 10000);
         w.form->epEfTrBtn2Click();
     },
     {0, false, true, false, true, 0, "00:10.000", "03:45"},
     {}},
    {"starting, a failed start leaves the watch as it was",
     [](WindowFixture& w, SongFiles& s) {
         openSongs(w, s.paths);
         w.form->epEfTrBtn2Click();
         // The first start went through and left Timer4 on; only the second one throws. IsPlaying
         // falls back to false while Timer4 stays on.
         w.player.failWith(AudioOp::Start, "no audio device");
         w.form->epEfTrBtn2Click();
     },
     {0, false, false, false, true, 0, "", ""},
     {}},
    {"playing, pause changes nothing of ours",
     [](WindowFixture& w, SongFiles& s) {
         playingAt(w, s, 30000);
         w.form->epEfTrBtn4Click();
     },
     {30000, true, true, true, false, 30000, "00:30.000", "03:45"},
     {"pauseToggle"}},
};

}  // namespace

// Qt Test runs the private slots in turn. A slot ending in _data is no test itself: it fills the
// table for the slot of the same name, which then runs once for each row, so the two must be
// renamed together. Q_OBJECT in a .cpp file needs the moc include at the end.
class TransportTest : public QObject {
    Q_OBJECT
private slots:
    void stateTransitions_data();
    void stateTransitions();
    void playReportsItsFailures();
    void clockBoundaries_data();
    void clockBoundaries();
    void sliderChangeSeeksFromTwoSecondsAway_data();
    void sliderChangeSeeksFromTwoSecondsAway();
    void sliderClickPausesSeeksResumes();
    void fiveSecondJumps_data();
    void fiveSecondJumps();
    void previousAndNext_data();
    void previousAndNext();
    void openSongsFillsTheListWithoutPlaying();
    void userEditsPlayButProgramChangesDoNot();
};

// Carries only the index, as a column needs a type known to Qt's meta-type system, and
// TransitionCase with its std::function is not declared to it.
void TransportTest::stateTransitions_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kTransitions)); ++i) {
        QTest::newRow(kTransitions[i].name) << i;
    }
}

void TransportTest::stateTransitions() {
    QFETCH(int, index);
    const TransitionCase& c = kTransitions[index];
    WindowFixture w;
    SongFiles songs(2);
    c.steps(w, songs);
    TForm1& f = *w.form;
    QCOMPARE(f.epBMPSlider1->value(), c.expected.sliderValue);
    QCOMPARE(f.epBMPSlider1->isEnabled(), c.expected.sliderEnabled);
    QCOMPARE(f.IsPlaying, c.expected.isPlaying);
    QCOMPARE(f.Timer1->isActive(), c.expected.timer1);
    QCOMPARE(f.Timer4->isActive(), c.expected.timer4);
    QCOMPARE(f.LastPosition, c.expected.lastPosition);
    QCOMPARE(f.Edit1->text(), c.expected.edit1);
    QCOMPARE(f.epLabel3->text(), c.expected.label3);
    // Stop and the end of the song reset the slider without seeking.
    if (!c.playerCommands.isEmpty()) QCOMPARE(commandsOf(w.player), c.playerCommands);
}

void TransportTest::playReportsItsFailures() {
    WindowFixture w;
    SongFiles songs(1);
    QTemporaryDir folder;
    w.form->ComboBox1->setEditText(folder.path());  // a folder is no song
    w.form->epEfTrBtn2Click();
    w.form->ComboBox1->setEditText(QString());
    w.form->epEfTrBtn2Click();
    QCOMPARE(w.dialogs.messages, QStringList({"文件不存在!", "文件不存在!"}));
    // A folder and an empty path are both turned away before the player is asked to load.
    QCOMPARE(w.player.count(AudioOp::Load), 0);

    w.form->ComboBox1->setEditText(songs.paths[0]);
    w.player.failWith(AudioOp::Start, "no audio device");
    // Started by hand so that the check below can show the failed start turning it off.
    w.form->Timer1->start();
    w.form->epEfTrBtn2Click();
    QCOMPARE(w.dialogs.errorDialogs, QStringList{"不支持的文件格式或其他程序占用音频设备!"});
    QVERIFY(!w.form->Timer1->isActive());
    QVERIFY(w.dialogs.errorBoxes.isEmpty());
}

// A song ends when less than 500 ms are left: at a length of 10000, 9500 plays on and 9501 ends. A
// song of 400 ms is under the limit from position 0. Minutes do not roll over into hours, so
// 3660000 ms reads 61:00.000.
void TransportTest::clockBoundaries_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<QString>("edit1");
    QTest::newRow("500 ms left plays on") << 10000 << 9500 << false << "00:09.500";
    QTest::newRow("499 ms left ends") << 10000 << 9501 << true << "";
    QTest::newRow("song shorter than 500 ms ends at once") << 400 << 0 << true << "";
    QTest::newRow("5 ms") << 10000 << 5 << false << "00:00.005";
    QTest::newRow("61 minutes keep counting") << 4000000 << 3660000 << false << "61:00.000";
}

void TransportTest::clockBoundaries() {
    QFETCH(int, length);
    QFETCH(int, position);
    QFETCH(bool, ended);
    QFETCH(QString, edit1);
    WindowFixture w;
    SongFiles songs(1);
    startPlaying(w, songs, length);
    // Started by hand so that its stop at the end of the song can be seen.
    w.form->Timer2->start();
    w.player.setPosition(position);
    w.form->Timer1Timer();
    QCOMPARE(w.form->IsPlaying, !ended);
    QCOMPARE(w.form->Timer1->isActive(), !ended);
    QCOMPARE(w.form->Timer2->isActive(), !ended);
    QCOMPARE(w.form->Edit1->text(), edit1);
    QCOMPARE(w.form->epBMPSlider1->isEnabled(), !ended);
}

// Measured from 30000, where playingAt leaves the clock. The limit itself counts on both sides:
// 32000 and 28000 seek, 31999 and 28001 do not.
void TransportTest::sliderChangeSeeksFromTwoSecondsAway_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("seeks");
    QTest::newRow("2000 ahead") << 32000 << true;
    QTest::newRow("1999 ahead") << 31999 << false;
    QTest::newRow("2000 back") << 28000 << true;
    QTest::newRow("1999 back") << 28001 << false;
}

void TransportTest::sliderChangeSeeksFromTwoSecondsAway() {
    QFETCH(int, value);
    QFETCH(bool, seeks);
    WindowFixture w;
    SongFiles songs(1);
    playingAt(w, songs, 30000);
    w.form->epBMPSlider1->setValue(value);
    QCOMPARE(commandsOf(w.player),
             seeks ? QStringList{QStringLiteral("seek %1").arg(value)} : QStringList{});
}

void TransportTest::sliderClickPausesSeeksResumes() {
    WindowFixture w;
    SongFiles songs(1);
    playingAt(w, songs, 30000);
    // A click on the track moves by a tenth of the song; the change seeks, then the click.
    const QRect track = w.form->epBMPSlider1->rect();
    // At 30000 of 225000 the handle is near the left end, so a point 3 pixels inside the right
    // edge is on the track ahead of it.
    QTest::mouseClick(w.form->epBMPSlider1, Qt::LeftButton, {},
                      QPoint(track.right() - 3, track.center().y()));
    QCOMPARE(w.form->epBMPSlider1->value(), 30000 + 22500);
    // The step of 22500 ms is past the two-second limit, so the value change seeks by itself. The
    // click then pauses, seeks to the same place and toggles again, which leaves the song running
    // as before.
    QCOMPARE(commandsOf(w.player),
             QStringList({"seek 52500", "pauseToggle", "seek 52500", "pauseToggle"}));
}

// The position has to be above 5000 for either button to act, so the back jump cannot go below 1:
// from 5001 the targets are 1 and 10001.
void TransportTest::fiveSecondJumps_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("back");
    QTest::addColumn<QStringList>("forward");
    QTest::newRow("at 5000 nothing") << 5000 << QStringList{} << QStringList{};
    QTest::newRow("at 5001 both") << 5001 << QStringList{"seek 1"} << QStringList{"seek 10001"};
    QTest::newRow("near the end forward passes the length")
        << 224000 << QStringList{"seek 219000"} << QStringList{"seek 229000"};
}

void TransportTest::fiveSecondJumps() {
    QFETCH(int, position);
    QFETCH(QStringList, back);
    QFETCH(QStringList, forward);
    WindowFixture w;
    w.player.setPosition(position);
    w.form->epEfTrBtn5Click();
    QCOMPARE(commandsOf(w.player), back);
    w.player.clearCalls();
    // Still counts from the same position: the fake records a seek without moving, so forward from
    // 5001 is 10001 even after the back jump.
    w.form->epEfTrBtn7Click();
    QCOMPARE(commandsOf(w.player), forward);
}

// selected is an index from 0, while playedSong counts from 1. From -1 the next entry is 0, so the
// first song plays, but there is no previous one; the last of 3 has no next, as the list does not
// wrap round.
void TransportTest::previousAndNext_data() {
    QTest::addColumn<int>("songs");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("next");
    QTest::addColumn<int>("playedSong");  // 0 when nothing plays
    QTest::newRow("empty list, previous") << 0 << -1 << false << 0;
    QTest::newRow("empty list, next") << 0 << -1 << true << 0;
    QTest::newRow("nothing selected, previous") << 3 << -1 << false << 0;
    QTest::newRow("nothing selected, next plays the first") << 3 << -1 << true << 1;
    QTest::newRow("first, previous") << 3 << 0 << false << 0;
    QTest::newRow("second, previous") << 3 << 1 << false << 1;
    QTest::newRow("last, next") << 3 << 2 << true << 0;
    QTest::newRow("second, next") << 3 << 1 << true << 3;
}

void TransportTest::previousAndNext() {
    QFETCH(int, songs);
    QFETCH(int, selected);
    QFETCH(bool, next);
    QFETCH(int, playedSong);
    WindowFixture w;
    SongFiles files(songs);
    if (songs > 0) openSongs(w, files.paths);
    w.form->ComboBox1->setCurrentIndex(selected);
    w.player.clearCalls();
    next ? w.form->epEfTrBtn8Click() : w.form->epEfTrBtn6Click();
    if (playedSong == 0) {
        QCOMPARE(commandsOf(w.player), QStringList{});
        // No message either: at the ends of the list no play is attempted, so no missing file is
        // reported.
        QVERIFY(w.dialogs.messages.isEmpty());
    } else {
        const QString path = files.paths[playedSong - 1];
        QCOMPARE(commandsOf(w.player), QStringList({"load " + path, "start"}));
        QCOMPARE(w.form->ComboBox1->currentText(), path);
    }
}

void TransportTest::openSongsFillsTheListWithoutPlaying() {
    WindowFixture w;
    const QStringList paths = {"/music/b.mp3", "/music/a.mp3"};
    openSongs(w, paths);
    QCOMPARE(w.form->ComboBox1->count(), 2);
    QCOMPARE(w.form->ComboBox1->itemText(0), paths[0]);
    // No entry is selected though the first path is shown, so the button for the next song starts
    // with the first.
    QCOMPARE(w.form->ComboBox1->currentIndex(), -1);
    QCOMPARE(w.form->ComboBox1->currentText(), paths[0]);
    QCOMPARE(w.form->SongFolder, QStringLiteral("/music"));
    QCOMPARE(w.dialogs.openCalls.back().filter,
             QStringLiteral("MP3音乐(*.mp3)|*.mp3|所有文件(*.*)|*.*"));
    QVERIFY(w.player.calls().empty());
    QVERIFY(w.dialogs.messages.isEmpty());

    openSongs(w, {"/top.mp3"});
    // The root keeps its slash; cutting the path before its last slash would leave an empty
    // string.
    QCOMPARE(w.form->SongFolder, QStringLiteral("/"));
    w.dialogs.openAnswers.push_back(std::nullopt);  // cancelled: nothing changes
    w.form->epEfTrBtn1Click();
    QCOMPARE(w.form->ComboBox1->currentText(), QStringLiteral("/top.mp3"));
}

void TransportTest::userEditsPlayButProgramChangesDoNot() {
    WindowFixture w;
    SongFiles songs(2);
    openSongs(w, songs.paths);  // program changes: no play
    w.form->ComboBox1->setCurrentIndex(1);
    QVERIFY(w.player.calls().empty());

    // Each typed character plays; an incomplete path is no file.
    w.form->ComboBox1->lineEdit()->clear();
    w.form->ComboBox1->lineEdit()->setFocus();
    // "a" and then "ab" are each looked up as a file, with one message for each key.
    QTest::keyClicks(w.form->ComboBox1->lineEdit(), "ab");
    QCOMPARE(w.dialogs.messages, QStringList({"文件不存在!", "文件不存在!"}));

    // Picking an entry with the keyboard plays it.
    w.form->ComboBox1->setCurrentIndex(0);
    QTest::keyClick(w.form->ComboBox1, Qt::Key_Down);
    // Only the picked entry is in the record, because the typed names never got as far as a load.
    QCOMPARE(commandsOf(w.player), QStringList({"load " + songs.paths[1], "start"}));
    // Enter adds nothing to the list.
    QTest::keyClick(w.form->ComboBox1->lineEdit(), Qt::Key_Return);
    QCOMPARE(w.form->ComboBox1->count(), 2);
}

QTEST_MAIN(TransportTest)
#include "transport_test.moc"
