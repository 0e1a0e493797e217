// The grid menu's song tag commands on a real song, with the window's own TagLib tags.
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/widgets/byte_line_edit.h"
#include "support/window_fixture.h"

namespace {

// Compares the full caption, case included, and looks only at the menu's own entries, not inside
// submenus. Gives null when no entry matches, so a renamed command shows up as a null pointer.
QAction* menuEntry(const TForm1& form, const QString& text) {
    for (QAction* action : form.gridMenu()->actions())
        if (action->text() == text) return action;
    return nullptr;
}

}  // namespace

// Qt Test runs initTestCase first, then the other slots in order of declaration. Both tests use
// the files made there, but different ones: the first writes into song.mp3, the second takes
// song.flac, so neither depends on what the other leaves behind.
class SongTagsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        QProcess make;
        make.start(QStringLiteral(TUNEMARK_TAG_TEST_DIR "/make-tag-fixtures.sh"), {folder_.path()});
        // False when the script could not start or is still running after two minutes; only past
        // this check does the exit code mean anything.
        QVERIFY(make.waitForFinished(120000));
        QCOMPARE(make.exitCode(), 0);
        song_ = folder_.filePath(QStringLiteral("song.mp3"));
    }

    void choosingASongFillsTheBoxesAndTheLyricsGoIntoTheSongAndBack() {
        WindowFixture w;
        TForm1& form = *w.form;
        form.session().openSongs({song_.toStdString()});
        form.showSession();
        QCOMPARE(form.Edit2->text(), QStringLiteral("Old Title"));
        QCOMPARE(form.Edit3->text(), QStringLiteral("Old Artist"));
        QCOMPARE(form.Edit4->text(), QStringLiteral("Old Album"));

        form.StringGrid1->setCurrentCell(4, 1);
        // Cells are addressed as column, then row. Row 0 is the header, so this is the first time
        // tag of the first lyric row, and column 4 holds its text.
        form.session().document().setCell(0, 1, "[00:01.00]");
        form.session().document().setCell(4, 1, "你好");
        QAction* save = menuEntry(form, QStringLiteral("保存到歌曲"));
        QVERIFY(save != nullptr);
        save->trigger();
        QCOMPARE(w.dialogs.messages, QStringList{QStringLiteral("歌词已保存到歌曲中。")});

        // Another document, then the song's own lyrics back into the grid.
        form.session().document().setCell(4, 1, "changed");
        // Emptied so that the title found at the end can only have come from opening the song
        // again.
        form.Edit2->setBytes("");
        QAction* open = menuEntry(form, QStringLiteral("打开歌曲内的歌词"));
        QVERIFY(open != nullptr);
        // Over unsaved changes the question comes first, as for any other open; Cancel keeps them.
        const LyricsGridModel& model = *form.StringGrid1->gridModel();
        // The answer has to be queued before the trigger, because the question is asked while the
        // command runs.
        w.dialogs.saveChangesAnswers.push_back(UnsavedChoice::Cancel);
        open->trigger();
        QCOMPARE(w.dialogs.saveChangesQuestions, 1);
        QCOMPARE(QString::fromStdString(model.cell(4, 1)), QStringLiteral("changed"));
        w.dialogs.saveChangesAnswers.push_back(UnsavedChoice::Discard);
        open->trigger();
        QCOMPARE(w.dialogs.saveChangesQuestions, 2);
        // The header counts as a row: 1 header + 1 lyric line = 2.
        QCOMPARE(model.gridRowCount(), 2);
        QCOMPARE(QString::fromStdString(model.cell(0, 1)), QStringLiteral("[00:01.00]"));
        QCOMPARE(QString::fromStdString(model.cell(4, 1)), QStringLiteral("你好"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("Old Title"));

        QAction* fill = menuEntry(form, QStringLiteral("从歌曲标签填写"));
        QVERIFY(fill != nullptr);
        // Differs from the song's own artist, so the comparison below fails if the command leaves
        // the field alone.
        form.session().setSongField(core::SongField::Artist, "typed");
        fill->trigger();
        form.showSession();
        QCOMPARE(form.Edit3->text(), QStringLiteral("Old Artist"));
    }

    void aFailedWriteShowsTheErrorBoxAndLeavesTheSong() {
        WindowFixture w;
        TForm1& form = *w.form;
        const QString readOnly = folder_.filePath(QStringLiteral("song.flac"));
        // Replaces all permission bits: the owner can still read the tags, but opening the file
        // for writing is refused.
        QFile::setPermissions(readOnly, QFile::ReadOwner);
        form.session().openSongs({readOnly.toStdString()});
        menuEntry(form, QStringLiteral("保存到歌曲"))->trigger();
        // A failed comparison returns from the test, so first() below is never called on an empty
        // list.
        QCOMPARE(w.dialogs.errorBoxes.size(), 1);
        QVERIFY2(w.dialogs.errorBoxes.first().contains(QStringLiteral("只读")),
                 qPrintable(w.dialogs.errorBoxes.first()));
    }

private:
    // Deletes the folder and the songs in it when the test object is destroyed, so the files last
    // through all the tests.
    QTemporaryDir folder_;
    QString song_;
};

QTEST_MAIN(SongTagsWindowTest)
#include "song_tags_window_test.moc"
