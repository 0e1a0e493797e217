#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

CommandLine parseCommandLine(const QStringList& arguments) {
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

    CommandLine result;
    if (!parser.parse(arguments)) {
        result.action = CommandLine::Action::FailWithUsage;
        result.output = parser.errorText() + QLatin1Char('\n');
        return result;
    }
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::PrintAndExit;
        result.output = parser.helpText();
        return result;
    }
    if (parser.isSet(version)) {
        result.action = CommandLine::Action::PrintAndExit;
        result.output = QStringLiteral("Tunemark %1\n").arg(QStringLiteral(TUNEMARK_VERSION));
        return result;
    }
    result.files = parser.positionalArguments();
    if (parser.isSet(embed)) {
        result.embedLyrics = parser.value(embed);
        result.action = CommandLine::Action::Embed;
        if (result.files.isEmpty()) {
            result.action = CommandLine::Action::FailWithUsage;
            result.output =
                QCoreApplication::translate("CommandLine", "--embed 需要至少一首歌曲。") + '\n';
        }
    }
    return result;
}
