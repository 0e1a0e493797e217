// Nothing unsaved is dropped without a word: the question before the window closes or another
// file is opened, and the recovery file kept while lyrics are unsaved and offered at the next
// start. Time is the test's: the recovery timer runs on clocks the test sets.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "app/grid/lyrics_grid.h"
#include "app/recovery_keeper.h"
#include "app/widgets/byte_line_edit.h"
#include "app/widgets/glyph_button.h"
#include "core/lyrics/text_file.h"
#include "core/session/recovery_store.h"
#include "support/test_files.h"
#include "support/window_fixture.h"

using namespace core;

Q_DECLARE_METATYPE(UnsavedChoice)

namespace {

enum class SaveOutcome { Succeeds, Fails, DialogCancelled };

void clearRecoveryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(defaultRecoveryFolder(), ignored);
}

QStringList recoveryFiles() {
    return QDir(QString::fromStdString(defaultRecoveryFolder()))
        .entryList({QStringLiteral("*.recovery")}, QDir::Files);
}

void makeAChange(TForm1& form) {
    form.session().setSongField(SongField::Title, "edited");
    form.showSession();
}

// The save dialog's answer for each outcome.
std::optional<QString> saveAnswer(SaveOutcome outcome, const QTemporaryDir& dir) {
    switch (outcome) {
        case SaveOutcome::Succeeds:
            return dir.filePath(QStringLiteral("saved.lrc"));
        case SaveOutcome::Fails:
            return dir.filePath(QStringLiteral("no-such-folder/saved.lrc"));
        case SaveOutcome::DialogCancelled:
            break;
    }
    return std::nullopt;
}

// A window whose recovery timer runs on the test's clocks.
struct RecoveryWindow : WindowFixture {
    int64_t steadyMs = 1000;
    int64_t wallMs = 1780000000000;
    RecoveryWindow() {
        form->recoveryKeeper()->setClocks({[this] { return steadyMs; }, [this] { return wallMs; }});
    }
    RecoveryKeeper& keeper() { return *form->recoveryKeeper(); }
    // Lets `ms` pass and runs the timer if it would have fired.
    void pass(int64_t ms) {
        steadyMs += ms;
        wallMs += ms;
        // The keeper checks its own clock: an early tick only waits on.
        if (keeper().timer()->isActive()) keeper().tick();
    }
};

}  // namespace

class UnsavedChangesTest : public QObject {
    Q_OBJECT

private slots:
    void init() { clearRecoveryFolder(); }
    void closeAsks_data();
    void closeAsks();
    void openLyricsAsks_data();
    void openLyricsAsks();
    void sessionEndWithoutQuestionsKeepsTheLyrics();
    void recoveryFileFollowsTheChanges();
    void recoveryIsOfferedAtTheNextStart();
    void bakeOffsetIsInTheGridMenu();
};

namespace {

void addQuestionRows() {
    QTest::addColumn<bool>("changed");
    QTest::addColumn<UnsavedChoice>("answer");
    QTest::addColumn<SaveOutcome>("outcome");
    QTest::addColumn<bool>("proceeds");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("errorBoxes");
    QTest::newRow("unchanged") << false << UnsavedChoice::Cancel << SaveOutcome::Succeeds << true
                               << false << 0;
    QTest::newRow("save_succeeds")
        << true << UnsavedChoice::Save << SaveOutcome::Succeeds << true << true << 0;
    QTest::newRow("save_fails") << true << UnsavedChoice::Save << SaveOutcome::Fails << false
                                << false << 1;
    QTest::newRow("save_dialog_cancelled")
        << true << UnsavedChoice::Save << SaveOutcome::DialogCancelled << false << false << 0;
    QTest::newRow("discard") << true << UnsavedChoice::Discard << SaveOutcome::Succeeds << true
                             << false << 0;
    QTest::newRow("cancel") << true << UnsavedChoice::Cancel << SaveOutcome::Succeeds << false
                            << false << 0;
}

}  // namespace

void UnsavedChangesTest::closeAsks_data() {
    addQuestionRows();
}

void UnsavedChangesTest::closeAsks() {
    QFETCH(bool, changed);
    QFETCH(UnsavedChoice, answer);
    QFETCH(SaveOutcome, outcome);
    QFETCH(bool, proceeds);
    QFETCH(bool, saved);
    QFETCH(int, errorBoxes);
    for (const bool byExitButton : {false, true}) {
        clearRecoveryFolder();
        QTemporaryDir dir;
        WindowFixture w;
        if (changed) makeAChange(*w.form);
        w.dialogs.saveChangesAnswers.push_back(answer);
        w.dialogs.saveAnswers.push_back(saveAnswer(outcome, dir));
        if (byExitButton) {
            w.form->epEfTrBtn14->click();
        } else {
            w.form->close();
        }
        QCOMPARE(w.dialogs.saveChangesQuestions, changed ? 1 : 0);
        QCOMPARE(w.form->isVisible(), !proceeds);
        QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("saved.lrc"))), saved);
        QCOMPARE(w.dialogs.errorBoxes.size(), errorBoxes);
        // A window that closed leaves no recovery file, whatever the answer.
        if (proceeds) QVERIFY(recoveryFiles().isEmpty());
        if (!proceeds) QVERIFY(w.form->session().hasUnsavedChanges());
    }
}

void UnsavedChangesTest::openLyricsAsks_data() {
    addQuestionRows();
}

void UnsavedChangesTest::openLyricsAsks() {
    QFETCH(bool, changed);
    QFETCH(UnsavedChoice, answer);
    QFETCH(SaveOutcome, outcome);
    QFETCH(bool, proceeds);
    QFETCH(bool, saved);
    QFETCH(int, errorBoxes);
    QTemporaryDir dir;
    const QString other = writeTestFile(dir.filePath(QStringLiteral("other.lrc")),
                                        "[ti:Other]\n[00:01.00]other line\n");
    WindowFixture w;
    if (changed) makeAChange(*w.form);
    w.dialogs.saveChangesAnswers.push_back(answer);
    w.dialogs.saveAnswers.push_back(saveAnswer(outcome, dir));
    w.dialogs.openAnswers.push_back(OpenChoice{{other}, 2});
    w.form->epEfTrBtn9->click();
    QCOMPARE(w.dialogs.saveChangesQuestions, changed ? 1 : 0);
    // The open dialog shows only once the lyrics may go.
    QCOMPARE(w.dialogs.openCalls.size(), proceeds ? 1u : 0u);
    const std::string title = w.form->session().document().songField(SongField::Title);
    QCOMPARE(title, proceeds ? std::string("Other") : std::string("edited"));
    QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("saved.lrc"))), saved);
    QCOMPARE(w.dialogs.errorBoxes.size(), errorBoxes);
}

void UnsavedChangesTest::sessionEndWithoutQuestionsKeepsTheLyrics() {
    RecoveryWindow w;
    makeAChange(*w.form);
    // A log-out that allows no question: nothing asked, the lyrics written at once.
    QVERIFY(w.form->prepareForSessionEnd(false));
    QCOMPARE(w.dialogs.saveChangesQuestions, 0);
    QCOMPARE(recoveryFiles().size(), 1);
    // One that allows it asks, and Cancel cancels the log-out.
    w.dialogs.saveChangesAnswers.push_back(UnsavedChoice::Cancel);
    QVERIFY(!w.form->prepareForSessionEnd(true));
    // Discard: the window then closes without asking again and leaves no file.
    w.dialogs.saveChangesAnswers.push_back(UnsavedChoice::Discard);
    QVERIFY(w.form->prepareForSessionEnd(true));
    QVERIFY(w.form->close());
    QCOMPARE(w.dialogs.saveChangesQuestions, 2);
    QVERIFY(recoveryFiles().isEmpty());
}

void UnsavedChangesTest::recoveryFileFollowsTheChanges() {
    QTemporaryDir dir;
    RecoveryWindow w;
    makeAChange(*w.form);
    QVERIFY(w.keeper().timer()->isActive());
    w.pass(2999);
    QVERIFY(recoveryFiles().isEmpty());
    // Changes that go on do not put the write off.
    w.form->session().setSongField(SongField::Artist, "someone");
    const int64_t lastChange = w.wallMs;
    w.pass(1);
    QCOMPARE(recoveryFiles().size(), 1);
    const auto record = parseRecovery(readFileBytes(w.keeper().ownPath()));
    QVERIFY(record.has_value());
    QCOMPARE(record->songInfo.title, std::string("edited"));
    QCOMPARE(record->songInfo.artist, std::string("someone"));
    QCOMPARE(record->lastChangeMs, lastChange);
    // A save removes it; an undo back past the save brings it again, three seconds later.
    w.dialogs.saveAnswers.push_back(dir.filePath(QStringLiteral("a.lrc")));
    w.form->epEfTrBtn10->click();
    QVERIFY(recoveryFiles().isEmpty());
    w.form->undoChange();
    w.pass(3000);
    QCOMPARE(recoveryFiles().size(), 1);
    w.form->redoChange();  // back to the saved lyrics
    QVERIFY(recoveryFiles().isEmpty());
}

void UnsavedChangesTest::recoveryIsOfferedAtTheNextStart() {
    const QDateTime lastChange = QDateTime::fromMSecsSinceEpoch(1780000000000);
    for (const bool restore : {true, false}) {
        clearRecoveryFolder();
        {
            // A run that ended without cleaning up, as a crash does.
            RecoveryStore crashed(defaultRecoveryFolder());
            RecoveryRecord record;
            record.lines = {LyricRow{"[00:01.00]", "", "", "", "kept line"}};
            record.songInfo.title = "Kept";
            record.lyricsPath = "/music/kept.lrc";
            record.lastChangeMs = lastChange.toMSecsSinceEpoch();
            crashed.write(record);
        }
        RecoveryWindow w;
        w.dialogs.restoreAnswers.push_back(restore);
        w.form->offerRecovery();
        QCOMPARE(w.dialogs.restoreCalls.size(), 1u);
        QCOMPARE(w.dialogs.restoreCalls[0].lyricsFile, QStringLiteral("/music/kept.lrc"));
        QCOMPARE(w.dialogs.restoreCalls[0].lastChange, lastChange);
        const LyricsDocument& document = w.form->session().document();
        QCOMPARE(document.songField(SongField::Title), std::string(restore ? "Kept" : ""));
        QCOMPARE(document.cell(kTextColumn, 1), std::string(restore ? "kept line" : ""));
        QCOMPARE(w.form->isWindowModified(), restore);
        // The old file is gone; restored lyrics are at once in this window's own file.
        QCOMPARE(
            recoveryFiles(),
            restore
                ? QStringList{QFileInfo(QString::fromStdString(w.keeper().ownPath())).fileName()}
                : QStringList{});
        // Offered once only.
        w.form->offerRecovery();
        QCOMPARE(w.dialogs.restoreCalls.size(), 1u);
    }
}

void UnsavedChangesTest::bakeOffsetIsInTheGridMenu() {
    WindowFixture w;
    w.form->session().document().setCell(0, 1, "[00:10.00]");
    w.form->session().setSongField(SongField::Offset, "500");
    QAction* bake = nullptr;
    for (QAction* action : w.form->gridMenu()->actions()) {
        if (action->text() == QStringLiteral("将偏移写入时间标签")) bake = action;
    }
    QVERIFY(bake != nullptr);
    bake->trigger();
    QCOMPARE(w.form->session().document().cell(0, 1), std::string("[00:09.50]"));
    QCOMPARE(w.form->Edit5->bytes(), std::string("0"));
}

QTEST_MAIN(UnsavedChangesTest)
#include "unsaved_changes_test.moc"
