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
    const QCommandLineOption embed(
        QStringLiteral("embed"),
        QCoreApplication::translate("CommandLine",
                                    "把歌词文件写入每首歌曲的标签（FILE 为歌曲），不打开窗口。"),
        QStringLiteral("LYRICS.lrc"));
    parser.addOption(embed);
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QCoreApplication::translate(
            "CommandLine", "要打开的歌曲（MP3、WAV、FLAC、Ogg）或歌词文件（.lrc、.txt）。"),
        QStringLiteral("[FILE...]"));

    // The parser works on decoded text, which would lose a name that is not UTF-8: it sees the
    // options only, and the files keep their bytes. Only --embed takes a value, a file's name
    // too (the next argument, or what follows "="): the parser sees a stand-in, so an argument
    // is an option exactly when the parser would take it as one.
    CommandLine result;
    QStringList options{QStringLiteral("tunemark")};
    bool onlyFiles = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QByteArray& argument = arguments[i];
        if (!onlyFiles && argument == "--") {
            onlyFiles = true;
        } else if (!onlyFiles && argument == "--embed" && i + 1 < arguments.size()) {
            options << QStringLiteral("--embed") << QStringLiteral("LYRICS");
            result.embedLyrics = arguments[++i].toStdString();
        } else if (!onlyFiles && argument.startsWith("--embed=")) {
            options << QStringLiteral("--embed=LYRICS");
            result.embedLyrics = argument.mid(8).toStdString();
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
    if (parser.isSet(embed)) {
        result.action = CommandLine::Action::Embed;
        if (result.files.empty()) {
            result.action = CommandLine::Action::FailWithUsage;
            result.output =
                QCoreApplication::translate("CommandLine", "--embed 需要至少一首歌曲。") + '\n';
        }
    }
    return result;
}
