// Files a user may open or save over, however odd, through the real commands: what the user
// sees, and that nothing they had is lost. Songs go through the real player.
#include <sys/resource.h>
#include <unistd.h>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>

#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/main_window/main_window.h"
#include "app/widgets/byte_line_edit.h"
#include "app/widgets/glyph_button.h"
#include "app/widgets/position_slider.h"
#include "app/widgets/song_list_box.h"
#include "audio/real_audio_player.h"
#include "support/fake_dialogs.h"
#include "support/test_files.h"

using namespace core;

namespace {

// Used as the chosen entry of the open dialog's answer; the same value also picks the file's name
// in the test, .txt for this one and .lrc for the next.
constexpr int kTextEntry = 1;
constexpr int kLyricsEntry = 2;

// Reads the VmHWM line of /proc/self/status, which Linux gives in kB: "VmHWM: 204800 kB" loses its
// six-character label, is trimmed and cut at the space, and 204800 / 1024 gives 200. It is the
// peak of the whole process, so a small file tested after a big one still reports the big one's
// figure. Returns -1 if the file or the line is missing.
long peakMemoryMb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ')[0].toLong() / 1024;
    }
    return -1;
}

// A window with the real player, fake dialogs and a small document of its own.
struct Window {
    // The order of these members matters: the form is constructed from the player and the dialogs,
    // so both must be declared before it. They are destroyed in reverse order, so the form goes
    // first.
    RealAudioPlayer player;
    FakeDialogs dialogs;
    TForm1 form{player, dialogs};
    Window() {
        LyricsGridModel& model = *form.StringGrid1->gridModel();
        // The count includes the header row 0, so this gives two lyric rows.
        model.setGridRowCount(3);
        model.setCell(0, 1, "[00:01.00]");
        model.setCell(kTextColumn, 1, "kept line");
        model.setCell(kTextColumn, 2, "another");
        form.Edit2->setBytes("Kept title");
        form.Edit5->setBytes("100");
        form.show();
    }
    LyricsGridModel& grid() { return *form.StringGrid1->gridModel(); }
    // The text cells of at most the first three lyric rows, each cut to 40 bytes so that a failed
    // comparison stays readable.
    QStringList rowTexts() {
        QStringList texts;
        for (int row = 1; row < grid().gridRowCount() && row <= 3; ++row) {
            texts << QString::fromStdString(grid().cell(kTextColumn, row).substr(0, 40));
        }
        return texts;
    }
};

}  // namespace

// Each test builds a Window of its own, so no document or player state passes from one to the
// next. The folder below is shared by the odd lyrics files.
class HostileFilesTest : public QObject {
    Q_OBJECT
private slots:
    void oddLyricsFilesOpen_data();
    void oddLyricsFilesOpen();
    void saveThatFailsPartWayKeepsTheOldFile();
    void badSongsAreReportedAndTheWindowGoesOn_data();
    void badSongsAreReportedAndTheWindowGoesOn();

private:
    QTemporaryDir dir_;
};

void HostileFilesTest::oddLyricsFilesOpen_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("rowCount");       // grid rows afterwards, header included
    QTest::addColumn<QStringList>("texts");  // text cells of the first lyric rows (40 bytes)
    QTest::addColumn<QString>("title");      // the title box afterwards

    const QByteArray oneLine50Mb = "[00:01.00]" + QByteArray(50 * 1024 * 1024, 'a');
    QByteArray manyLines;
    // Each line is 16 bytes: 10 for the tag, 4 for "line" and 2 for the line end.
    manyLines.reserve(16 * 300000);
    for (int i = 0; i < 300000; ++i) manyLines += "[00:01.00]line\r\n";
    // The length is given because the constructor would otherwise stop at the first NUL. The 19
    // bytes are 2 NULs, the 10-byte tag, "a", NUL, "b", 2 NULs and the line end.
    const QByteArray nuls("\0\0[00:01.00]a\0b\0\0\r\n", 19);

    QTest::newRow("empty, as lyrics") << QByteArray() << kLyricsEntry << 1 << QStringList{} << "";
    // The three grid rows are those the Window constructor set up, header included.
    QTest::newRow("empty, as text keeps the rows")
        << QByteArray() << kTextEntry << 3 << QStringList{"", ""} << "Kept title";
    QTest::newRow("one byte") << QByteArray("x") << kTextEntry << 2 << QStringList{"x"}
                              << "Kept title";
    QTest::newRow("NUL bytes trimmed at the ends only")
        << nuls << kLyricsEntry << 2 << QStringList{QString::fromLatin1("a\0b", 3)} << "";
    QTest::newRow("0x1A first ends the file at once")
        << QByteArray("\x1A[ti:x]\r\n[00:01.00]a\r\n") << kLyricsEntry << 1 << QStringList{} << "";
    QTest::newRow("invalid UTF-8 kept byte for byte")
        << QByteArray("[00:01.00]\xFF\xFE\x80z\r\n") << kLyricsEntry << 2
        << QStringList{QString::fromLatin1("\xFF\xFE\x80z")} << "";
    QTest::newRow("a flood of lone CRs") << QByteArray(20 * 1024 * 1024, '\r') << kTextEntry << 3
                                         << QStringList{"", ""} << "Kept title";
    // Read as text, the tag is not split off: the first 40 bytes are the 10 of the tag and 30
    // times "a". Read as lyrics, in the next row, the tag leaves the text cell and all 40 are "a".
    QTest::newRow("50 MB in one line, as text")
        << oneLine50Mb << kTextEntry << 2
        << QStringList{QString(40, 'a').prepend("[00:01.00]").left(40)} << "Kept title";
    QTest::newRow("50 MB in one line, as lyrics")
        << oneLine50Mb << kLyricsEntry << 2 << QStringList{QString(40, 'a')} << "";
    QTest::newRow("300,000 lines")
        << manyLines << kLyricsEntry << 300001 << QStringList{"line", "line", "line"} << "";
}

// Writes the row's bytes to a file, opens it through the open button and compares the grid and the
// title box with the expected values.
void HostileFilesTest::oddLyricsFilesOpen() {
    QFETCH(QByteArray, content);
    QFETCH(int, entry);
    QFETCH(int, rowCount);
    QFETCH(QStringList, texts);
    QFETCH(QString, title);
    // The file's name decides how it is read; it follows the entry chosen here.
    const QString path =
        writeTestFile(dir_.filePath(entry == kTextEntry ? "odd.txt" : "odd.lrc"), content);
    content.clear();
    Window w;
    QElapsedTimer timer;
    timer.start();
    // The answer must be queued before the click, since the button's handler asks for it. The
    // checks follow the click directly, so they rely on the file being loaded when the handler
    // returns.
    w.dialogs.openAnswers.push_back(OpenChoice{{path}, entry});
    w.form.epEfTrBtn9->click();
    QVERIFY2(w.dialogs.errorBoxes.isEmpty(), qPrintable(w.dialogs.errorBoxes.join(';')));
    QCOMPARE(w.grid().gridRowCount(), rowCount);
    for (int i = 0; i < texts.size(); ++i) {
        // Latin-1 turns each byte into one character, so bytes that are not valid UTF-8 are
        // compared one by one. Decoding as UTF-8 would turn them into replacement characters and
        // hide a difference.
        QCOMPARE(QString::fromLatin1(
                     w.form.StringGrid1->gridModel()->cell(kTextColumn, i + 1).substr(0, 40)),
                 texts[i]);
    }
    QCOMPARE(QString::fromStdString(w.form.Edit2->bytes()), title);
    // The window still paints and closes.
    w.form.repaint();
    QCoreApplication::processEvents();
    QVERIFY(w.form.close());
    qInfo("%s: %lld ms, peak memory so far %ld MB", QTest::currentDataTag(), timer.elapsed(),
          peakMemoryMb());
    // Frees the disk space before the next row. A failed check returns earlier, and then the file
    // stays until the temporary folder is removed.
    QFile::remove(path);
}

void HostileFilesTest::saveThatFailsPartWayKeepsTheOldFile() {
    Window w;
    // A document bigger than the file size limit set below, so the write fails part-way.
    w.grid().setGridRowCount(2001);
    // 2000 rows of 100 bytes make at least 200,000 bytes, well over the 65,536 allowed below.
    for (int row = 1; row <= 2000; ++row) w.grid().setCell(kTextColumn, row, std::string(100, 'x'));
    QTemporaryDir folder;
    const QByteArray oldBytes = "[ti:old]\r\n[00:01.00]old line\r\n";
    const QString target = writeTestFile(folder.filePath("song.lrc"), oldBytes);

    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    small.rlim_cur = 64 * 1024;
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with EFBIG, which is the error the box has to show.
    std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    w.dialogs.saveAnswers.push_back(target);
    // No check stands between this click and the restoring of the limit: a failing one would
    // return from the test and leave the small limit on for the tests after it.
    w.form.epEfTrBtn10->click();
    ::setrlimit(RLIMIT_FSIZE, &saved);

    QCOMPARE(w.dialogs.errorBoxes.size(), qsizetype{1});
    QCOMPARE(w.dialogs.errorBoxes[0], QStringLiteral("File too large."));
    QCOMPARE(readTestFile(target), oldBytes);
    // Hidden entries are listed too, so a partly written temporary file left beside the song would
    // fail this.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"song.lrc"});
    QCOMPARE(w.grid().gridRowCount(), 2001);
    QCOMPARE(w.form.Edit2->bytes(), std::string("Kept title"));
}

void HostileFilesTest::badSongsAreReportedAndTheWindowGoesOn_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");  // plain message box; else the failed-start dialog
    QTest::newRow("missing") << "missing"
                             << "文件不存在!";
    QTest::newRow("a folder") << "folder"
                              << "文件不存在!";
    QTest::newRow("empty") << "empty"
                           << "";
    QTest::newRow("random bytes") << "random"
                                  << "";
    QTest::newRow("a text file named .mp3") << "text"
                                            << "";
    QTest::newRow("truncated inside the first frame") << "truncated"
                                                      << "";
    QTest::newRow("unreadable") << "unreadable"
                                << "";
}

// Puts the bad song in place, tries to play it, checks how it was reported, then plays a good song
// in the same window. For "missing" none of the steps below applies, so the path names nothing.
void HostileFilesTest::badSongsAreReportedAndTheWindowGoesOn() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    if (kind == "unreadable" && ::geteuid() == 0) QSKIP("root reads every file");
    QTemporaryDir folder;
    QString song = folder.filePath("bad.mp3");
    const QString fixtures = qEnvironmentVariable("TUNEMARK_FIXTURES");
    if (kind == "folder") QDir(folder.path()).mkdir("bad.mp3");
    if (kind == "empty") writeTestFile(song, {});
    if (kind == "random") {
        QByteArray bytes(64 * 1024, '\0');
        // A fixed formula, so each run tests the same bytes: the first is 13, the second 7932 %
        // 251 = 151. No value exceeds 250, so 0xFF, the byte that starts an MPEG audio frame
        // header, does not occur.
        for (int i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 7919 + 13) % 251);
        writeTestFile(song, bytes);
    }
    if (kind == "text") writeTestFile(song, "[ti:Song]\r\n[00:12.34]First line\r\n");
    if (kind == "truncated")
        writeTestFile(song, readTestFile(fixtures + "/cbr_128k.mp3").left(200));
    if (kind == "unreadable") {
        writeTestFile(song, readTestFile(fixtures + "/cbr_128k.mp3"));
        // Takes away all permissions. The temporary folder can still be cleaned up, as deleting a
        // file needs rights on its folder and not on the file.
        QFile::setPermissions(song, {});
    }
    Window w;
    w.form.ComboBox1->setEditText(song);
    w.form.epEfTrBtn2->click();
    if (message.isEmpty()) {
        QCOMPARE(w.dialogs.errorDialogs, QStringList{"不支持的文件格式或其他程序占用音频设备!"});
        QVERIFY(w.dialogs.messages.isEmpty());
    } else {
        QCOMPARE(w.dialogs.messages, QStringList{message});
    }
    QVERIFY(w.dialogs.errorBoxes.isEmpty());
    QVERIFY(!w.form.IsPlaying);
    QVERIFY(!w.form.Timer1->isActive());
    // The lyrics in the window must survive the failed start.
    QCOMPARE(w.rowTexts(), QStringList({"kept line", "another"}));

    // The window goes on: a good song plays next.
    w.form.ComboBox1->setEditText(fixtures + "/cbr_128k.mp3");
    w.form.epEfTrBtn2->click();
    QVERIFY(w.form.IsPlaying);
    // The slider is waited for with events running, for up to 30 seconds, while IsPlaying must be
    // set as soon as the click returns.
    QTRY_VERIFY_WITH_TIMEOUT(w.form.epBMPSlider1->isEnabled(), 30000);
    w.form.epEfTrBtn3->click();
}

QTEST_MAIN(HostileFilesTest)
#include "hostile_files_test.moc"
