// The real program started from a terminal: a wrong option says where to look, a start with no
// display ends with a message and exit code 1 (not a core dump), and arguments after "--" are
// files that Qt never sees as its own options.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

struct Finished {
    QProcess::ExitStatus status;
    int code;
    QByteArray error;
};

QProcessEnvironment environmentWith(const QStringList& unset, const QStringList& set) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : unset) environment.remove(name);
    for (const QString& pair : set)
        environment.insert(pair.section('=', 0, 0), pair.section('=', 1));
    return environment;
}

// Runs the program to its end, however long a busy machine takes.
Finished runToEnd(const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TUNEMARK_PROGRAM), arguments);
    program.waitForFinished(-1);
    return {program.exitStatus(), program.exitCode(), program.readAllStandardError()};
}

}  // namespace

class CommandLineProcessTest : public QObject {
    Q_OBJECT

private slots:
    void answersInTheTerminal_data();
    void answersInTheTerminal();
    void argumentsAfterDashDashAreFiles_data();
    void argumentsAfterDashDashAreFiles();
};

void CommandLineProcessTest::answersInTheTerminal_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");  // what is set; no display in any case
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("errorLines");
    QTest::newRow("unknown option")
        << QStringList{"--bogus"} << QStringList{"LANG=en_US.UTF-8", "LC_ALL=en_US.UTF-8"} << 2
        << QStringList{"Unknown option 'bogus'.", "Try 'tunemark --help'."};
    QTest::newRow("unknown option, Chinese interface")
        << QStringList{"-x"} << QStringList{"LANG=zh_CN.UTF-8", "LC_ALL=zh_CN.UTF-8"} << 2
        << QStringList{"请运行 'tunemark --help' 查看用法。"};
    const QString noDisplay = QStringLiteral(
        "tunemark: cannot open the window: no display could be reached (DISPLAY is not set, "
        "WAYLAND_DISPLAY is not set).");
    QTest::newRow("no display") << QStringList{} << QStringList{} << 1 << QStringList{noDisplay};
    QTest::newRow("no display, files given")
        << QStringList{"--", "a.mp3"} << QStringList{} << 1 << QStringList{noDisplay};
    QTest::newRow("no display, the xcb platform asked for")
        << QStringList{} << QStringList{"QT_QPA_PLATFORM=xcb"} << 1 << QStringList{noDisplay};
}

void CommandLineProcessTest::answersInTheTerminal() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(int, exitCode);
    QFETCH(QStringList, errorLines);
    const Finished run = runToEnd(
        arguments, environmentWith({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE"},
                                   environment));
    const QString error = QString::fromUtf8(run.error);
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.code, exitCode);
    const QStringList lines = error.split('\n');
    for (const QString& line : errorLines) QVERIFY2(lines.contains(line), qPrintable(error));
}

void CommandLineProcessTest::argumentsAfterDashDashAreFiles_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("-platform") << QStringList{"--", "-platform", "x.mp3"};
    QTest::newRow("-display") << QStringList{"--", "-display", "x.mp3"};
    QTest::newRow("-reverse") << QStringList{"--", "-reverse"};
}

// The window reports each given file that is missing on standard error before its error box
// waits for a click: once every name is there, the program runs with them all as files.
void CommandLineProcessTest::argumentsAfterDashDashAreFiles() {
    QFETCH(QStringList, arguments);
    const QTemporaryDir empty;  // where none of the names is a file
    QVERIFY(empty.isValid());
    // Names are reported as the paths they stand for, from the working folder.
    QStringList expected;
    for (const QString& name : arguments.mid(1))
        expected << QStringLiteral("tunemark: File not found: %1/%2.").arg(empty.path(), name);
    QProcess program;
    program.setProcessEnvironment(environmentWith(
        {"DISPLAY", "WAYLAND_DISPLAY"}, {"QT_QPA_PLATFORM=offscreen", "LC_ALL=en_US.UTF-8"}));
    program.setWorkingDirectory(empty.path());
    program.setReadChannel(QProcess::StandardError);
    program.start(QStringLiteral(TUNEMARK_PROGRAM), arguments);
    QString error;
    const auto allReported = [&] {
        const QStringList lines = error.split('\n');
        return std::all_of(expected.begin(), expected.end(),
                           [&](const QString& line) { return lines.contains(line); });
    };
    while (!allReported() && program.waitForReadyRead(-1))
        error += QString::fromUtf8(program.readAllStandardError());
    const bool ended = program.state() == QProcess::NotRunning;
    program.kill();
    program.waitForFinished(-1);
    error += QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(!ended,
             qPrintable(QStringLiteral("ended with %1: %2").arg(program.exitCode()).arg(error)));
    QVERIFY2(allReported(), qPrintable(error));
}

QTEST_MAIN(CommandLineProcessTest)
#include "command_line_process_test.moc"
