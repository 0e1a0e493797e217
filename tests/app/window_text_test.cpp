// Texts from files and boxes as the user sees them: the banner shows a lyric that looks like
// markup as the characters it is, and the boxes and the cell editor hold texts of any length.
#include <QAccessible>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/widgets/byte_line_edit.h"
#include "app/widgets/song_list_box.h"
#include "support/test_files.h"
#include "support/window_fixture.h"

using namespace core;

namespace {

// The width from the first to the last column that holds a pixel of the label's text colour.
int inkWidth(QLabel* label) {
    const QImage image = label->grab().toImage();
    const QColor ink = label->palette().color(QPalette::WindowText);
    int first = image.width();
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Antialiased text: a pixel counts once it is mostly the text colour.
            if (qAbs(pixel.blue() - ink.blue()) < 64 && pixel.red() < 128 && pixel.green() < 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return last < first ? 0 : last - first + 1;
}

const int kLongText = 40000;  // past the 32,767 characters a line edit takes by default

}  // namespace

class WindowTextTest : public QObject {
    Q_OBJECT
private slots:
    void bannerShowsMarkupAsText();
    void boxesHoldLongTexts();
    void cellEditorHoldsLongTexts();
};

void WindowTextTest::bannerShowsMarkupAsText() {
    WindowFixture w;
    QTemporaryDir dir;
    const QString song = writeTestFile(dir.filePath("song.mp3"), "ID3");
    const QString line = QStringLiteral("<i>la</i> &amp; <b>lo</b>");
    writeTestFile(dir.filePath("song.lrc"), "[00:01.00]" + line.toUtf8() + "\r\n");
    w.form->ComboBox1->setEditText(song);
    w.form->epEfTrBtn2Click();
    w.player.setPosition(1500);
    w.form->Timer2Timer();

    QLabel* banner = w.form->Label1;
    QCOMPARE(banner->text(), line);
    // Drawn as markup, "la & lo" would take well under half of the width of the characters.
    const int expected = banner->fontMetrics().horizontalAdvance(line);
    const int drawn = inkWidth(banner);
    QVERIFY2(drawn > expected * 8 / 10 && drawn <= expected + 2,
             qPrintable(QStringLiteral("drawn %1 px, text %2 px").arg(drawn).arg(expected)));
    // A screen reader reads the same characters.
    QCOMPARE(QAccessible::queryAccessibleInterface(banner)->text(QAccessible::Name), line);
}

void WindowTextTest::boxesHoldLongTexts() {
    WindowFixture w;
    const std::string longText(kLongText, 'a');
    for (ByteLineEdit* box :
         {w.form->Edit1, w.form->Edit2, w.form->Edit3, w.form->Edit4, w.form->Edit5}) {
        box->setBytes(longText);
        QCOMPARE(box->text().size(), kLongText);
        box->setFocus();
        box->end(false);
        QTest::keyClick(box, Qt::Key_B);
        QCOMPARE(box->bytes().size(), std::size_t(kLongText + 1));
        QCOMPARE(box->bytes().back(), 'b');
    }
    QLineEdit* songList = w.form->ComboBox1->lineEdit();
    songList->setText(QString(kLongText, QLatin1Char('a')));
    QCOMPARE(songList->text().size(), kLongText);
}

void WindowTextTest::cellEditorHoldsLongTexts() {
    WindowFixture w;
    LyricsGrid* grid = w.form->StringGrid1;
    grid->gridModel()->setCell(kTextColumn, 1, std::string(kLongText, 'a'));
    grid->setCurrentCell(kTextColumn, 1);
    grid->edit(grid->currentIndex());
    QTRY_VERIFY(grid->isEditorOpen());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->text().size(), kLongText);
    editor->end(false);
    QTest::keyClick(editor, Qt::Key_B);
    const std::string& cell = grid->gridModel()->cell(kTextColumn, 1);
    QCOMPARE(cell.size(), std::size_t(kLongText + 1));
    QCOMPARE(cell.back(), 'b');
}

QTEST_MAIN(WindowTextTest)
#include "window_text_test.moc"
