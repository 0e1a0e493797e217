// The English interface: every text of ours is English, reads as English, and shows whole.
// Run at 1x, 1.5x and 2x (QT_SCALE_FACTOR, see CMakeLists.txt). With TUNEMARK_SCREENSHOT_DIR
// set it also saves pictures of what it checked, to be looked at.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTranslator>
#include <QWindow>

#include "app/calibration/calibration_dialog.h"
#include "app/grid/lyrics_grid.h"
#include "app/help/help_window.h"
#include "app/translations.h"
#include "app/widgets/glyph_button.h"
#include "support/shared_player.h"
#include "support/window_fixture.h"

using namespace core;

namespace {

// The two ranges take in CJK punctuation, kana, the ideographs and the full-width forms, so a
// leftover "：" (U+FF1A) is caught even in a text with no Chinese word. The "…" of "Calibrate
// reaction time…" is U+2026, below the first range, and passes.
bool hasChinese(const QString& text) {
    static const QRegularExpression chinese(
        QStringLiteral("[\\x{3000}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    return text.contains(chinese);
}

// sendEvent returns once the event is handled, so a press is taken at the player position set just
// before it; a posted event could arrive after the next position was set.
void pressSpace(QWindow* window) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(window, &release);
}

// The windows of the English interface, as a user meets them: the main window after both open
// dialogs, the help window and the calibration dialog showing a measured result.
struct EnglishWindows {
    // Declared first because the windows below are built from its dialogs and form. Members are
    // destroyed in reverse order, so both windows are gone before the form.
    WindowFixture w;
    TForm2 help{w.dialogs, w.form.get()};
    // Held here as well as by the player the dialog gets, so the constructor can go on setting the
    // state and position of the run.
    std::shared_ptr<FakeAudioPlayer> clicks = std::make_shared<FakeAudioPlayer>();
    // The factory captures `this` and reads `clicks` when it is called, so this object must stay
    // where it was built.
    CalibrationDialog calibration{[this] { return std::make_unique<SharedPlayer>(clicks); },
                                  w.dialogs, 0, w.form.get()};

    // The order of the two open commands matters: namedTexts_data reads the songs' filter as open
    // call 0 and the lyrics' as call 1. A failure in here ends only the constructor, and the test
    // that made the object goes on with the windows as they are.
    EnglishWindows() {
        w.form->FormShow();
        w.form->epEfTrBtn1Click();
        w.form->epEfTrBtn9Click();
        help.show();
        calibration.show();
        calibration.activateWindow();
        if (!QTest::qWaitForWindowActive(&calibration)) return;
        clicks->setPlayState(PlayState::Playing);
        QTest::keyClick(&calibration, Qt::Key_Return);  // starts the run
        for (const int32_t click : calibration.clickTimes()) {
            // Each press comes the same 180 ms after its click: a click at 1000 ms is answered at
            // 1180. With no spread between the presses the result is 180, the number the
            // "calibration result" row expects.
            clicks->setPosition(click + 180);
            pressSpace(calibration.windowHandle());
        }
        clicks->setPlayState(PlayState::Ended);
        // The dialog has to notice the end of the clicks by itself; this runs the event loop until
        // it has, so the result is showing when the texts are read.
        QTRY_VERIFY(!calibration.isRunning());
    }

    QStringList menuTexts() const {
        QStringList texts;
        // Walks the menus breadth first: a submenu joins the end of the list and is read in its
        // turn, while its own caption is listed with its parent's entries.
        QList<QMenu*> menus{w.form->gridMenu()};
        while (!menus.isEmpty()) {
            // takeFirst runs once, when the loop's range is made, so appending submenus inside the
            // loop does not disturb it.
            for (QAction* action : menus.takeFirst()->actions()) {
                if (action->menu() != nullptr) menus << action->menu();
                if (!action->isSeparator()) texts << action->text();
            }
        }
        return texts;
    }
    QList<QWidget*> windows() { return {w.form.get(), &help, &calibration}; }
};

// Every text of a window a user may see or hear: captions, tips, names for screen readers,
// pages, header captions.
QStringList textsOf(QWidget* window) {
    QStringList texts{window->windowTitle()};
    // Finds children at any depth, hidden ones included, so texts on pages not yet opened are read
    // too. The window itself is not among its own children and is added below.
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets << window;
    for (QWidget* widget : widgets) {
        texts << widget->toolTip() << widget->accessibleName() << widget->accessibleDescription();
        if (auto* label = qobject_cast<QLabel*>(widget)) texts << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) texts << button->text();
        if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) texts << memo->toPlainText();
        if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
        }
        // A header without a model has no captions to ask for.
        if (auto* header = qobject_cast<QHeaderView*>(widget); header && header->model()) {
            for (int i = 0; i < header->count(); ++i)
                texts << header->model()->headerData(i, header->orientation()).toString();
        }
        for (QAction* action : widget->actions()) texts << action->text() << action->toolTip();
    }
    texts.removeAll(QString());
    return texts;
}

// A text that does not fit its control: a label's line wider than the label or taller than
// it, a wrapped label needing more height than it has, a button's caption wider than the
// button.
QStringList clippedIn(QWidget* window) {
    QStringList clipped;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // isVisibleTo asks whether the label would show if the window did, so the window need not
        // be on the screen, and deliberately hidden labels are not reported.
        if (!label->isVisibleTo(window) || label->text().isEmpty()) continue;
        const QRect room = label->contentsRect();
        const QFontMetrics metrics = label->fontMetrics();
        bool fits = false;
        if (label->wordWrap()) {
            fits = label->heightForWidth(room.width()) <= room.height();
        } else {
            // Wide enough for the text's advance, and high enough for its ink: a font's line
            // height has room above and below its letters that a small label need not have.
            const QStringList lines = label->text().split(QLatin1Char('\n'));
            int widest = 0;
            for (const QString& line : lines)
                widest = std::max(widest, metrics.horizontalAdvance(line));
            // One line is measured by its ink, several by full line spacing. With ink 11 high and
            // a spacing of 16, a single line fits a label 12 high, but two lines need 32.
            const int inkHeight = lines.size() == 1
                                      ? metrics.tightBoundingRect(lines.first()).height()
                                      : metrics.lineSpacing() * int(lines.size());
            fits = widest <= room.width() && inkHeight <= room.height();
        }
        // A label cut off by its parent's edge is clipped as well.
        const QRect inParent = label->geometry();
        // Both rectangles are in the parent's coordinates. A label at x 50 and 100 wide, in a
        // parent 140 wide, is reported even when its text fits the label.
        if (label->parentWidget() && !label->parentWidget()->rect().contains(inParent))
            fits = false;
        if (!fits) clipped << label->objectName() + QStringLiteral(": ") + label->text();
    }
    // A button laid over another control hides its text. (Labels placed by the layout's own
    // positions may share some of their line height with a neighbour.)
    QList<QWidget*> shown;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->isVisibleTo(window) && (qobject_cast<QLabel*>(widget) != nullptr ||
                                            qobject_cast<QAbstractButton*>(widget) != nullptr))
            shown << widget;
    }
    for (QWidget* one : shown) {
        for (QWidget* other : shown) {
            const bool aButton = qobject_cast<QAbstractButton*>(one) != nullptr ||
                                 qobject_cast<QAbstractButton*>(other) != nullptr;
            // Comparing the addresses takes each pair once and no widget with itself. Only widgets
            // of one parent are compared, since geometry() is relative to the parent. Buttons that
            // merely touch, one ending where the next begins, do not intersect.
            if (one < other && aButton && one->parentWidget() == other->parentWidget() &&
                one->geometry().intersects(other->geometry()))
                clipped << one->objectName() + QStringLiteral(" over ") + other->objectName();
        }
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty()) continue;
        // Keeps 4 pixels of the width free of text: a button 60 wide may have a caption of 56, and
        // one of 57 is reported.
        if (button->fontMetrics().horizontalAdvance(button->text()) > button->width() - 4)
            clipped << button->objectName() + QStringLiteral(": ") + button->text();
    }
    return clipped;
}

}  // namespace

// Qt Test runs initTestCase before the tests and cleanupTestCase after them. Each check builds its
// own EnglishWindows, so none sees what another did to the windows.
class EnglishInterfaceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void namedTexts_data();
    void namedTexts();
    void noChineseLeft();
    void nothingClipped();

private:
    QTranslator* translator_ = nullptr;
};

// Has to come before any window is built, so that the windows take their texts with the translator
// in place. The locale is named outright, so the tester's own does not matter; if this fails, Qt
// Test runs none of the tests.
void EnglishInterfaceTest::initTestCase() {
    translator_ = installTranslations(QLocale(QStringLiteral("en_US")));
    QVERIFY(translator_ != nullptr);
}

void EnglishInterfaceTest::cleanupTestCase() {
    QCoreApplication::removeTranslator(translator_);
}

// The rows hold copies of the texts, so the windows are needed only while the table is filled and
// are gone when namedTexts compares.
void EnglishInterfaceTest::namedTexts_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("expected");
    EnglishWindows e;
    const auto filterOf = [&e](int call) {
        return e.w.dialogs.openCalls.at(std::size_t(call)).filter;
    };
    QTest::newRow("open songs' file types")
        << filterOf(0) << "MP3 music (*.mp3)|*.mp3|All files (*.*)|*.*";
    QTest::newRow("open lyrics' file types")
        << filterOf(1) << "Text files (*.txt)|*.txt|Lyrics files (*.lrc)|*.lrc";
    const QStringList menu = e.menuTexts();
    const QString calibrate = QStringLiteral("Calibrate reaction time…");
    // When the entry is missing, the row shows the whole menu instead, so the failure prints what
    // the menu did hold.
    QTest::newRow("the grid menu's calibration")
        << (menu.contains(calibrate) ? calibrate : menu.join(QStringLiteral(" | "))) << calibrate;
    QTest::newRow("About page tab") << e.help.PageControl1->tabText(0) << "About";
    QTest::newRow("About page name") << e.help.Label11->text() << "The Tuning Team";
    QTest::newRow("About page organisation") << e.help.Label12->text() << "Tunemark Developers";
    QTest::newRow("Contact page address") << e.help.Label9->text() << "Address: 1 Example Road";
    // Section 1 onwards is everything after the first line break; the status's first line is not
    // compared.
    QTest::newRow("calibration result")
        << e.calibration.status->text().section(QLatin1Char('\n'), 1)
        << "Keep this value? Time tags stamped from now on will be 180 ms earlier.";
    QTest::newRow("spread evenly's hint")
        << e.w.form->epEfTrBtn15->toolTip()
        << "Spread the song's length evenly over the time tags (if nothing happens, click again)";
    // Captures up to the first full stop, so words added before it make the comparison fail, and a
    // sentence that is missing gives an empty text.
    const QRegularExpression spaceWhileStopped(
        QStringLiteral("While no song plays, Space starts editing the cell[^.]*\\."));
    QTest::newRow("help: Space while no song plays")
        << spaceWhileStopped.match(e.help.Memo1->toPlainText()).captured()
        << "While no song plays, Space starts editing the cell.";
}

void EnglishInterfaceTest::namedTexts() {
    QFETCH(QString, shown);
    QFETCH(QString, expected);
    QCOMPARE(shown, expected);
}

// Gathers every find before the one check, so a single run lists all the texts still to be
// translated.
void EnglishInterfaceTest::noChineseLeft() {
    EnglishWindows e;
    QStringList chinese;
    for (QWidget* window : e.windows()) {
        for (const QString& text : textsOf(window))
            if (hasChinese(text)) chinese << window->objectName() + QStringLiteral(": ") + text;
    }
    for (const QString& text : e.menuTexts())
        if (hasChinese(text)) chinese << QStringLiteral("grid menu: ") + text;
    QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join(QLatin1Char('\n'))));
}

void EnglishInterfaceTest::nothingClipped() {
    EnglishWindows e;
    const QString folder = qEnvironmentVariable("TUNEMARK_SCREENSHOT_DIR");
    // The scale goes into the picture's name, as in en-main-1.5x.png, so runs at different scales
    // keep separate pictures.
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    const auto shoot = [&](QWidget* widget, const QString& name) {
        if (folder.isEmpty()) return;
        widget->grab().save(QStringLiteral("%1/en-%2-%3x.png").arg(folder, name, scale));
    };
    QStringList clipped;
    clipped << clippedIn(e.w.form.get()) << clippedIn(&e.calibration);
    shoot(e.w.form.get(), QStringLiteral("main"));
    shoot(&e.calibration, QStringLiteral("calibration"));
    const QStringList pages{QStringLiteral("about"), QStringLiteral("contact"),
                            QStringLiteral("help")};
    for (int page = 0; page < e.help.PageControl1->count(); ++page) {
        e.help.PageControl1->setCurrentIndex(page);
        // Lets the page just turned to be laid out before its labels are measured.
        QApplication::processEvents();
        clipped << clippedIn(e.help.PageControl1->currentWidget());
        // value() gives an empty name for a page beyond the three listed, where indexing would run
        // past the end.
        shoot(&e.help, pages.value(page));
    }
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
}

// Creates the QApplication before the test object runs, as widgets and translators need one. The
// moc file is included because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(EnglishInterfaceTest)
#include "english_interface_test.moc"
