// Files given from outside: the command line's parser, and files handed to the window from the
// command line or dropped on it. Songs are told by their content, a lyrics file by its name.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "app/command_line.h"
#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/widgets/song_list_box.h"
#include "support/test_files.h"
#include "support/window_fixture.h"

using namespace core;

Q_DECLARE_METATYPE(CommandLine::Action)

class GivenFilesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void parsesTheCommandLine_data();
    void parsesTheCommandLine();
    void givenFilesOpen_data();
    void givenFilesOpen();
    void droppedFilesOpenAsGivenOnes();
    void saveProposesTheChosenSongsFolder_data();
    void saveProposesTheChosenSongsFolder();

private:
    QString fixture(const QString& name) const { return fixtures_ + QLatin1Char('/') + name; }
    QString fixtures_;
    QTemporaryDir folder_;
};

void GivenFilesTest::initTestCase() {
    fixtures_ = qEnvironmentVariable("TUNEMARK_FIXTURES");
    QVERIFY(!fixtures_.isEmpty());
    QVERIFY(folder_.isValid());
    writeTestFile(folder_.filePath("song.lrc"), "[ti:Song]\r\n[00:01.00]One\r\n[00:02.00]Two\r\n");
    writeTestFile(folder_.filePath("WORDS.TXT"), "first\r\nsecond\r\nthird\r\n");
    writeTestFile(folder_.filePath("notes.mp3"), "not audio at all, only a name that says so\n");
}

void GivenFilesTest::parsesTheCommandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("outputHas");
    using A = CommandLine::Action;
    QTest::newRow("no argument") << QStringList{"tunemark"} << A::Run << QStringList{} << "";
    QTest::newRow("files in order") << QStringList{"tunemark", "b.mp3", "a.lrc", "c.ogg"} << A::Run
                                    << QStringList{"b.mp3", "a.lrc", "c.ogg"} << "";
    QTest::newRow("a file named like an option after --")
        << QStringList{"tunemark", "--", "--help"} << A::Run << QStringList{"--help"} << "";
    QTest::newRow("--help") << QStringList{"tunemark", "--help"} << A::PrintAndExit << QStringList{}
                            << "--version";
    QTest::newRow("-h") << QStringList{"tunemark", "-h"} << A::PrintAndExit << QStringList{}
                        << "[FILE...]";
    QTest::newRow("--version") << QStringList{"tunemark", "--version"} << A::PrintAndExit
                               << QStringList{} << "Tunemark " TUNEMARK_VERSION;
    QTest::newRow("unknown option") << QStringList{"tunemark", "--bogus", "a.mp3"}
                                    << A::FailWithUsage << QStringList{} << "bogus";
}

void GivenFilesTest::parsesTheCommandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(QStringList, files);
    QFETCH(QString, outputHas);
    const CommandLine line = parseCommandLine(arguments);
    QCOMPARE(line.action, action);
    QCOMPARE(line.files, files);
    QVERIFY2(line.output.contains(outputHas), qPrintable(line.output));
}

void GivenFilesTest::givenFilesOpen_data() {
    QTest::addColumn<QStringList>("names");  // "@x" is the fixture x, others are in the folder
    QTest::addColumn<QStringList>("songs");  // the song list afterwards
    QTest::addColumn<QStringList>("texts");  // the grid's lyric texts afterwards
    QTest::addColumn<QStringList>("errors");
    QTest::newRow("songs by content and an LRC file")
        << QStringList{"@cbr_128k.mp3", "@vorbis.ogg", "song.lrc"}
        << QStringList{"@cbr_128k.mp3", "@vorbis.ogg"} << QStringList{"One", "Two"}
        << QStringList{};
    QTest::newRow("a text file whose name is in capitals")
        << QStringList{"WORDS.TXT"} << QStringList{} << QStringList{"first", "second", "third"}
        << QStringList{};
    QTest::newRow("a file that only calls itself a song")
        << QStringList{"notes.mp3", "@pcm.wav"} << QStringList{"@pcm.wav"} << QStringList{""}
        << QStringList{"Not a supported audio file: %/notes.mp3."};
    QTest::newRow("a missing file") << QStringList{"gone.flac"} << QStringList{} << QStringList{""}
                                    << QStringList{"File not found: %/gone.flac."};
    QTest::newRow("two lyrics files")
        << QStringList{"song.lrc", "WORDS.TXT"} << QStringList{} << QStringList{"One", "Two"}
        << QStringList{"Only one lyrics file can be opened at a time: %/WORDS.TXT."};
}

void GivenFilesTest::givenFilesOpen() {
    QFETCH(QStringList, names);
    QFETCH(QStringList, songs);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, errors);
    const auto resolve = [this](QStringList list) {
        for (QString& name : list) {
            name = name.startsWith('@') ? fixture(name.mid(1)) : folder_.filePath(name);
        }
        return list;
    };
    for (QString& error : errors) error.replace(QStringLiteral("%"), folder_.path());
    WindowFixture window;
    window.form->FormShow();

    window.form->openGivenFiles(resolve(names));

    QStringList listed;
    for (int i = 0; i < window.form->ComboBox1->count(); ++i)
        listed << window.form->ComboBox1->itemText(i);
    QCOMPARE(listed, resolve(songs));
    if (!songs.isEmpty()) QCOMPARE(window.form->ComboBox1->currentText(), resolve(songs).first());
    const LyricsGridModel* grid = window.form->StringGrid1->gridModel();
    QStringList shown;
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
    data->setUrls({QUrl::fromLocalFile(fixture("vbr_xing.mp3")),
                   QUrl::fromLocalFile(folder_.filePath("song.lrc"))});
    const QPoint at = window.form->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.form.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.form.get(), &drop);
    delete data;

    QCOMPARE(window.form->ComboBox1->count(), 1);
    QCOMPARE(window.form->ComboBox1->currentText(), fixture("vbr_xing.mp3"));
    QCOMPARE(window.form->StringGrid1->gridModel()->cell(kTextColumn, 2), std::string("Two"));
    QVERIFY(window.dialogs.errorBoxes.isEmpty());
}

void GivenFilesTest::saveProposesTheChosenSongsFolder_data() {
    QTest::addColumn<bool>("typedFromAnotherFolder");
    QTest::newRow("a song named relative to the working folder") << false;
    QTest::newRow("a song typed from another folder than the list's") << true;
}

// The lyrics go next to the song, where playing it finds them, whatever folder the last save
// or the song list's songs were in.
void GivenFilesTest::saveProposesTheChosenSongsFolder() {
    QFETCH(bool, typedFromAnotherFolder);
    QTemporaryDir songFolder;
    const QString song = songFolder.filePath(QStringLiteral("tune.mp3"));
    QVERIFY(QFile::copy(fixture("cbr_128k.mp3"), song));
    const QString workingFolder = QDir::currentPath();
    WindowFixture window;
    if (typedFromAnotherFolder) {
        window.form->openGivenFiles({fixture("vorbis.ogg")});
        window.form->ComboBox1->lineEdit()->setText(song);
    } else {
        QVERIFY(QDir::setCurrent(songFolder.path()));
        window.form->openGivenFiles({QStringLiteral("tune.mp3")});
        QVERIFY(QDir::setCurrent(workingFolder));
    }
    window.dialogs.saveAnswers.push_back(std::nullopt);
    window.form->epEfTrBtn10Click();
    QCOMPARE(window.dialogs.saveCalls.size(), size_t{1});
    QCOMPARE(window.dialogs.saveCalls[0].folder, songFolder.path());
    QCOMPARE(window.dialogs.saveCalls[0].fileName, songFolder.filePath(QStringLiteral("tune.lrc")));
}

QTEST_MAIN(GivenFilesTest)
#include "given_files_test.moc"
