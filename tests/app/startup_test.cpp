// Start-up and the application's error box: a start that cannot create its windows ends with
// exit code 1, its failure reported and no window shown; a normal start shows the main window
// with the help window hidden and ends by the exit button; a failure inside an event shows the
// error box and the application goes on.
#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <stdexcept>

#include "app/application.h"
#include "app/error_guard.h"
#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/help/help_window.h"
#include "app/widgets/glyph_button.h"
#include "app/widgets/song_list_box.h"
#include "core/songs/deferred_audio_player.h"
#include "support/transport_steps.h"
#include "support/window_fixture.h"

using namespace core;

namespace {

enum class FailingPart { None, Player, Dialogs };

// Ends a message loop that should have ended by itself, instead of hanging the test.
struct LoopDeadline {
    QTimer timer;
    explicit LoopDeadline(int exitCode) {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [exitCode] { QApplication::exit(exitCode); });
        timer.start(30000);  // only against a hang: a busy machine may take seconds to start
    }
};

QList<QWidget*> visibleTopLevels() {
    QList<QWidget*> visible;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) visible << widget;
    }
    return visible;
}

}  // namespace

Q_DECLARE_METATYPE(FailingPart)
Q_DECLARE_METATYPE(AudioOp)

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void failedStart_data();
    void failedStart();
    void startShowsTheMainWindowAndExitEndsIt();
    void audioEngineIsMadeAtTheFirstPlayAndItsFailureShowsCleanly();
    void guardShowsTheErrorBox_data();
    void guardShowsTheErrorBox();
    void errorOfARaisedEventEndsTheRaiserAndShowsOnce();
    void errorInAModalLoopShowsAtOnce();
    void failingButtonShowsTheBoxAndTheWindowGoesOn_data();
    void failingButtonShowsTheBoxAndTheWindowGoesOn();
};

void StartupTest::failedStart_data() {
    QTest::addColumn<FailingPart>("failing");
    QTest::addColumn<QString>("message");
    QTest::newRow("no audio output")
        << FailingPart::Player << QStringLiteral("No audio output device could be opened");
    QTest::newRow("dialogs") << FailingPart::Dialogs << QStringLiteral("对话框无法创建");
}

void StartupTest::failedStart() {
    QFETCH(FailingPart, failing);
    QFETCH(QString, message);

    StartupParts parts;
    parts.makePlayer = [&]() -> std::unique_ptr<AudioPlayer> {
        if (failing == FailingPart::Player) throw AudioError(message.toStdString());
        return std::make_unique<FakeAudioPlayer>();
    };
    parts.makeDialogs = [&]() -> std::unique_ptr<AppDialogs> {
        if (failing == FailingPart::Dialogs) throw std::runtime_error(message.toStdString());
        return std::make_unique<FakeDialogs>();
    };
    QStringList reports;
    QList<QWidget*> visibleWhenReported;
    parts.reportStartupFailure = [&](const QString& text) {
        reports << text;
        visibleWhenReported = visibleTopLevels();
    };
    LoopDeadline deadline(99);

    QCOMPARE(runTunemark(parts), 1);
    QCOMPARE(reports, QStringList{message});
    QVERIFY(visibleWhenReported.isEmpty());
    QVERIFY(visibleTopLevels().isEmpty());
}

void StartupTest::startShowsTheMainWindowAndExitEndsIt() {
    QTemporaryDir settings;
    StartupParts parts;
    parts.settingsFile = settings.filePath(QStringLiteral("tunemark.conf"));
    parts.makePlayer = [] { return std::make_unique<FakeAudioPlayer>(); };
    parts.makeDialogs = [] { return std::make_unique<FakeDialogs>(); };
    QStringList reports;
    parts.reportStartupFailure = [&](const QString& text) { reports << text; };

    QList<QWidget*> visible;
    bool helpWindowHidden = false;
    QString firstHeaderCaption;
    QTimer::singleShot(0, qApp, [&] {
        visible = visibleTopLevels();
        auto* form1 = visible.size() == 1 ? qobject_cast<TForm1*>(visible.first()) : nullptr;
        if (form1 == nullptr) {
            QApplication::exit(98);
            return;
        }
        // The help window is made once the main window has painted.
        TForm2* form2 = nullptr;
        const bool made = QTest::qWaitFor([&] {
            form2 = form1->findChild<TForm2*>(QStringLiteral("Form2"));
            return form2 != nullptr;
        });
        helpWindowHidden = made && form2->isHidden();
        firstHeaderCaption = QString::fromStdString(form1->StringGrid1->gridModel()->cell(0, 0));
        form1->epEfTrBtn14->click();
    });
    LoopDeadline deadline(97);

    QCOMPARE(runTunemark(parts), 0);
    QVERIFY(reports.isEmpty());
    QCOMPARE(visible.size(), 1);
    QVERIFY(helpWindowHidden);
    QCOMPARE(firstHeaderCaption, QStringLiteral("时间标签1"));
    QVERIFY(visibleTopLevels().isEmpty());
}

void StartupTest::audioEngineIsMadeAtTheFirstPlayAndItsFailureShowsCleanly() {
    QTemporaryDir settings;
    SongFiles songs(1);
    StartupParts parts;
    parts.settingsFile = settings.filePath(QStringLiteral("tunemark.conf"));
    int enginesMade = 0;
    // As on a machine where the engine cannot be loaded.
    parts.makePlayer = [&] {
        return std::make_unique<DeferredAudioPlayer>([&]() -> std::unique_ptr<AudioPlayer> {
            ++enginesMade;
            throw AudioError("The audio engine could not be loaded");
        });
    };
    FakeDialogs* dialogs = nullptr;
    parts.makeDialogs = [&] {
        auto made = std::make_unique<FakeDialogs>();
        dialogs = made.get();
        return made;
    };
    parts.reportStartupFailure = [](const QString&) {};

    int enginesWhenShown = -1;
    int enginesAfterPlay = -1;
    bool stillShown = false;
    QStringList errorDialogs;
    QStringList errorBoxes;
    QTimer::singleShot(0, qApp, [&] {
        auto* form1 = qobject_cast<TForm1*>(visibleTopLevels().value(0));
        if (form1 == nullptr) {
            QApplication::exit(98);
            return;
        }
        QTest::qWait(300);  // the window's timers run meanwhile
        enginesWhenShown = enginesMade;
        form1->ComboBox1->setEditText(songs.paths[0]);
        form1->epEfTrBtn2->click();
        enginesAfterPlay = enginesMade;
        stillShown = form1->isVisible();
        if (dialogs != nullptr) {
            errorDialogs = dialogs->errorDialogs;
            errorBoxes = dialogs->errorBoxes;
        }
        form1->epEfTrBtn14->click();
    });
    LoopDeadline deadline(97);

    QCOMPARE(runTunemark(parts), 0);
    QCOMPARE(enginesWhenShown, 0);
    QCOMPARE(enginesAfterPlay, 1);
    QVERIFY(stillShown);
    QCOMPARE(errorDialogs, QStringList{"不支持的文件格式或其他程序占用音频设备!"});
    QVERIFY(errorBoxes.isEmpty());
}

void StartupTest::guardShowsTheErrorBox_data() {
    QTest::addColumn<QString>("thrown");  // empty: the handler returns normally
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("input/output error") << QStringLiteral("Disk full") << QStringList{"Disk full."};
    QTest::newRow("message with its stop") << QStringLiteral("x.") << QStringList{"x."};
    QTest::newRow("Chinese message") << QStringLiteral("无效的整数") << QStringList{"无效的整数."};
    QTest::newRow("no failure") << QString() << QStringList{};
}

void StartupTest::guardShowsTheErrorBox() {
    QFETCH(QString, thrown);
    QFETCH(QStringList, boxes);
    FakeDialogs dialogs;
    bool after = false;
    runGuarded(dialogs, [&] {
        if (!thrown.isEmpty()) throw std::runtime_error(thrown.toStdString());
        after = true;
    });
    QCOMPARE(dialogs.errorBoxes, boxes);
    QCOMPARE(after, thrown.isEmpty());
}

void StartupTest::errorOfARaisedEventEndsTheRaiserAndShowsOnce() {
    FakeDialogs dialogs;
    QStringList steps;
    runGuarded(dialogs, [&] {
        steps << "outer";
        // A program change of a control runs that control's guarded handler nested.
        runGuarded(dialogs, [&] {
            steps << "inner";
            throw std::runtime_error("The audio device was lost");
        });
        throwNestedError();
        steps << "outer goes on";
    });
    QCOMPARE(steps, QStringList({"outer", "inner"}));
    QCOMPARE(dialogs.errorBoxes, QStringList{"The audio device was lost."});

    // A raiser that does not pass the error on still has it shown, once, when it ends.
    runGuarded(dialogs,
               [&] { runGuarded(dialogs, [] { throw std::runtime_error("Disk full"); }); });
    QCOMPARE(dialogs.errorBoxes, QStringList({"The audio device was lost.", "Disk full."}));
}

void StartupTest::errorInAModalLoopShowsAtOnce() {
    // A timer event that a modal window's loop delivers is not part of the handler waiting for
    // that window: its error shows while the window is open, and the waiting handler goes on.
    FakeDialogs dialogs;
    QStringList shownWhileOpen;
    bool waiterWentOn = false;
    runGuarded(dialogs, [&] {
        QEventLoop modalLoop;
        QTimer::singleShot(0, &modalLoop, [&] {
            runGuarded(dialogs, [] { throw std::runtime_error("Disk full"); });
            shownWhileOpen = dialogs.errorBoxes;
            modalLoop.quit();
        });
        modalLoop.exec();
        throwNestedError();
        waiterWentOn = true;
    });
    QCOMPARE(shownWhileOpen, QStringList{"Disk full."});
    QVERIFY(waiterWentOn);
    QCOMPARE(dialogs.errorBoxes, QStringList{"Disk full."});
}

void StartupTest::failingButtonShowsTheBoxAndTheWindowGoesOn_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<AudioOp>("failingOp");
    QTest::newRow("Stop") << QStringLiteral("epEfTrBtn3") << AudioOp::Stop;
    QTest::newRow("Pause") << QStringLiteral("epEfTrBtn4") << AudioOp::PauseToggle;
}

void StartupTest::failingButtonShowsTheBoxAndTheWindowGoesOn() {
    QFETCH(QString, button);
    QFETCH(AudioOp, failingOp);
    WindowFixture fixture;
    fixture.player.failWith(failingOp, "The audio device was lost");
    auto* pressed = fixture.form->findChild<GlyphButton*>(button);
    QVERIFY(pressed != nullptr);

    pressed->click();
    pressed->click();
    QCOMPARE(fixture.dialogs.errorBoxes,
             QStringList({"The audio device was lost.", "The audio device was lost."}));
    QVERIFY(fixture.form->isVisible());
    // The window still answers: another command works as before.
    fixture.form->epEfTrBtn11->click();
    QCOMPARE(fixture.form->StringGrid1->gridModel()->gridRowCount(), 3);
}

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
