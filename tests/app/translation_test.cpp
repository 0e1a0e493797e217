// The interface's language: English for an English locale, the layout's Chinese for every
// other one (C and POSIX included), with the Chinese texts exactly as they have always been.
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QTranslator>

#include "app/calibration/calibration_dialog.h"
#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/help/help_window.h"
#include "app/translations.h"
#include "app/widgets/glyph_button.h"
#include "support/window_fixture.h"

using namespace core;

namespace {

struct Texts {
    QString caption;      // a label's caption
    QString hint;         // a button's hint
    QString message;      // a message box's text
    QString header;       // a grid header cell
    QString help;         // the help window's help page
    QString dialogTitle;  // the calibration dialog's title
};

Texts textsOfAWindow() {
    WindowFixture window;
    window.form->FormShow();
    window.form->epEfTrBtn15->click();  // no song: a message box
    const TForm2 help(window.dialogs, window.form.get());
    const CalibrationDialog calibration({}, window.dialogs, 0);
    return {window.form->epShadowLabel2->text(),
            window.form->epEfTrBtn2->toolTip(),
            window.dialogs.messages.value(0),
            QString::fromStdString(window.form->StringGrid1->gridModel()->cell(0, 0)),
            help.Memo1->toPlainText(),
            calibration.windowTitle()};
}

}  // namespace

class TranslationTest : public QObject {
    Q_OBJECT

private slots:
    void languageFollowsTheLocale_data();
    void languageFollowsTheLocale();
    void englishInterface();
    void chineseInterface();
};

void TranslationTest::languageFollowsTheLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("english");
    QTest::newRow("en_US") << "en_US" << true;
    QTest::newRow("en_GB") << "en_GB" << true;
    QTest::newRow("zh_CN") << "zh_CN" << false;
    QTest::newRow("de_DE") << "de_DE" << false;
    QTest::newRow("C") << "C" << false;
    QTest::newRow("POSIX") << "POSIX" << false;
}

void TranslationTest::languageFollowsTheLocale() {
    QFETCH(QString, locale);
    QFETCH(bool, english);
    QCOMPARE(prefersEnglish(QLocale(locale)), english);
}

void TranslationTest::englishInterface() {
    QTranslator* translator = installTranslations(QLocale(QStringLiteral("en_US")));
    QVERIFY(translator != nullptr);
    const Texts texts = textsOfAWindow();
    QCoreApplication::removeTranslator(translator);
    QCOMPARE(texts.caption, QStringLiteral("Title"));
    QCOMPARE(texts.hint, QStringLiteral("Play"));
    QCOMPARE(texts.message, QStringLiteral("Please open a song first!"));
    QCOMPARE(texts.header, QStringLiteral("Time tag 1"));
    // Every part of the help page: the instructions, the keys with the context menu, the other
    // keys, word timing's and the waveform strip's.
    QVERIFY(texts.help.startsWith(QStringLiteral("How to use Tunemark\n")));
    QVERIFY(texts.help.contains(QStringLiteral("\n\nKeys and the context menu\n")));
    QVERIFY(texts.help.contains(QStringLiteral("3. Ctrl+Space, the media Play/Pause key")));
    QVERIFY(texts.help.contains(QStringLiteral("from then on.\n\nMore keys\n")));
    QVERIFY(texts.help.contains(QStringLiteral("plays from the current row.\n\nWord timing\n")));
    QVERIFY(texts.help.contains(QStringLiteral("2. Ctrl+J: merge the current word with the next")));
    QVERIFY(texts.help.contains(QStringLiteral("is highlighted.\n\nWaveform strip\n")));
    QVERIFY(texts.help.endsWith(QStringLiteral("the current word's time).")));
    QCOMPARE(texts.dialogTitle, QStringLiteral("Calibrate Reaction Time"));
}

void TranslationTest::chineseInterface() {
    QTranslator* translator = installTranslations(QLocale(QStringLiteral("C")));
    const Texts texts = textsOfAWindow();
    if (translator != nullptr) QCoreApplication::removeTranslator(translator);
    QCOMPARE(texts.caption.toUtf8(), QByteArray("歌曲名称"));
    QCOMPARE(texts.hint.toUtf8(), QByteArray("播放"));
    QCOMPARE(texts.message.toUtf8(), QByteArray("请先打开一首歌曲!"));
    QCOMPARE(texts.header.toUtf8(), QByteArray("时间标签1"));
    QVERIFY(texts.help.startsWith(QStringLiteral("一、使用说明\n")));
    QVERIFY(texts.help.contains(QStringLiteral("\n\n二、键盘操作\n")));
    QVERIFY(texts.help.contains(QStringLiteral("\n\n五、逐字计时\n")));
    QCOMPARE(texts.dialogTitle.toUtf8(), QByteArray("校准反应时间"));
}

QTEST_MAIN(TranslationTest)
#include "translation_test.moc"
