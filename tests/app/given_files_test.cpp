// Files given from outside: the command line's parser, and files handed to the window from the
// command line or dropped on it. Songs are told by their content, a lyrics file by its name.
// Names are the system's bytes, whatever they hold, and the problems of one command line or one
// drop show in one error box.
#include <unistd.h>
#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QUrl>

#include <cstdio>

#include "app/command_line.h"
#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/translations.h"
#include "app/widgets/song_list_box.h"
#include "support/test_files.h"
#include "support/window_fixture.h"

using namespace core;

// The macro has to stand at global scope. It lets the enum be a column of a test table and be read
// back by QFETCH.
Q_DECLARE_METATYPE(CommandLine::Action)

namespace {

// The way the files reach the window. Tests that take it as a column run the same checks over both
// routes.
enum class Source { CommandLine, Drop };

// Copies each name by its length, byte for byte and in order, so names with a newline or with
// bytes that are not UTF-8 compare exactly.
QByteArrayList asList(const std::vector<std::string>& files) {
    QByteArrayList list;
    for (const std::string& file : files) list << QByteArray::fromStdString(file);
    return list;
}

// Hands `paths` to the window as the program does: through the command line (after "--", so a
// leading dash is a name) or as a drop, whose URLs carry the names percent-encoded.
void giveFiles(TForm1& form, Source source, const QByteArrayList& paths) {
    if (source == Source::CommandLine) {
        // The first argument is the program's own name, as in a real command line, and is not
        // taken for a file.
        QByteArrayList arguments{"tunemark", "--"};
        arguments << paths;
        form.openGivenFiles(parseCommandLine(arguments).files);
        return;
    }
    QByteArray uriList;
    // The slash is left out of the encoding so that the path keeps its parts. Other special bytes
    // are escaped: \xE9 becomes %E9 and a newline becomes %0A, so a newline inside a name cannot
    // be mistaken for the "\r\n" that ends an entry.
    for (const QByteArray& path : paths)
        uriList += "file://" + path.toPercentEncoding("/") + "\r\n";
    QMimeData data;
    // The list is set as raw bytes and not through setUrls(), since QUrl::fromLocalFile() takes a
    // QString, which cannot carry a lone \xE9 byte.
    data.setData(QStringLiteral("text/uri-list"), uriList);
    const QPoint at = form.rect().center();
    // A drop follows an accepted enter event, so the two are sent in that order, at the same
    // point.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &enter);
    // A refused enter event ends this helper before the drop is sent, just as a real drag that is
    // refused leads to no drop.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent() returns only after the event was handled, so the data and the events can live on
    // the stack.
    QCoreApplication::sendEvent(&form, &drop);
}

}  // namespace

Q_DECLARE_METATYPE(Source)

class GivenFilesTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, and cleanupTestCase() once after the last, so the files in
    // folder_ are shared by the tests and must not be changed by one of them.
    void initTestCase();
    void cleanupTestCase();
    void parsesTheCommandLine_data();
    void parsesTheCommandLine();
    void givenFilesOpen_data();
    void givenFilesOpen();
    void droppedFilesOpenAsGivenOnes();
    void namesKeepTheirBytes_data();
    void namesKeepTheirBytes();
    void manyProblemsShowInOneBox_data();
    void manyProblemsShowInOneBox();

private:
    // Full path of a prepared sample file. It holds only after initTestCase() has set fixtures_.
    QString fixture(const QString& name) const { return fixtures_ + QLatin1Char('/') + name; }
    QString fixtures_;
    // Holds the files written by initTestCase(). The folder is removed when the test object is
    // destroyed, after cleanupTestCase() has run.
    QTemporaryDir folder_;
};

void GivenFilesTest::initTestCase() {
    // The sample audio files lie outside the test, and the environment names their folder. Without
    // it the whole test stops here, since a failure in initTestCase() keeps the other tests from
    // running.
    fixtures_ = qEnvironmentVariable("TUNEMARK_FIXTURES");
    QVERIFY(!fixtures_.isEmpty());
    QVERIFY(folder_.isValid());
    writeTestFile(folder_.filePath("song.lrc"), "[ti:Song]\r\n[00:01.00]One\r\n[00:02.00]Two\r\n");
    writeTestFile(folder_.filePath("WORDS.TXT"), "first\r\nsecond\r\nthird\r\n");
    // A song's name over plain text: it must be refused, which shows that the content decides and
    // not the ending.
    writeTestFile(folder_.filePath("notes.mp3"), "not audio at all, only a name that says so\n");
    // Names that are not UTF-8, hold a newline or start with a dash.
    const QByteArray folder = QFile::encodeName(folder_.path()) + '/';
    // Made in two steps. QFile takes its name as a QString, which cannot spell a lone \xE9 byte,
    // so the copy gets a plain name first and the system's rename() then gives it the raw one.
    QVERIFY(QFile::copy(fixture("pcm.wav"), QFile::decodeName(folder + "copy.wav")));
    QVERIFY(::rename(folder + "copy.wav", folder + "caf\xE9.wav") == 0);
    // Each round writes plain.lrc anew, because the rename takes it away. The files end up with
    // the same two lines under different names, so one check of the second line serves for each of
    // them.
    for (const char* name : {"caf\xE9.lrc", "line\nbreak.lrc", "-reverse.lrc"}) {
        writeTestFile(QFile::decodeName(folder + "plain.lrc"),
                      "[00:01.00]One\r\n[00:02.00]Two\r\n");
        QVERIFY(::rename(folder + "plain.lrc", folder + name) == 0);
    }
}

// QTemporaryDir cannot remove names that are not UTF-8.
void GivenFilesTest::cleanupTestCase() {
    const QByteArray folder = QFile::encodeName(folder_.path()) + '/';
    for (const char* name : {"caf\xE9.wav", "caf\xE9.lrc", "line\nbreak.lrc", "-reverse.lrc"})
        ::unlink(folder + name);
}

void GivenFilesTest::parsesTheCommandLine_data() {
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<QByteArrayList>("files");
    QTest::addColumn<QString>("outputHas");
    using A = CommandLine::Action;
    QTest::newRow("no argument") << QByteArrayList{"tunemark"} << A::Run << QByteArrayList{} << "";
    QTest::newRow("files in order") << QByteArrayList{"tunemark", "b.mp3", "a.lrc", "c.ogg"}
                                    << A::Run << QByteArrayList{"b.mp3", "a.lrc", "c.ogg"} << "";
    // After "--" even the name of a real option is a file, and the action stays Run.
    QTest::newRow("a file named like an option after --")
        << QByteArrayList{"tunemark", "--", "--help"} << A::Run << QByteArrayList{"--help"} << "";
    QTest::newRow("--help") << QByteArrayList{"tunemark", "--help"} << A::PrintAndExit
                            << QByteArrayList{} << "--version";
    QTest::newRow("-h") << QByteArrayList{"tunemark", "-h"} << A::PrintAndExit << QByteArrayList{}
                        << "[FILE...]";
    // The version comes in from the build as a string literal, which the compiler joins to the
    // text before it.
    QTest::newRow("--version") << QByteArrayList{"tunemark", "--version"} << A::PrintAndExit
                               << QByteArrayList{} << "Tunemark " TUNEMARK_VERSION;
    // One unknown option fails the whole command line: a.mp3 is not handed on, although it is a
    // valid file argument.
    QTest::newRow("unknown option") << QByteArrayList{"tunemark", "--bogus", "a.mp3"}
                                    << A::FailWithUsage << QByteArrayList{} << "bogus";
    QTest::newRow("unknown option: where to look")
        << QByteArrayList{"tunemark", "-x"} << A::FailWithUsage << QByteArrayList{}
        << "'tunemark --help'";
    // A lone "-" is a file name as well, and does not count as an option.
    QTest::newRow("names as the system's bytes")
        << QByteArrayList{"tunemark", "caf\xE9.mp3", "a\nb.lrc", "-"} << A::Run
        << QByteArrayList{"caf\xE9.mp3", "a\nb.lrc", "-"} << "";
    // Only the first "--" ends the options. The second one, at the end, is returned as a file like
    // the names before it.
    QTest::newRow("Qt's options after -- are files")
        << QByteArrayList{"tunemark", "--", "-reverse", "-display", "x.mp3", "-platform", "--"}
        << A::Run << QByteArrayList{"-reverse", "-display", "x.mp3", "-platform", "--"} << "";
}

void GivenFilesTest::parsesTheCommandLine() {
    QFETCH(QByteArrayList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(QByteArrayList, files);
    QFETCH(QString, outputHas);
    const CommandLine line = parseCommandLine(arguments);
    QCOMPARE(line.action, action);
    QCOMPARE(asList(line.files), files);
    // Only a part of the output is compared, so its wording can change around that part. On
    // failure the whole output is printed.
    QVERIFY2(line.output.contains(outputHas), qPrintable(line.output));
}

void GivenFilesTest::givenFilesOpen_data() {
    QTest::addColumn<QStringList>("names");  // "@x" is the fixture x, others are in the folder
    QTest::addColumn<QStringList>("songs");  // the song list afterwards
    QTest::addColumn<QStringList>("texts");  // the grid's lyric texts afterwards
    QTest::addColumn<QStringList>("errors");
    // The two songs go to the list in the order given, while the LRC file fills the grid and does
    // not appear among the songs.
    QTest::newRow("songs by content and an LRC file")
        << QStringList{"@cbr_128k.mp3", "@vorbis.ogg", "song.lrc"}
        << QStringList{"@cbr_128k.mp3", "@vorbis.ogg"} << QStringList{"One", "Two"}
        << QStringList{};
    QTest::newRow("a text file whose name is in capitals")
        << QStringList{"WORDS.TXT"} << QStringList{} << QStringList{"first", "second", "third"}
        << QStringList{};
    // The refused file comes first and the good one after it, which proves that one bad file does
    // not stop the rest.
    QTest::newRow("a file that only calls itself a song")
        << QStringList{"notes.mp3", "@pcm.wav"} << QStringList{"@pcm.wav"} << QStringList{""}
        << QStringList{"Not a supported audio file: %/notes.mp3."};
    // Nothing writes gone.flac, so the path leads nowhere.
    QTest::newRow("a missing file") << QStringList{"gone.flac"} << QStringList{} << QStringList{""}
                                    << QStringList{"File not found: %/gone.flac."};
    // The first lyrics file wins: the grid keeps the lines of song.lrc, and WORDS.TXT only yields
    // the error.
    QTest::newRow("two lyrics files")
        << QStringList{"song.lrc", "WORDS.TXT"} << QStringList{} << QStringList{"One", "Two"}
        << QStringList{"Only one lyrics file can be opened at a time: %/WORDS.TXT."};
}

void GivenFilesTest::givenFilesOpen() {
    QFETCH(QStringList, names);
    QFETCH(QStringList, songs);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, errors);
    // Turns the table's short names into full paths: "@pcm.wav" becomes pcm.wav in the fixtures
    // folder, "song.lrc" becomes song.lrc in the temporary one. It serves the given files and the
    // expected song list alike, so both are built the same way.
    const auto resolve = [this](QStringList list) {
        for (QString& name : list) {
            name = name.startsWith('@') ? fixture(name.mid(1)) : folder_.filePath(name);
        }
        return list;
    };
    // In the expected errors "%" stands for the temporary folder, whose path differs from run to
    // run.
    for (QString& error : errors) error.replace(QStringLiteral("%"), folder_.path());
    WindowFixture window;
    window.form->FormShow();

    std::vector<std::string> paths;
    // openGivenFiles() takes names as the system's bytes, so each path is encoded the way the file
    // system spells it.
    for (const QString& path : resolve(names))
        paths.push_back(QFile::encodeName(path).toStdString());
    window.form->openGivenFiles(paths);

    QStringList listed;
    for (int i = 0; i < window.form->ComboBox1->count(); ++i)
        listed << window.form->ComboBox1->itemText(i);
    QCOMPARE(listed, resolve(songs));
    // Of several songs the first one given is the selected entry.
    if (!songs.isEmpty()) QCOMPARE(window.form->ComboBox1->currentText(), resolve(songs).first());
    const LyricsGridModel* grid = window.form->StringGrid1->gridModel();
    QStringList shown;
    // Row 0 is the header, so the lyric lines start at row 1.
    for (int row = 1; row < grid->gridRowCount(); ++row)
        shown << QString::fromStdString(grid->cell(kTextColumn, row));
    QCOMPARE(shown, texts);
    QCOMPARE(window.dialogs.errorBoxes, errors);
    // Nothing started playing: given songs are only listed, as Open songs does.
    QVERIFY(window.player.calls().empty());
}

void GivenFilesTest::droppedFilesOpenAsGivenOnes() {
    WindowFixture window;
    window.form->FormShow();
    auto* data = new QMimeData;
    // Here the URLs come from QUrl itself, as another Qt program would send them, while
    // giveFiles() writes the list by hand for names QUrl cannot take.
    data->setUrls({QUrl::fromLocalFile(fixture("vbr_xing.mp3")),
                   QUrl::fromLocalFile(folder_.filePath("song.lrc"))});
    const QPoint at = window.form->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.form.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.form.get(), &drop);
    // The events only point to the data, so it may be deleted only after both were delivered.
    delete data;

    QCOMPARE(window.form->ComboBox1->count(), 1);
    QCOMPARE(window.form->ComboBox1->currentText(), fixture("vbr_xing.mp3"));
    // Row 2 is the second lyric line: row 0 is the header and row 1 holds "One".
    QCOMPARE(window.form->StringGrid1->gridModel()->cell(kTextColumn, 2), std::string("Two"));
    QVERIFY(window.dialogs.errorBoxes.isEmpty());
}

void GivenFilesTest::namesKeepTheirBytes_data() {
    QTest::addColumn<Source>("source");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("listed");  // the song list's entry; empty for a lyrics file
    // \xE9 alone is not valid UTF-8, so decoding the name for display puts the replacement
    // character U+FFFD in its place.
    const QString latin1Song = QStringLiteral("caf\uFFFD.wav");
    // Each name goes through both routes, which makes 2 x 4 = 8 rows. The prefix with the route
    // keeps their tags apart.
    for (const auto& [source, how] :
         {std::pair{Source::CommandLine, "command line"}, std::pair{Source::Drop, "drop"}}) {
        const QByteArray at = QByteArray(how) + ": ";
        QTest::newRow(at + "a song named in Latin-1")
            << source << QByteArray("caf\xE9.wav") << latin1Song;
        QTest::newRow(at + "lyrics named in Latin-1")
            << source << QByteArray("caf\xE9.lrc") << QString();
        QTest::newRow(at + "a newline in the name")
            << source << QByteArray("line\nbreak.lrc") << QString();
        QTest::newRow(at + "a leading dash") << source << QByteArray("-reverse.lrc") << QString();
    }
}

void GivenFilesTest::namesKeepTheirBytes() {
    QFETCH(Source, source);
    QFETCH(QByteArray, name);
    QFETCH(QString, listed);
    // Joined as bytes: passing the name through a QString would already lose what this test is
    // about.
    const QByteArray path = QFile::encodeName(folder_.path()) + '/' + name;
    WindowFixture window;
    window.form->FormShow();

    giveFiles(*window.form, source, {path});

    QCOMPARE(window.dialogs.errorBoxes, QStringList{});
    if (listed.isEmpty()) {
        // The files with lyrics hold the same two lines, so "Two" in row 2 shows that the oddly
        // named file was found and read.
        QCOMPARE(window.form->StringGrid1->gridModel()->cell(kTextColumn, 2), std::string("Two"));
        return;
    }
    // Shown readably, played by its own bytes.
    QCOMPARE(window.form->ComboBox1->currentText(), folder_.path() + '/' + listed);
    window.form->epEfTrBtn2Click();
    QVERIFY(!window.player.calls().empty());
    // The shown text is no way back to the file: U+FFFD would be encoded as the three bytes EF BF
    // BD, and no file has that name. An equal path therefore proves that the original bytes were
    // kept beside the text.
    QCOMPARE(QByteArray::fromStdString(window.player.calls().front().path), path);
    // A pick from the list plays the entry's bytes too.
    window.player.clearCalls();
    window.form->ComboBox1->setCurrentIndex(0);
    // setCurrentIndex() does not emit textActivated(), which Qt sends only for a choice by the
    // user, so the test emits it itself.
    emit window.form->ComboBox1->textActivated(window.form->ComboBox1->currentText());
    QCOMPARE(window.dialogs.messages, QStringList{});
    QVERIFY(!window.player.commands().empty());
    QCOMPARE(QByteArray::fromStdString(window.player.commands().front().path), path);
}

void GivenFilesTest::manyProblemsShowInOneBox_data() {
    QTest::addColumn<Source>("source");
    QTest::addColumn<bool>("english");
    QTest::addColumn<int>("missing");
    QTest::addColumn<QString>("last");  // the box's last line
    // The box shows the first five problems and sums up the others in one more line: 5000 - 5 =
    // 4995. The Chinese row below gives 7 - 5 = 2.
    QTest::newRow("command line, 5000 missing files")
        << Source::CommandLine << true << 5000 << QStringLiteral("and 4995 more.");
    QTest::newRow("drop, 5000 missing files")
        << Source::Drop << true << 5000 << QStringLiteral("and 4995 more.");
    QTest::newRow("Chinese interface")
        << Source::Drop << false << 7 << QStringLiteral("以及另外 2 个。");
    // The limit itself: five problems fill the box and no summing line follows. Counting starts at
    // 0, so the fifth file is gone4.mp3.
    QTest::newRow("as many as the box shows")
        << Source::CommandLine << true << 5 << QStringLiteral("File not found: %/gone4.mp3.");
}

void GivenFilesTest::manyProblemsShowInOneBox() {
    QFETCH(Source, source);
    QFETCH(bool, english);
    QFETCH(int, missing);
    QFETCH(QString, last);
    last.replace(QStringLiteral("%"), folder_.path());
    // Without a translator the interface speaks Chinese, so the Chinese row installs none. The
    // lines about single files read the same in both cases; only the summing line differs.
    QTranslator* translator = english ? installTranslations(QLocale(QLocale::English)) : nullptr;
    QVERIFY(!english || translator != nullptr);
    WindowFixture window;
    window.form->FormShow();
    // A good song goes in front of the missing files, to show at the end that it is listed in
    // spite of them.
    QByteArrayList paths{QFile::encodeName(fixture("pcm.wav"))};
    QStringList expected;
    for (int i = 0; i < missing; ++i) {
        paths << QFile::encodeName(folder_.filePath(QStringLiteral("gone%1.mp3").arg(i)));
        expected << QStringLiteral("File not found: %1.").arg(QFile::decodeName(paths.last()));
    }

    giveFiles(*window.form, source, paths);
    // Deleting a translator also takes it out of the application. It happens after the messages
    // were made but before the first check, because a failing check returns at once and would
    // leave English to later rows. For the Chinese row the pointer is null, and delete does
    // nothing.
    delete translator;

    QCOMPARE(window.dialogs.errorBoxes.size(), 1);
    const QStringList lines = window.dialogs.errorBoxes.first().split('\n');
    QCOMPARE(lines.mid(0, 5), expected.mid(0, 5));
    // Five problems give 5 lines. Seven give 5 + 1 = 6, and so do 5000.
    QCOMPARE(lines.size(), std::min(missing, 6));
    QCOMPARE(lines.last(), last);
    // The terminal gets each problem in full; only the box is shortened.
    QCOMPARE(window.dialogs.terminalErrors, expected);
    // The good file is opened all the same.
    QCOMPARE(window.form->ComboBox1->count(), 1);
}

QTEST_MAIN(GivenFilesTest)
#include "given_files_test.moc"
