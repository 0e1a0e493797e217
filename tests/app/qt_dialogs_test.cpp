// The real dialogs, driven on the offscreen platform: the shared open dialog keeps its folder
// and file-type entry between the commands that use it, its file types match names without
// regard to case ("*.*" every name), Qt's own texts are Chinese, and the three message boxes
// look as the commands expect.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/qt_dialogs.h"
#include "app/translations.h"
#include "support/captured_stderr.h"
#include "support/modal_answer.h"

namespace {

// Captions and patterns alternate, separated by "|". Entry n, counted from 1, has its caption at
// index 2 * (n - 1) of the split text.
const QString kSongTypes = QStringLiteral("MP3音乐(*.mp3)|*.mp3|所有文件(*.*)|*.*");
const QString kLyricsTypes = QStringLiteral("文本文件(*.txt)|*.txt|歌词文件(*.lrc)|*.lrc");

// The names the dialog lists in its current folder, once the folder has been read.
QStringList listedNames(QFileDialog* dialog) {
    // Looks for the list by the object name that Qt's own file dialog gives it; a native dialog
    // has no such child, and the result is then an empty list.
    auto* view = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    if (view == nullptr) return {};
    auto* model = qobject_cast<QFileSystemModel*>(view->model());
    if (model == nullptr) return {};
    QStringList names;
    const QModelIndex folder = view->rootIndex();
    for (int row = 0; row < model->rowCount(folder); ++row) {
        names << model->fileName(model->index(row, 0, folder));
    }
    // The sort is case-sensitive, so capitals come before small letters. Expected lists must keep
    // that order: SONG.LRC before song.lrc.
    names.sort();
    return names;
}

// The file-type entry as the user sees it.
QString shownFileType(QFileDialog* dialog) {
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    return types != nullptr ? types->currentText() : QString();
}

// Returns a visible marker when the box or the button is missing, so a failed comparison tells
// this apart from an empty caption.
QString buttonText(QDialogButtonBox* buttons, QDialogButtonBox::StandardButton which) {
    QPushButton* button = buttons != nullptr ? buttons->button(which) : nullptr;
    return button != nullptr ? button->text() : QStringLiteral("<none>");
}

}  // namespace

// Drives real modal dialogs. Such a call blocks until its dialog closes, so each test first hands
// whenShown a callback, then makes the call; the callback runs while the dialog is open, copies
// what it sees into local variables and closes it with accept or reject. The main comparisons
// follow once the call has returned. All tests read the one folder that initTestCase fills.
class QtDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void openDialogKeepsFolderAndFileTypeEntry();
    void fileTypesMatchWithoutRegardToCase_data();
    void fileTypesMatchWithoutRegardToCase();
    void dialogsGoWithTheirWindow();
    void qtTextsAreChinese();
    void messageBoxes_data();
    void messageBoxes();
    void errorListBoxTellsTheTerminalEveryError();

private:
    // Shared by all tests and removed with its files when the test object is destroyed.
    QTemporaryDir folder_;
};

void QtDialogsTest::initTestCase() {
    installTranslations(QLocale::c());  // as at start-up in a C or Chinese locale
    QVERIFY(folder_.isValid());
    // SONG.LRC and song.lrc differ only in case, so the temporary folder must lie on a file system
    // that tells them apart; elsewhere they would be one file and the expected lists wouldn't
    // match.
    for (const char* name :
         {"song.mp3", "LOUD.MP3", "words.txt", "SONG.LRC", "song.lrc", "README"}) {
        QFile file(folder_.filePath(QString::fromLatin1(name)));
        // Opening for writing creates the file, and it stays empty; only the names matter here.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

// One QtDialogs object serves all uses, since what is tested is its memory from one call to the
// next.
void QtDialogsTest::openDialogKeepsFolderAndFileTypeEntry() {
    QtDialogs dialogs;
    struct Use {
        QString types;
        QString shownEntry;  // the entry the dialog opens on
        int chosenEntry;     // 1-based
        QString chosenFile;
    };
    // The entry number carries over between different type lists. Use 1 picks entry 2, so use 2
    // opens on the second lyrics type; it picks entry 1, so use 3 opens on the first song type.
    const Use uses[] = {
        {kSongTypes, QStringLiteral("MP3音乐(*.mp3)"), 2, QStringLiteral("words.txt")},
        {kLyricsTypes, QStringLiteral("歌词文件(*.lrc)"), 1, QStringLiteral("words.txt")},
        {kSongTypes, QStringLiteral("MP3音乐(*.mp3)"), 1, QStringLiteral("song.mp3")},
    };
    // The first use has no earlier folder or file name to compare with; its callback moves the
    // dialog into the test folder, and the later ones must open there.
    bool first = true;
    QString lastFileName;
    for (const Use& use : uses) {
        QString shownEntry;
        QString shownFolder;
        QString shownFileName;
        whenShown<QFileDialog>([&](QFileDialog* dialog) {
            shownEntry = shownFileType(dialog);
            shownFolder = dialog->directory().absolutePath();
            if (first) dialog->setDirectory(folder_.path());
            // chosenEntry counts from 1, the filter list from 0.
            dialog->selectNameFilter(dialog->nameFilters().at(use.chosenEntry - 1));
            auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            shownFileName = fileName->text();
            fileName->setText(use.chosenFile);
            // QFileDialog makes accept() protected, while QDialog has it public. The call is
            // virtual, so the file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept();
        });
        const std::optional<OpenChoice> choice = dialogs.openFiles(use.types);
        QCOMPARE(shownEntry, use.shownEntry);
        if (!first) {
            QCOMPARE(shownFolder, QDir(folder_.path()).absolutePath());
            QCOMPARE(shownFileName, lastFileName);
        }
        lastFileName = use.chosenFile;
        QVERIFY(choice.has_value());
        QCOMPARE(choice->filterIndex, use.chosenEntry);
        QCOMPARE(choice->files, QStringList{QDir(folder_.path()).filePath(use.chosenFile)});
        first = false;
    }

    // Cancelling leaves the entry as it was.
    QString shownAfterCancel;
    // Switches to the second entry and cancels. The last accepted use chose entry 1, so the next
    // dialog must open on entry 1 again.
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        dialog->selectNameFilter(dialog->nameFilters().at(1));
        dialog->reject();
    });
    QVERIFY(!dialogs.openFiles(kLyricsTypes).has_value());
    // A further dialog is opened only to read the entry it starts on.
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        shownAfterCancel = shownFileType(dialog);
        dialog->reject();
    });
    QVERIFY(!dialogs.openFiles(kLyricsTypes).has_value());
    QCOMPARE(shownAfterCancel, QStringLiteral("文本文件(*.txt)"));
}

// README has no dot in its name, so it shows that "*.*" takes in every file and not just names
// with an extension.
void QtDialogsTest::fileTypesMatchWithoutRegardToCase_data() {
    QTest::addColumn<QString>("types");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("*.mp3") << kSongTypes << 1 << QStringList{"LOUD.MP3", "song.mp3"};
    QTest::newRow("*.* lists every file")
        << kSongTypes << 2
        << QStringList{"LOUD.MP3", "README", "SONG.LRC", "song.lrc", "song.mp3", "words.txt"};
    QTest::newRow("*.lrc") << kLyricsTypes << 2 << QStringList{"SONG.LRC", "song.lrc"};
}

void QtDialogsTest::fileTypesMatchWithoutRegardToCase() {
    QFETCH(QString, types);
    QFETCH(int, entry);
    QFETCH(QStringList, listed);
    QtDialogs dialogs;
    QStringList shown;
    QString shownEntry;
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        dialog->setDirectory(folder_.path());
        dialog->selectNameFilter(dialog->nameFilters().at(entry - 1));
        // The file system model reads the folder in the background, so the list is polled until it
        // has filled up.
        QTRY_COMPARE(listedNames(dialog), listed);
        shown = listedNames(dialog);
        shownEntry = shownFileType(dialog);
        dialog->reject();
    });
    dialogs.openFiles(types);
    // Entry 1 gives index 0 and entry 2 gives index 2, the captions between which the patterns
    // stand.
    QCOMPARE(shown, listed);
    // The user still sees the captions as given.
    QCOMPARE(shownEntry, types.split(QLatin1Char('|')).at(2 * (entry - 1)));
}

void QtDialogsTest::dialogsGoWithTheirWindow() {
    // The file dialogs sit over the main window and end with it, whichever ends first.
    for (bool windowFirst : {true, false}) {
        // Both objects sit on the heap so that the loop can destroy them in either order. The
        // shown dialog is a child of the window, and Qt deletes children with their parent.
        auto window = std::make_unique<QWidget>();
        auto dialogs = std::make_unique<QtDialogs>();
        dialogs->setParentWindow(window.get());
        QWidget* shownOver = nullptr;
        whenShown<QFileDialog>([&](QFileDialog* dialog) {
            shownOver = dialog->parentWidget();
            dialog->reject();
        });
        QVERIFY(!dialogs->openFiles(kSongTypes).has_value());
        QCOMPARE(shownOver, window.get());
        // With the window gone first, the dialogs object must cope with file dialogs that no
        // longer exist. In the other round it goes first, and the window must not delete them
        // again. The last reset does nothing if the window is already gone.
        if (windowFirst) window.reset();
        dialogs.reset();
        window.reset();
    }
}

// Reads one label and the buttons by Qt's own names, for the open and the save dialog. The texts
// depend on the translations that initTestCase installed.
void QtDialogsTest::qtTextsAreChinese() {
    QtDialogs dialogs;
    QString lookIn;
    QString openCancel;
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        auto* label = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"));
        lookIn = label != nullptr ? label->text() : QString();
        openCancel = buttonText(dialog->findChild<QDialogButtonBox*>(), QDialogButtonBox::Cancel);
        dialog->reject();
    });
    dialogs.openFiles(kSongTypes);
    QCOMPARE(lookIn, QStringLiteral("查找范围："));
    QCOMPARE(openCancel, QStringLiteral("取消"));

    QString saveTitle;
    QString saveButton;
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        saveTitle = dialog->windowTitle();
        saveButton = buttonText(dialog->findChild<QDialogButtonBox*>(), QDialogButtonBox::Save);
        dialog->reject();
    });
    dialogs.saveFile(folder_.path(), QStringLiteral("song.lrc"));
    QCOMPARE(saveTitle, QStringLiteral("另存为"));
    QCOMPARE(saveButton, QStringLiteral("保存(&S)"));
}

// kind selects the call to make: 0 showMessage, 1 showErrorDialog, 2 showErrorBox. Icon and
// buttons are stored as int, and the callback converts the shown ones in the same way.
void QtDialogsTest::messageBoxes_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("buttonText");
    // Qt's own OK button speaks Chinese; the "Error" dialog keeps its English title and button.
    QTest::newRow("plain message") << 0 << QStringLiteral("Tunemark") << int(QMessageBox::NoIcon)
                                   << int(QMessageBox::Ok) << QStringLiteral("确定");
    QTest::newRow("error dialog") << 1 << QStringLiteral("Error") << int(QMessageBox::Critical)
                                  << int(QMessageBox::Yes) << QStringLiteral("&Yes");
    QTest::newRow("error box") << 2 << QStringLiteral("Tunemark") << int(QMessageBox::Critical)
                               << int(QMessageBox::Ok) << QStringLiteral("确定");
}

void QtDialogsTest::messageBoxes() {
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(int, icon);
    QFETCH(int, buttons);
    QFETCH(QString, buttonText);
    QtDialogs dialogs;
    // Only compared with null later on; the box may be gone once the call returns, so its
    // properties are copied while it is open.
    QMessageBox* shown = nullptr;
    QString shownTitle;
    QString shownText;
    int shownIcon = -1;
    int shownButtons = 0;
    QString shownButtonText;
    whenShown<QMessageBox>([&](QMessageBox* box) {
        // The caption is taken only when there is exactly one button; an extra button leaves it
        // empty and fails the comparison.
        shownButtonText = box->buttons().size() == 1 ? box->buttons().first()->text() : QString();
        shown = box;
        shownTitle = box->windowTitle();
        shownText = box->text();
        shownIcon = int(box->icon());
        shownButtons = int(box->standardButtons());
        box->accept();
    });
    const QString text = QStringLiteral("文件不存在!");
    switch (kind) {
        case 0:
            dialogs.showMessage(text);
            break;
        case 1:
            dialogs.showErrorDialog(text);
            break;
        default:
            dialogs.showErrorBox(text);
            break;
    }
    QVERIFY(shown != nullptr);
    QCOMPARE(shownTitle, title);
    QCOMPARE(shownText, text);
    QCOMPARE(shownIcon, icon);
    QCOMPARE(shownButtons, buttons);
    QCOMPARE(shownButtonText, buttonText);
}

// The box shows a summary; a terminal it was started from gets every error, one a line.
void QtDialogsTest::errorListBoxTellsTheTerminalEveryError() {
    QtDialogs dialogs;
    const QStringList errors{QStringLiteral("File not found: /m/a.mp3."),
                             QStringLiteral("File not found: /m/caf\uFFFD.mp3."),
                             QStringLiteral("Not a supported audio file: /m/c.mp3.")};
    QString shownText;
    whenShown<QMessageBox>([&](QMessageBox* box) {
        shownText = box->text();
        box->accept();
    });
    // Captures the error stream from here on, so the text holds what the next call writes.
    CapturedStderr terminal;
    dialogs.showErrorListBox(QStringLiteral("two of three"), errors);
    QCOMPARE(shownText, QStringLiteral("two of three"));
    // The whole text is compared, so the summary must not appear in the terminal, and each error
    // needs the "tunemark: " prefix and its own line. The replacement character in the second name
    // must come out as UTF-8.
    QCOMPARE(QString::fromUtf8(terminal.text()),
             QStringLiteral("tunemark: File not found: /m/a.mp3.\n"
                            "tunemark: File not found: /m/caf\uFFFD.mp3.\n"
                            "tunemark: Not a supported audio file: /m/c.mp3.\n"));
}

QTEST_MAIN(QtDialogsTest)
#include "qt_dialogs_test.moc"
