// What Tunemark keeps between runs, in a private settings file: the window's place and size, and
// the file dialogs' folders and file-type entry. A first run looks as the layout says.
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/application.h"
#include "app/qt_dialogs.h"
#include "app/settings.h"
#include "app/widgets/glyph_button.h"
#include "support/window_fixture.h"

using namespace core;

namespace {

// Runs the application once; `whileShown` gets the main window, then it is closed by Exit.
QRect runOnce(const QString& settingsFile, const std::function<void(TForm1*)>& whileShown) {
    StartupParts parts;
    parts.makePlayer = [] { return std::make_unique<FakeAudioPlayer>(); };
    parts.makeDialogs = [] { return std::make_unique<FakeDialogs>(); };
    parts.reportStartupFailure = [](const QString&) {};
    parts.settingsFile = settingsFile;
    QRect geometry;
    QTimer::singleShot(0, qApp, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<TForm1*>(widget);
            if (form == nullptr || !form->isVisible()) continue;
            geometry = form->geometry();
            whileShown(form);
            form->epEfTrBtn14->click();
            return;
        }
        QApplication::exit(99);
    });
    if (runTunemark(parts) != 0) return {};
    return geometry;
}

// Calls `answer` with the modal file dialog once it shows, then cancels it.
void whenDialogShown(const std::function<void(QFileDialog*)>& answer) {
    QTimer::singleShot(0, qApp, [answer] {
        QTRY_VERIFY(qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr);
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        answer(dialog);
        dialog->reject();
    });
}

}  // namespace

class RememberedSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(folder_.isValid()); }
    void windowComesBackWhereItWas();
    void dialogsStartWhereTheLastRunLeftThem();
    void speedComesBack();
    void tagPrecisionComesBack();

private:
    QTemporaryDir folder_;
};

void RememberedSettingsTest::windowComesBackWhereItWas() {
    const QString file = folder_.filePath(QStringLiteral("window.conf"));
    const QRect moved(250, 180, 900, 520);
    const QRect first = runOnce(file, [&](TForm1* form) { form->setGeometry(moved); });
    {
        WindowFixture layout;  // a window that no setting touched
        QCOMPARE(first, layout.form->geometry());
    }

    const QRect second = runOnce(file, [](TForm1*) {});
    QCOMPARE(second, moved);
}

void RememberedSettingsTest::dialogsStartWhereTheLastRunLeftThem() {
    const QString file = folder_.filePath(QStringLiteral("dialogs.conf"));
    const QString songs = folder_.filePath(QStringLiteral("songs"));
    const QString saved = folder_.filePath(QStringLiteral("saved"));
    QVERIFY(QDir().mkpath(songs) && QDir().mkpath(saved));
    {
        auto settings = openSettings(file);
        settings->setValue(setting::kOpenFolder, songs);
        settings->setValue(setting::kOpenFilterEntry, 2);
        settings->setValue(setting::kSaveFolder, saved);
    }
    QtDialogs dialogs(file);
    QString openFolder, openType, saveFolder;
    whenDialogShown([&](QFileDialog* dialog) {
        openFolder = dialog->directory().absolutePath();
        openType = dialog->selectedNameFilter();
    });
    dialogs.openFiles(QStringLiteral("文本文件(*.txt)|*.txt|歌词文件(*.lrc)|*.lrc"));
    QCOMPARE(openFolder, songs);
    QCOMPARE(openType, QStringLiteral("歌词文件(*.lrc)"));

    // No song loaded: the save dialog opens where the last save went.
    whenDialogShown([&](QFileDialog* dialog) { saveFolder = dialog->directory().absolutePath(); });
    dialogs.saveFile(QString(), QStringLiteral(".lrc"));
    QCOMPARE(saveFolder, saved);
}

void RememberedSettingsTest::speedComesBack() {
    const QString file = folder_.filePath(QStringLiteral("speed.conf"));
    runOnce(file, [](TForm1* form) { form->playSlower(); });
    double speed = 0;
    bool labelShown = false;
    runOnce(file, [&](TForm1* form) {
        speed = form->player().speed();
        labelShown = form->findChild<QLabel*>(QStringLiteral("speedLabel"))->isVisible();
    });
    QCOMPARE(speed, 0.9);
    QVERIFY(labelShown);

    // A hand-edited file cannot ask for a speed the player does not offer.
    openSettings(file)->setValue(setting::kPlaybackSpeed, 7);
    runOnce(file, [&](TForm1* form) { speed = form->player().speed(); });
    QCOMPARE(speed, 1.0);
}

// The precision is chosen in the grid's menu and checked there when Tunemark starts again.
void RememberedSettingsTest::tagPrecisionComesBack() {
    const QString file = folder_.filePath(QStringLiteral("precision.conf"));
    QStringList checked;
    const auto readMenu = [&](TForm1* form) {
        checked.clear();
        auto* menu = form->findChild<QMenu*>(QStringLiteral("tagPrecisionMenu"));
        for (QAction* action : menu->actions())
            if (action->isChecked()) checked << action->text();
    };
    runOnce(file, [&](TForm1* form) {
        readMenu(form);
        QCOMPARE(form->session().tagPrecision(), TagPrecision::Hundredths);
        form->findChild<QMenu*>(QStringLiteral("tagPrecisionMenu"))->actions().at(1)->trigger();
    });
    QCOMPARE(checked, QStringList{QStringLiteral("0.01 秒 [mm:ss.xx]")});
    TagPrecision kept = TagPrecision::Hundredths;
    runOnce(file, [&](TForm1* form) {
        readMenu(form);
        kept = form->session().tagPrecision();
    });
    QCOMPARE(kept, TagPrecision::Milliseconds);
    QCOMPARE(checked, QStringList{QStringLiteral("0.001 秒 [mm:ss.xxx]")});
    QCOMPARE(openSettings(file)->value(setting::kTagPrecision).toString(), QStringLiteral("0.001"));

    // Anything else hand-written in the file is the usual form.
    openSettings(file)->setValue(setting::kTagPrecision, QStringLiteral("0.1"));
    runOnce(file, [&](TForm1* form) { kept = form->session().tagPrecision(); });
    QCOMPARE(kept, TagPrecision::Hundredths);
}

QTEST_MAIN(RememberedSettingsTest)
#include "remembered_settings_test.moc"
