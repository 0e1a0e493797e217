// Opening songs, the transport buttons and the playback clock, driven with a fake player.
#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/widgets/byte_line_edit.h"
#include "app/widgets/label_3d.h"
#include "app/widgets/position_slider.h"
#include "app/widgets/song_list_box.h"
#include "support/transport_steps.h"

using namespace core;

namespace {

// What the form must show once a row's steps have run. The rows fill it by position, so a field
// added or moved here shifts the values of the whole table.
struct Expected {
    int sliderValue;
    bool sliderEnabled;
    bool isPlaying;
    bool timer1;
    // The start watch, which polls the play state after a play. It can be on while isPlaying is
    // false: a stop during the start leaves it running.
    bool timer4;
    int lastPosition;
    QString edit1;
    QString label3;
};

struct TransitionCase {
    const char* name;
    std::function<void(WindowFixture&, SongFiles&)> steps;
    Expected expected;
    // Empty means the commands are not compared, not that there must be none. A row that fills it
    // needs a log holding nothing from its setup.
    QStringList playerCommands;  // commands of the last step only, when not empty
};

// The rows follow a song's life: idle, starting (play pressed, Timer4 polling), playing (Timer1
// ticking), and back. An expected row reads slider value, slider enabled, IsPlaying, Timer1,
// Timer4, LastPosition, time text, length text.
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
         // Set before the click, as the click itself does the load. The failure leaves the form
         // idle, unlike a failed start during another start further down.
         w.player.failWith(AudioOp::Load, "not a supported audio file");
         w.form->epEfTrBtn2Click();
     },
     {0, false, false, false, false, 0, "", ""},
     {}},
    {"starting, play state not yet 3",
     [](WindowFixture& w, SongFiles& s) {
         openSongs(w, s.paths);
         w.form->epEfTrBtn2Click();
         // The tick finds the song not playing yet, so the watch goes on: the slider stays
         // disabled and the length text stays empty until the state is Playing.
         w.player.setPlayState(PlayState::Stopped);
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
         // 187045 ms is 3 minutes (180000) and 7045 ms, hence 03:07.045. The slider and
         // LastPosition take the raw milliseconds.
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
         // The length text 03:45 is 225000 ms, so 499 ms are left here, under the 500 ms at which
         // the tick ends the song. That tick writes no time text, so Edit1 stays empty.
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
         // The slider and the clock are reset for the new start, yet the texts of the old song
         // stay: 00:10.000 and 03:45 remain until later ticks write new ones.
         w.form->epEfTrBtn2Click();
     },
     {0, false, true, false, true, 0, "00:10.000", "03:45"},
     {}},
    {"starting, a failed start leaves the watch as it was",
     [](WindowFixture& w, SongFiles& s) {
         openSongs(w, s.paths);
         w.form->epEfTrBtn2Click();
         // The first play has already turned Timer4 on. The second fails at its start, which
         // clears IsPlaying but does not touch the watch, so Timer4 is still on in the expected
         // row.
         w.player.failWith(AudioOp::Start, "no audio device");
         w.form->epEfTrBtn2Click();
     },
     {0, false, false, false, true, 0, "", ""},
     {}},
    {"playing, pause changes nothing of ours",
     [](WindowFixture& w, SongFiles& s) {
         playingAt(w, s, 30000);
         // The form keeps no paused state: IsPlaying and Timer1 stay on, and the toggle is left to
         // the player.
         w.form->epEfTrBtn4Click();
     },
     {30000, true, true, true, false, 30000, "00:30.000", "03:45"},
     {"pauseToggle"}},
};

}  // namespace

class TransportTest : public QObject {
    Q_OBJECT
private slots:
    void stateTransitions_data();
    void stateTransitions();
    void playReportsItsFailures();
    void clockBoundaries_data();
    void clockBoundaries();
    void fiveSecondJumps_data();
    void fiveSecondJumps();
    void previousAndNext_data();
    void previousAndNext();
    void openSongsFillsTheListWithoutPlaying();
};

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
    QCOMPARE(w.player.count(AudioOp::Load), 0);

    w.form->ComboBox1->setEditText(songs.paths[0]);
    w.player.failWith(AudioOp::Start, "no audio device");
    // Started by hand so the check below means something: it would be off anyway in a window where
    // nothing has played, and the failed start must turn it off.
    w.form->Timer1->start();
    w.form->epEfTrBtn2Click();
    QCOMPARE(w.dialogs.errorDialogs, QStringList{"不支持的文件格式或其他程序占用音频设备!"});
    QVERIFY(!w.form->Timer1->isActive());
    QVERIFY(w.dialogs.errorBoxes.isEmpty());
}

void TransportTest::clockBoundaries_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<QString>("edit1");
    // The song ends when length minus position is under 500 ms: 10000 - 9500 = 500 plays on, 10000
    // - 9501 = 499 ends.
    QTest::newRow("500 ms left plays on") << 10000 << 9500 << false << "00:09.500";
    QTest::newRow("499 ms left ends") << 10000 << 9501 << true << "";
    QTest::newRow("song shorter than 500 ms ends at once") << 400 << 0 << true << "";
    QTest::newRow("5 ms") << 10000 << 5 << false << "00:00.005";
    // Minutes do not roll over into hours: 3660000 / 60000 = 61.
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
    // Set going before the clock tick so that the Timer2 check covers both outcomes: still on
    // while the song plays on, off once it has ended.
    w.form->session().state().previewTick.start();
    w.player.setPosition(position);
    w.form->Timer1Timer();
    QCOMPARE(w.form->IsPlaying, !ended);
    QCOMPARE(w.form->Timer1->isActive(), !ended);
    QCOMPARE(w.form->Timer2->isActive(), !ended);
    QCOMPARE(w.form->Edit1->text(), edit1);
    QCOMPARE(w.form->epBMPSlider1->isEnabled(), !ended);
}

void TransportTest::fiveSecondJumps_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("back");
    QTest::addColumn<QStringList>("forward");
    // Both jumps need a position above 5000 ms. The forward one is not cut to the song's length:
    // 224000 + 5000 seeks to 229000.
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
    // No song is opened or started: the jumps go by the player's position alone. The fake keeps
    // that position after a seek, so at 5001 the forward jump still expects 5001 + 5000 = 10001
    // after the back jump sought 1.
    w.player.setPosition(position);
    w.form->epEfTrBtn5Click();
    QCOMPARE(commandsOf(w.player), back);
    w.player.clearCalls();
    w.form->epEfTrBtn7Click();
    QCOMPARE(commandsOf(w.player), forward);
}

void TransportTest::previousAndNext_data() {
    QTest::addColumn<int>("songs");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("next");
    // The selected row counts from 0 with -1 for none, while this counts from 1 so that 0 can mean
    // nothing. Next from -1 gives row 0, the first song.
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
    // At either end of the list the button does nothing at all: no command and no message.
    if (playedSong == 0) {
        QCOMPARE(commandsOf(w.player), QStringList{});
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
    // No row is selected, yet the edit text shows the first path, so play has a song and next
    // starts from the top. The paths keep the order given, b before a.
    QCOMPARE(w.form->ComboBox1->currentIndex(), -1);
    QCOMPARE(w.form->ComboBox1->currentText(), paths[0]);
    QCOMPARE(w.form->SongFolder, std::string("/music"));
    QCOMPARE(w.dialogs.openCalls.back().filter,
             QStringLiteral("MP3音乐(*.mp3)|*.mp3|所有文件(*.*)|*.*"));
    QVERIFY(w.player.calls().empty());
    QVERIFY(w.dialogs.messages.isEmpty());

    openSongs(w, {"/top.mp3"});
    QCOMPARE(w.form->SongFolder, std::string("/"));
    w.dialogs.openAnswers.push_back(std::nullopt);  // cancelled: nothing changes
    w.form->epEfTrBtn1Click();
    QCOMPARE(w.form->ComboBox1->currentText(), QStringLiteral("/top.mp3"));
}

QTEST_MAIN(TransportTest)
#include "transport_test.moc"
