// The window's standard keys: each runs its button's command wherever the focus is, and the
// buttons' tool tips and the help page name them.
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include "app/grid/lyrics_grid.h"
#include "app/help/help_window.h"
#include "app/widgets/byte_line_edit.h"
#include "app/widgets/glyph_button.h"
#include "support/modal_answer.h"
#include "support/window_fixture.h"

using namespace core;

namespace {

// Each test builds a window from WindowFixture and reads what the fixture's dialogs recorded. For
// the keys, the data slot crosses five key presses with three places for the focus, and Qt Test
// runs the slot of the same name once per resulting row. A row puts the focus in place, sends the
// key to the focused widget and compares the open, save and help results and the window's
// visibility with the one command expected. The other tests compare tool tips and help text with
// fixed strings.
enum class Focus { Grid, CellEditor, TitleBox };
enum class Command { OpenLyrics, OpenSongs, Save, Help, Exit };

}  // namespace

// Qt Test passes column values through the meta-type system, so both enums are declared to it. The
// macro has to stand at global scope, after the unnamed namespace closes.
Q_DECLARE_METATYPE(Focus)
Q_DECLARE_METATYPE(Command)

class WindowKeysTest : public QObject {
    Q_OBJECT
private slots:
    void keysRunTheirCommands_data();
    void keysRunTheirCommands();
    void toolTipsNameTheKeys_data();
    void toolTipsNameTheKeys();
    void helpPageNamesTheKeys();
};

void WindowKeysTest::keysRunTheirCommands_data() {
    // Key and modifiers travel as plain ints, which need no declaration; the test casts them back
    // to Qt's types when it sends the key.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<Focus>("focus");
    QTest::addColumn<Command>("command");
    const struct {
        const char* name;
        int key;
        int modifiers;
        Command command;
    } keys[] = {
        {"ctrl_o", Qt::Key_O, Qt::ControlModifier, Command::OpenLyrics},
        {"ctrl_shift_o", Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier, Command::OpenSongs},
        {"ctrl_s", Qt::Key_S, Qt::ControlModifier, Command::Save},
        {"f1", Qt::Key_F1, Qt::NoModifier, Command::Help},
        {"ctrl_q", Qt::Key_Q, Qt::ControlModifier, Command::Exit},
    };
    const std::pair<const char*, Focus> focuses[] = {
        {"grid", Focus::Grid}, {"cell_editor", Focus::CellEditor}, {"title_box", Focus::TitleBox}};
    for (const auto& k : keys) {
        for (const auto& [where, focus] : focuses) {
            // Row names join both parts, such as ctrl_o_in_cell_editor, and the values must follow
            // the order of the addColumn calls.
            QTest::addRow("%s_in_%s", k.name, where) << k.key << k.modifiers << focus << k.command;
        }
    }
}

void WindowKeysTest::keysRunTheirCommands() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(Focus, focus);
    QFETCH(Command, command);
    WindowFixture w;
    TForm2 help(w.dialogs, w.form.get());
    w.form->setHelpWindow(&help);
    w.form->activateWindow();
    // Without an active window QApplication::focusWidget() stays null, and the key below would
    // have no target.
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    switch (focus) {
        case Focus::Grid:
            w.form->StringGrid1->setFocus();
            break;
        case Focus::CellEditor:
            w.form->StringGrid1->setFocus();
            QTest::keyClick(w.form->StringGrid1, Qt::Key_F2);
            QVERIFY(w.form->StringGrid1->isEditorOpen());
            break;
        case Focus::TitleBox:
            w.form->Edit2->setFocus();
            break;
    }
    QTRY_VERIFY(QApplication::focusWidget() != nullptr);
    bool helpShown = false;
    if (command == Command::Help) {
        // The callback has to be waiting before the key is sent. Comparing addresses makes sure
        // the window shown is the one handed to setHelpWindow.
        whenShown<TForm2>([&](TForm2* shown) { helpShown = shown == &help; });
    }

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    // Both open commands land in the same record of calls, so the pattern in the filter tells them
    // apart. A second open call makes this false for either pattern.
    const auto openedWith = [&w](const char* pattern) {
        return w.dialogs.openCalls.size() == 1 &&
               w.dialogs.openCalls.front().filter.contains(QLatin1String(pattern));
    };
    // Comparing both ways catches a wrong command too: for ctrl_shift_o the first must be false
    // and the second true, and for ctrl_s both are false.
    QCOMPARE(openedWith("*.lrc"), command == Command::OpenLyrics);
    QCOMPARE(openedWith("*.mp3"), command == Command::OpenSongs);
    QCOMPARE(w.dialogs.saveCalls.size(), command == Command::Save ? 1U : 0U);
    QCOMPARE(helpShown, command == Command::Help);
    QCOMPARE(w.form->isVisible(), command != Command::Exit);
    QVERIFY(w.dialogs.errorBoxes.isEmpty());
}

void WindowKeysTest::toolTipsNameTheKeys_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("toolTip");
    // The Chinese interface: the hints are the layout's own, the keys follow.
    QTest::newRow("open lyrics") << "epEfTrBtn9"
                                 << "打开 (Ctrl+O)";
    QTest::newRow("open songs") << "epEfTrBtn1"
                                << "打开 (Ctrl+Shift+O)";
    QTest::newRow("save") << "epEfTrBtn10"
                          << "保存 (Ctrl+S)";
    QTest::newRow("help") << "epEfTrBtn13"
                          << "帮助 (F1)";
    QTest::newRow("exit") << "epEfTrBtn14"
                          << "退出 (Ctrl+Q)";
    QTest::newRow("play has no key of its own") << "epEfTrBtn2"
                                                << "播放";
}

void WindowKeysTest::toolTipsNameTheKeys() {
    QFETCH(QString, button);
    QFETCH(QString, toolTip);
    WindowFixture w;
    auto* shown = w.form->findChild<GlyphButton*>(button);
    QVERIFY(shown != nullptr);
    QCOMPARE(shown->toolTip(), toolTip);
    // A screen reader names the button by its hint alone.
    QCOMPARE(shown->accessibleName(), shown->hint());
    QVERIFY(toolTip.startsWith(shown->hint()));
}

void WindowKeysTest::helpPageNamesTheKeys() {
    WindowFixture w;
    const TForm2 help(w.dialogs, w.form.get());
    const QString page = help.Memo1->toPlainText();
    for (const char* key :
         {"Ctrl+O：打开歌词", "Ctrl+Shift+O：打开歌曲", "Ctrl+S：保存", "F1：帮助", "Ctrl+Q：退出",
          "Ctrl+Tab、Ctrl+Shift+Tab", "Esc键取消编辑"}) {
        // The key text doubles as the failure message, so a failing run names the phrase the page
        // lacks.
        QVERIFY2(page.contains(QString::fromUtf8(key)), key);
    }
}

QTEST_MAIN(WindowKeysTest)
#include "window_keys_test.moc"
