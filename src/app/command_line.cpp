#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

CommandLine parseCommandLine(const QByteArrayList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "CommandLine", "边听歌边为歌词打上时间标签，保存为 LRC 文件。"));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QCoreApplication::translate(
            "CommandLine", "要打开的歌曲（MP3、WAV、FLAC、Ogg）或歌词文件（.lrc、.txt）。"),
        QStringLiteral("[FILE...]"));

    // The parser works on decoded text, which would lose a name that is not UTF-8: it sees the
    // options only, and the files keep their bytes. No option takes a value, so an argument is
    // an option exactly when the parser would take it as one.
    CommandLine result;
    QStringList options{QStringLiteral("tunemark")};
    bool onlyFiles = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QByteArray& argument = arguments[i];
        if (!onlyFiles && argument == "--") {
            onlyFiles = true;
        } else if (!onlyFiles && argument.size() > 1 && argument.startsWith('-')) {
            options << QFile::decodeName(argument);
        } else {
            result.files.push_back(argument.toStdString());
        }
    }

    if (!parser.parse(options)) {
        result.action = CommandLine::Action::FailWithUsage;
        result.output =
            parser.errorText() + QLatin1Char('\n') +
            QCoreApplication::translate("CommandLine", "请运行 'tunemark --help' 查看用法。") +
            QLatin1Char('\n');
        result.files.clear();
        return result;
    }
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::PrintAndExit;
        result.output = parser.helpText();
        result.files.clear();
        return result;
    }
    if (parser.isSet(version)) {
        result.action = CommandLine::Action::PrintAndExit;
        result.output = QStringLiteral("Tunemark %1\n").arg(QStringLiteral(TUNEMARK_VERSION));
        result.files.clear();
        return result;
    }
    return result;
}
