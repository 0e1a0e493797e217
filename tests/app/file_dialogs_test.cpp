// The real open and save dialogs behind the window's commands, on the offscreen platform: a
// typed name that names no file reaches the command; the save dialog proposes the song's folder
// and name, replaces a file without a question and adds no extension; and what the dialogs
// remember goes to the test's private settings, never into the tester's home.
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/main_window/main_window.h"
#include "app/qt_dialogs.h"
#include "app/widgets/glyph_button.h"
#include "app/widgets/song_list_box.h"
#include "support/fake_audio_player.h"
#include "support/modal_answer.h"
#include "support/private_user_folders.h"
#include "support/test_files.h"

using namespace core;

namespace {

// The real dialogs, with the error box recorded instead of shown.
class RecordingDialogs : public QtDialogs {
public:
    QStringList errorBoxes;
    void showErrorBox(const QString& text) override { errorBoxes << text; }
};

struct RealDialogsWindow {
    FakeAudioPlayer player;
    RecordingDialogs dialogs;
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>(player, dialogs);
    RealDialogsWindow() {
        dialogs.setParentWindow(form.get());
        form->show();
    }
};

// Answers every message box that a dialog raises on top of itself (an overwrite question, a
// refusal) with Cancel, and remembers that one came.
struct MessageBoxWatch {
    QTimer timer;
    bool seen = false;
    MessageBoxWatch() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen = true;
                box->reject();
            }
        });
        timer.start(20);
    }
};

QLineEdit* fileNameEdit(QFileDialog* dialog) {
    return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Types `name` over the proposed one as the user would (nothing typed: takes the proposal) and
// presses Enter. The dialog follows what is typed only in its focused name box, as it is for a
// user.
void typeAndEnter(QFileDialog* dialog, const QString& name) {
    dialog->activateWindow();
    if (!QTest::qWaitForWindowActive(dialog)) qWarning("file dialog did not become active");
    QLineEdit* edit = fileNameEdit(dialog);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, name);
    // The name completion's list takes the first Enter, as it would the user's.
    if (QWidget* completions = QApplication::activePopupWidget()) completions->close();
    QTest::keyClick(edit, Qt::Key_Return);
}

struct SettingsFileState {
    bool exists;
    QDateTime modified;
    qint64 size;
    bool operator==(const SettingsFileState&) const = default;
};

SettingsFileState stateOf(const QString& path) {
    const QFileInfo info(path);
    return {info.exists(), info.exists() ? info.lastModified() : QDateTime(),
            info.exists() ? info.size() : 0};
}

}  // namespace

class FileDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void typedMissingNameReachesTheCommand_data();
    void typedMissingNameReachesTheCommand();
    void saveDialog_data();
    void saveDialog();
    void dialogMemoryStaysOutOfTheHome();
};

void FileDialogsTest::typedMissingNameReachesTheCommand_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("errorBoxes");
    QTest::addColumn<QString>("songList");  // the song list's text afterwards
    QTest::newRow("open lyrics reports it")
        << "epEfTrBtn9" << QStringList{"File not found."} << QString();
    QTest::newRow("open songs lists it") << "epEfTrBtn1" << QStringList{} << "missing.mp3";
}

void FileDialogsTest::typedMissingNameReachesTheCommand() {
    QFETCH(QString, button);
    QFETCH(QStringList, errorBoxes);
    QFETCH(QString, songList);
    RealDialogsWindow w;
    QTemporaryDir dir;
    MessageBoxWatch refusals;
    const QString typed = songList.isEmpty() ? QStringLiteral("missing.lrc") : songList;
    bool closedByEnter = false;
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        dialog->setDirectory(dir.path());
        typeAndEnter(dialog, typed);
        closedByEnter = !dialog->isVisible();
    });
    w.form->findChild<GlyphButton*>(button)->click();
    QVERIFY(closedByEnter);
    QVERIFY(!refusals.seen);
    QCOMPARE(w.dialogs.errorBoxes, errorBoxes);
    if (!songList.isEmpty()) {
        QCOMPARE(w.form->ComboBox1->currentText(), QDir(dir.path()).filePath(songList));
    }
}

void FileDialogsTest::saveDialog_data() {
    QTest::addColumn<QString>("song");      // the song list's text, relative to the folder
    QTest::addColumn<bool>("existing");     // the proposed file exists already
    QTest::addColumn<QString>("typed");     // typed over the proposed name; empty: as proposed
    QTest::addColumn<QString>("proposed");  // the name the dialog shows
    QTest::addColumn<QString>("written");   // the file written, relative to the folder
    QTest::newRow("proposes the song's folder and name") << "song.mp3" << false << ""
                                                         << "song.lrc"
                                                         << "song.lrc";
    QTest::newRow("replaces without a question") << "song.mp3" << true << ""
                                                 << "song.lrc"
                                                 << "song.lrc";
    QTest::newRow("typed name keeps no extension") << "song.mp3" << false << "words"
                                                   << "song.lrc"
                                                   << "words";
    QTest::newRow("song without extension gets .lrc appended") << "track" << false << ""
                                                               << "track.lrc"
                                                               << "track.lrc";
    QTest::newRow("no song proposes .lrc") << "" << false << ""
                                           << ".lrc"
                                           << ".lrc";
}

void FileDialogsTest::saveDialog() {
    QFETCH(QString, song);
    QFETCH(bool, existing);
    QFETCH(QString, typed);
    QFETCH(QString, proposed);
    QFETCH(QString, written);
    RealDialogsWindow w;
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).absolutePath();
    if (!song.isEmpty()) {
        w.form->ComboBox1->setEditText(QDir(folder).filePath(song));
        w.form->SongFolder = folder.toStdString();
    }
    if (existing) writeTestFile(QDir(folder).filePath(proposed), "old lyrics\r\n");
    w.form->StringGrid1->gridModel()->setCell(kTextColumn, 1, "la");

    MessageBoxWatch questions;
    QString shownFolder;
    QString shownName;
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        shownFolder = dialog->directory().absolutePath();
        shownName = fileNameEdit(dialog)->text();
        if (song.isEmpty()) dialog->setDirectory(folder);  // no song: the user picks the folder
        typeAndEnter(dialog, typed);
    });
    w.form->epEfTrBtn10->click();

    QVERIFY(!questions.seen);
    QCOMPARE(w.dialogs.errorBoxes, QStringList{});
    if (!song.isEmpty()) QCOMPARE(shownFolder, folder);
    QCOMPARE(shownName, proposed);
    QCOMPARE(readTestFile(QDir(folder).filePath(written)),
             QByteArray("[ti:]\r\n[ar:]\r\n[al:]\r\n[offset:]\r\nla\r\n"));
    if (written != proposed && !existing) {
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath(proposed)));
    }
}

void FileDialogsTest::dialogMemoryStaysOutOfTheHome() {
    const QString homeSettings = QDir::homePath() + QStringLiteral("/.config/QtProject.conf");
    const SettingsFileState homeBefore = stateOf(homeSettings);
    {
        QtDialogs dialogs;
        QTemporaryDir dir;
        whenShown<QFileDialog>([&](QFileDialog* dialog) {
            dialog->setDirectory(dir.path());
            dialog->reject();
        });
        dialogs.openFiles(QStringLiteral("歌词文件(*.lrc)|*.lrc"));
        whenShown<QFileDialog>([&](QFileDialog* dialog) { dialog->reject(); });
        dialogs.saveFile(dir.path(), QStringLiteral("song.lrc"));
    }  // the dialogs save what they remember as they end
    const QString used = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
    QVERIFY2(used.startsWith(privateUserFolder() + QLatin1Char('/')), qPrintable(used));
    QVERIFY(QFileInfo::exists(used));
    QVERIFY(stateOf(homeSettings) == homeBefore);
}

QTEST_MAIN(FileDialogsTest)
#include "file_dialogs_test.moc"
