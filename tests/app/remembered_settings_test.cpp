// What Tunemark keeps between runs, in a private settings file: the window's place and size, and
// the file dialogs' folders and file-type entry. A first run looks as the layout says. A settings
// file too large to be ours is left alone, and a saved window never comes back larger than the
// screen or off it.
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/application.h"
#include "app/grid/lyrics_grid.h"
#include "app/qt_dialogs.h"
#include "app/settings.h"
#include "app/waveform/waveform_strip.h"
#include "app/widgets/glyph_button.h"
#include "support/captured_stderr.h"
#include "support/test_files.h"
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
    void waveformStripComesBackAsLeft();
    void oversizedSettingsFileIsLeftAlone();
    void savedWindowComesBackOnTheScreen_data();
    void savedWindowComesBackOnTheScreen();

private:
    QTemporaryDir folder_;
};

void RememberedSettingsTest::windowComesBackWhereItWas() {
    const QString file = folder_.filePath(QStringLiteral("window.conf"));
    // Inside the offscreen platform's 800 x 800 screen, where a saved window is kept as it was.
    const QRect moved(250, 180, 500, 400);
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

// The strip is shown from the grid's key and made taller with its splitter; it comes back so.
void RememberedSettingsTest::waveformStripComesBackAsLeft() {
    const QString file = folder_.filePath(QStringLiteral("strip.conf"));
    int height = 0;
    runOnce(file, [&](TForm1* form) {
        QVERIFY(form->waveformStrip->isHidden());
        form->toggleWaveformStrip();
        QTRY_VERIFY(form->waveformStrip->isVisible() && form->waveformStrip->height() > 40);
        QSplitterHandle* handle = form->stripSplitter->handle(1);
        QTRY_VERIFY(handle->isVisible() && handle->y() == form->waveformStrip->height());
        const QPoint from = handle->rect().center();
        const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, handle->mapToGlobal(at), Qt::LeftButton, buttons, {});
            QApplication::sendEvent(handle, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, from + QPoint(0, 37), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, from + QPoint(0, 37), Qt::NoButton);
        height = form->waveformStrip->height();
        QCOMPARE(height, kDefaultStripHeight + 37);
    });
    QCOMPARE(openSettings(file)->value(setting::kStripShown).toBool(), true);
    bool shown = false;
    int heightShown = 0;
    runOnce(file, [&](TForm1* form) {
        QTRY_VERIFY(form->waveformStrip->isVisible());
        shown = form->waveformStrip->isVisible();
        heightShown = form->waveformStrip->height();
        form->toggleWaveformStrip();
    });
    QVERIFY(shown);
    QCOMPARE(heightShown, height);
    runOnce(file, [&](TForm1* form) { shown = !form->waveformStrip->isHidden(); });
    QVERIFY(!shown);
}

void RememberedSettingsTest::oversizedSettingsFileIsLeftAlone() {
    const QString file = folder_.filePath(QStringLiteral("huge.conf"));
    {
        QWidget sized;
        sized.setGeometry(250, 180, 700, 400);
        auto settings = openSettings(file);
        settings->setValue(setting::kPlaybackSpeed, 0.9);
        settings->setValue(setting::kWindowGeometry, sized.saveGeometry());
    }
    QByteArray bytes = readTestFile(file) + "[padding]\n";
    for (int key = 0; bytes.size() <= kSettingsFileLimit; ++key)
        bytes += "k" + QByteArray::number(key) + "=" + QByteArray(100, 'x') + "\n";
    writeTestFile(file, bytes);

    CapturedStderr terminal;
    double speed = 0;
    QRect shown;
    runOnce(file, [&](TForm1* form) {
        speed = form->player().speed();
        shown = form->geometry();
        form->playSlower();
    });

    // Nothing was read from it or written to it, and the terminal was told why.
    QCOMPARE(speed, 1.0);
    {
        WindowFixture layout;
        QCOMPARE(shown, layout.form->geometry());
    }
    QVERIFY(readTestFile(file) == bytes);
    const QByteArray told = terminal.text();
    QVERIFY2(told.count(QFile::encodeName(file)) == 1, told.constData());
    QVERIFY2(told.contains("is ignored"), told.constData());
}

void RememberedSettingsTest::savedWindowComesBackOnTheScreen_data() {
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<bool>("maximized");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QTest::newRow("larger than the screen") << QRect(screen.topLeft(), screen.size() * 3) << false;
    QTest::newRow("off every screen")
        << QRect(screen.right() + 5000, screen.bottom() + 5000, 300, 200) << false;
    QTest::newRow("larger than the screen, maximized")
        << QRect(screen.topLeft(), screen.size() * 3) << true;
}

void RememberedSettingsTest::savedWindowComesBackOnTheScreen() {
    QFETCH(QRect, saved);
    QFETCH(bool, maximized);
    const QString file = folder_.filePath(QStringLiteral("placed.conf"));
    {
        QWidget window;
        window.setGeometry(saved);
        if (maximized) window.setWindowState(Qt::WindowMaximized);
        openSettings(file)->setValue(setting::kWindowGeometry, window.saveGeometry());
    }
    QRect shown;
    QRect normal;
    runOnce(file, [&](TForm1* form) {
        shown = form->geometry();
        normal = form->normalGeometry();
    });
    // No larger than the screen, and its corner on it (the frame may add a few pixels).
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QString where = QStringLiteral("%1,%2 %3x%4")
                              .arg(shown.x())
                              .arg(shown.y())
                              .arg(shown.width())
                              .arg(shown.height());
    QVERIFY2(shown.width() <= screen.width() && shown.height() <= screen.height(),
             qPrintable(where));
    QVERIFY2(screen.contains(shown.topLeft()), qPrintable(where));
    QVERIFY(normal.width() <= screen.width() && normal.height() <= screen.height());
}

QTEST_MAIN(RememberedSettingsTest)
#include "remembered_settings_test.moc"
