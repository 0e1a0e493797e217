// Stamping, the even distribution and the preview through the window, with a fake player.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/widgets/byte_line_edit.h"
#include "app/widgets/glyph_button.h"
#include "app/widgets/song_list_box.h"
#include "support/test_files.h"
#include "support/window_fixture.h"

using namespace core;

namespace {

// A song file (any bytes: the player is fake) and, optionally, its same-name lyrics file.
struct Song {
    QTemporaryDir dir;
    QString path = dir.filePath("song.mp3");
    explicit Song(const QByteArray& lyrics = {}) {
        writeTestFile(path, "ID3");
        if (!lyrics.isNull()) writeTestFile(dir.filePath("song.lrc"), lyrics);
    }
};

std::string cell(const TForm1& form, int column, int row) {
    return form.StringGrid1->gridModel()->cell(column, row);
}

void play(WindowFixture& w, const Song& song) {
    w.form->ComboBox1->setEditText(song.path);
    w.form->epEfTrBtn2Click();
}

// Plays the song and runs the start watch and one clock tick: the clock has written the
// current time box for this play.
void playWithClock(WindowFixture& w, const Song& song) {
    play(w, song);
    w.player.setPlayState(PlayState::Playing);
    w.player.setLength(300000);
    w.form->Timer4Timer();
    w.player.setPosition(1000);
    w.form->Timer1Timer();
}

void pressCell(LyricsGrid* grid, int column, int row) {
    const QModelIndex index = grid->model()->index(row - 1, column);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

}  // namespace

class TimingCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void stampingWritesTheCurrentTime_data();
    void stampingWritesTheCurrentTime();
    void arrowKeysStampEveryRowReached();
    void movesThatStamp_data();
    void movesThatStamp();
    void stampShowsInTheOpenEditor();
    void evenDistribution_data();
    void evenDistribution();
    void evenDistributionRefusesWithoutSongOrLyrics();
    void previewShowsLinesAtTheirTime();
    void previewPlaysDownloadedFilesAtTheirTime();
    void previewHidesWithoutSameNameFile();
    void previewConversionErrorLeavesPartialState();
};

void TimingCommandsTest::stampingWritesTheCurrentTime_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("position");  // the player's, when the cell is pressed
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");  // what cell (column, 2) holds afterwards
    // The clock's box holds an older time, or what the user typed: the stamp is the player's
    // position at the press, rounded to the nearest hundredth.
    QTest::newRow("playing, tag cell") << "playing" << 83456 << 1 << "[01:23.46]";
    QTest::newRow("playing, text column") << "playing" << 83456 << kTextColumn << "text";
    QTest::newRow("paused writes the paused time") << "paused" << 42017 << 0 << "[00:42.02]";
    QTest::newRow("stopped") << "stopped" << 83456 << 0 << "";
    QTest::newRow("ended") << "ended" << 299900 << 0 << "";
    // Before the clock's first tick of this play the box is empty or holds an earlier play's
    // last time.
    QTest::newRow("just started, box still empty") << "starting" << 150 << 1 << "[00:00.15]";
    QTest::newRow("played again, box holds the last play's time")
        << "replayed" << 150 << 1 << "[00:00.15]";
}

void TimingCommandsTest::stampingWritesTheCurrentTime() {
    QFETCH(QString, state);
    QFETCH(int, position);
    QFETCH(int, column);
    QFETCH(QString, expected);
    WindowFixture w;
    Song song;
    LyricsGridModel* model = w.form->StringGrid1->gridModel();
    model->setGridRowCount(3);
    model->setCell(kTextColumn, 2, "text");
    if (state == "starting" || state == "replayed") {
        if (state == "replayed") {
            playWithClock(w, song);
            w.player.setPosition(3870);
            w.form->Timer1Timer();
            w.form->epEfTrBtn3Click();  // the box keeps "00:03.870"
        }
        play(w, song);
    } else {
        playWithClock(w, song);
        w.form->Edit1->setBytes("abcdefghijk");  // typed over the clock's time
    }
    if (state == "paused") {
        w.form->epEfTrBtn4Click();
        w.player.setPlayState(PlayState::Paused);
    }
    if (state == "stopped") w.form->epEfTrBtn3Click();
    w.player.setPosition(position);
    if (state == "ended") w.form->Timer1Timer();

    pressCell(w.form->StringGrid1, column, 2);
    QCOMPARE(QString::fromStdString(cell(*w.form, column, 2)), expected);
    // The rest of the row and the header stay.
    QCOMPARE(cell(*w.form, kTextColumn, 2), std::string("text"));
    QCOMPARE(cell(*w.form, 0, 0), std::string("时间标签1"));
    QCOMPARE(w.form->StringGrid1->currentRow(), 2);
}

void TimingCommandsTest::arrowKeysStampEveryRowReached() {
    WindowFixture w;
    Song song;
    w.form->StringGrid1->gridModel()->setGridRowCount(5);
    playWithClock(w, song);
    w.form->StringGrid1->setFocus();
    w.form->StringGrid1->setCurrentCell(0, 1);
    for (int row = 2; row <= 4; ++row) {
        w.player.setPosition(row * 1000 + 500);
        QTest::keyClick(w.form->StringGrid1, Qt::Key_Down);
    }
    QCOMPARE(cell(*w.form, 0, 1), std::string());
    QCOMPARE(cell(*w.form, 0, 2), std::string("[00:02.50]"));
    QCOMPARE(cell(*w.form, 0, 3), std::string("[00:03.50]"));
    QCOMPARE(cell(*w.form, 0, 4), std::string("[00:04.50]"));
}

// Moving through the grid never overwrites good tags: jumps never stamp, and while paused no key
// does. Steps stamp while the song plays.
void TimingCommandsTest::movesThatStamp_data() {
    QTest::addColumn<bool>("paused");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("stamps");
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool stampsWhilePlaying;
    } keys[] = {
        {"Down", Qt::Key_Down, Qt::NoModifier, true},
        {"Up", Qt::Key_Up, Qt::NoModifier, true},
        {"Right", Qt::Key_Right, Qt::NoModifier, true},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, true},
        {"Page Down", Qt::Key_PageDown, Qt::NoModifier, false},
        {"Page Up", Qt::Key_PageUp, Qt::NoModifier, false},
        {"Home", Qt::Key_Home, Qt::NoModifier, false},
        {"End", Qt::Key_End, Qt::NoModifier, false},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, false},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, false},
    };
    for (const auto& k : keys) {
        for (const bool paused : {false, true}) {
            QTest::addRow("%s%s", k.name, paused ? " while paused" : "")
                << paused << int(k.key) << int(k.modifiers) << (k.stampsWhilePlaying && !paused);
        }
    }
}

void TimingCommandsTest::movesThatStamp() {
    QFETCH(bool, paused);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, stamps);
    WindowFixture w;
    Song song;
    LyricsGridModel* model = w.form->StringGrid1->gridModel();
    model->setGridRowCount(41);  // the header and 40 lyric rows
    for (int row = 1; row <= 40; ++row)
        for (int column = 0; column <= kTextColumn; ++column) model->setCell(column, row, "[good]");
    playWithClock(w, song);
    if (paused) {
        w.form->epEfTrBtn4Click();
        w.player.setPlayState(PlayState::Paused);
    }
    w.player.setPosition(7000);
    LyricsGrid* grid = w.form->StringGrid1;
    grid->setFocus();
    grid->setCurrentCell(1, 20);
    QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    const int row = grid->currentRow(), column = grid->currentColumn();
    QVERIFY(row != 20 || column != 1);  // the key moved the current cell
    QCOMPARE(cell(*w.form, column, row), std::string(stamps ? "[00:07.00]" : "[good]"));
    int overwritten = 0;
    for (int r = 1; r <= 40; ++r)
        for (int c = 0; c <= kTextColumn; ++c) overwritten += cell(*w.form, c, r) != "[good]";
    QCOMPARE(overwritten, stamps ? 1 : 0);
}

void TimingCommandsTest::stampShowsInTheOpenEditor() {
    WindowFixture w;
    Song song;
    playWithClock(w, song);
    LyricsGrid* grid = w.form->StringGrid1;
    w.form->Edit1->setBytes("00:05.000");  // the stamp is the player's 1 s, not the box
    pressCell(grid, 0, 1);                 // already current: opens the editor, then stamps
    QVERIFY(grid->isEditorOpen());
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->text(), QStringLiteral("[00:01.00]"));
    QCOMPARE(cell(*w.form, 0, 1), std::string("[00:01.00]"));
}

void TimingCommandsTest::evenDistribution_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<QStringList>("tags");
    QTest::newRow("4 minutes over 4 rows")
        << 240000 << QStringList{"[01:00.00]", "[02:00.00]", "[03:00.00]", "[04:00.00]"};
    QTest::newRow("10 s over 3 rows")
        << 10000 << QStringList{"[00:03.33]", "[00:06.66]", "[00:10.00]"};
    QTest::newRow("length not known") << 0 << QStringList{"[00:00.00]", "[00:00.00]", "[00:00.00]"};
    QTest::newRow("negative length counts as 0") << -5 << QStringList{"[00:00.00]", "[00:00.00]"};
}

void TimingCommandsTest::evenDistribution() {
    QFETCH(int, length);
    QFETCH(QStringList, tags);
    WindowFixture w;
    Song song;
    LyricsGridModel* model = w.form->StringGrid1->gridModel();
    model->setGridRowCount(int(tags.size()) + 1);
    model->setCell(0, 1, "[09:09.09]");
    model->setCell(1, 1, "[00:05.00]");
    w.form->ComboBox1->setEditText(song.path);
    w.player.setLength(length);
    w.form->epEfTrBtn15Click();
    for (int row = 1; row <= tags.size(); ++row) {
        QCOMPARE(QString::fromStdString(cell(*w.form, 0, row)), tags[row - 1]);
    }
    QCOMPARE(cell(*w.form, 1, 1), std::string("[00:05.00]"));
    QCOMPARE(w.player.commandLog(),
             std::vector<std::string>({"load " + song.path.toStdString(), "start"}));
    QVERIFY(w.form->IsPlaying);
}

void TimingCommandsTest::evenDistributionRefusesWithoutSongOrLyrics() {
    WindowFixture w;
    Song song;
    w.form->ComboBox1->setEditText(song.dir.filePath("missing.mp3"));
    w.form->StringGrid1->gridModel()->setGridRowCount(5);
    w.form->epEfTrBtn15Click();
    w.form->ComboBox1->setEditText(song.path);
    w.form->StringGrid1->gridModel()->setGridRowCount(2);
    w.form->epEfTrBtn15Click();
    QCOMPARE(w.dialogs.messages, QStringList({"请先打开一首歌曲!", "请先打开歌词文件!"}));
    QVERIFY(w.player.calls().empty());
    QCOMPARE(cell(*w.form, 0, 1), std::string());
}

void TimingCommandsTest::previewShowsLinesAtTheirTime() {
    WindowFixture w;
    Song song("[offset:500]\r\n[00:12.34]Hello\r\n[00:15.00][00:20.00]World\r\n");
    play(w, song);
    QVERIFY(w.form->ToolBar4->isVisible());
    QVERIFY(w.form->Timer2->isActive());
    QCOMPARE(w.form->PreviewOffset, 500);
    struct Step {
        int position;
        const char* caption;
    };
    // Lines fall due 300 ms before their time, 500 ms earlier still by the offset.
    const Step steps[] = {{11540, ""},      {11541, "Hello"}, {14000, "Hello"},
                          {14201, "World"}, {15000, "World"}, {19201, "World"}};
    for (const Step& step : steps) {
        w.player.setPosition(step.position);
        w.form->Timer2Timer();
        QCOMPARE(w.form->Label1->text(), QString::fromUtf8(step.caption));
    }
    // A seek back replays the passage: its lines fall due again, and the seek forward after it
    // passes them all, World last.
    w.form->session().state().bannerText.clear();
    w.player.setPosition(0);
    w.form->Timer2Timer();
    QCOMPARE(w.form->Label1->text(), QString());
    w.player.setPosition(30000);
    w.form->Timer2Timer();
    QCOMPARE(w.form->Label1->text(), QStringLiteral("World"));

    // Stop halts the preview and keeps the banner with its text.
    w.form->session().state().bannerText = "kept";
    w.form->epEfTrBtn3Click();
    QVERIFY(!w.form->Timer2->isActive());
    QVERIFY(w.form->ToolBar4->isVisible());
    QCOMPARE(w.form->Label1->text(), QStringLiteral("kept"));
}

void TimingCommandsTest::previewPlaysDownloadedFilesAtTheirTime() {
    WindowFixture w;
    // LF line ends, a millisecond tag, an instrumental break, an untimed line, a short tag.
    Song song("[ti:Song]\n[00:05.123]One\n[00:07]\nNot yet timed\n[0:09.5]Two\n");
    play(w, song);
    QCOMPARE(w.form->PreviewCount, 3);
    struct Step {
        int position;
        const char* caption;
    };
    const Step steps[] = {{4823, ""}, {4824, "One"}, {6700, "One"},
                          {6701, ""}, {9200, ""},    {9201, "Two"}};
    for (const Step& step : steps) {
        w.player.setPosition(step.position);
        w.form->Timer2Timer();
        QCOMPARE(w.form->Label1->text(), QString::fromUtf8(step.caption));
    }
    QVERIFY(w.dialogs.errorBoxes.isEmpty());
}

void TimingCommandsTest::previewHidesWithoutSameNameFile() {
    WindowFixture w;
    Song withLyrics("[00:01.00]x\r\n");
    Song without;
    play(w, withLyrics);
    QVERIFY(w.form->ToolBar4->isVisible());
    play(w, without);
    QVERIFY(!w.form->ToolBar4->isVisible());
    QVERIFY(!w.form->Timer2->isActive());
    QVERIFY(w.dialogs.errorBoxes.isEmpty());
    // A missing song still looks for its lyrics, and reports nothing about them.
    w.form->ComboBox1->setEditText(withLyrics.dir.filePath("song.wav"));
    w.form->epEfTrBtn2Click();
    QCOMPARE(w.dialogs.messages, QStringList{"文件不存在!"});
    QVERIFY(w.form->ToolBar4->isVisible());
}

void TimingCommandsTest::previewConversionErrorLeavesPartialState() {
    WindowFixture w;
    Song song("[00:01.00]One\r\n[00:01.00][ti:abcde]x\r\n[00:03.00]Never\r\n");
    w.form->ComboBox1->setEditText(song.path);
    // The error passes Play and ends in the error box; the timer stays as it was.
    w.form->epEfTrBtn2->click();
    QCOMPARE(w.dialogs.errorBoxes, QStringList{"'ti' is not a valid integer value."});
    QCOMPARE(w.form->PreviewCount, 2);
    QCOMPARE(w.form->PreviewLines[1].tagSlots[0], std::optional<int32_t>(1000));
    QCOMPARE(w.form->PreviewLines[1].text, std::string());
    QVERIFY(!w.form->Timer2->isActive());
    QVERIFY(w.form->ToolBar4->isVisible());
    QVERIFY(w.form->IsPlaying);
}

QTEST_MAIN(TimingCommandsTest)
#include "timing_commands_test.moc"
