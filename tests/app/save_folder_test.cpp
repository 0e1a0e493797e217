// Save proposes the chosen song's own folder, where playing the song finds its lyrics again,
// whatever folder the last save or the song list's songs were in.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "app/command_line.h"
#include "app/widgets/song_list_box.h"
#include "support/window_fixture.h"

// Runs one scenario per data row: a copy of a fixture song in a fresh temporary folder becomes the
// chosen song, Save is clicked, and the recorded dialog call must propose that folder and the
// song's name ending in .lrc.
class SaveFolderTest : public QObject {
    Q_OBJECT
private slots:
    void saveProposesTheChosenSongsFolder_data();
    void saveProposesTheChosenSongsFolder();
};

void SaveFolderTest::saveProposesTheChosenSongsFolder_data() {
    QTest::addColumn<bool>("typedFromAnotherFolder");
    QTest::newRow("a song named relative to the working folder") << false;
    QTest::newRow("a song typed from another folder than the list's") << true;
}

void SaveFolderTest::saveProposesTheChosenSongsFolder() {
    QFETCH(bool, typedFromAnotherFolder);
    const QString fixtures = qEnvironmentVariable("TUNEMARK_FIXTURES");
    // Without this, an unset variable would make the copy below look for /cbr_128k.mp3 in the root
    // folder.
    QVERIFY(!fixtures.isEmpty());
    QTemporaryDir songFolder;
    const QString song = songFolder.filePath(QStringLiteral("tune.mp3"));
    QVERIFY(QFile::copy(fixtures + QStringLiteral("/cbr_128k.mp3"), song));
    const QString workingFolder = QDir::currentPath();
    WindowFixture window;
    if (typedFromAnotherFolder) {
        window.form->openGivenFiles(
            parseCommandLine({"tunemark", QFile::encodeName(fixtures + "/vorbis.ogg")}).files);
        // The list was filled from the fixtures folder, so a proposal based on its entries instead
        // of this text would fail.
        window.form->ComboBox1->lineEdit()->setText(song);
    } else {
        QVERIFY(QDir::setCurrent(songFolder.path()));
        window.form->openGivenFiles(parseCommandLine({"tunemark", "tune.mp3"}).files);
        // Restored before Save, so "tune.mp3" no longer resolves against the working folder; the
        // song's folder must be known from opening.
        QVERIFY(QDir::setCurrent(workingFolder));
    }
    QVERIFY(window.dialogs.errorBoxes.isEmpty());
    // Queued before the click, which asks for it.
    window.dialogs.saveAnswers.push_back(std::nullopt);
    window.form->epEfTrBtn10Click();
    QCOMPARE(window.dialogs.saveCalls.size(), size_t{1});
    QCOMPARE(window.dialogs.saveCalls[0].folder, songFolder.path());
    QCOMPARE(window.dialogs.saveCalls[0].fileName, songFolder.filePath(QStringLiteral("tune.lrc")));
}

QTEST_MAIN(SaveFolderTest)
#include "save_folder_test.moc"
