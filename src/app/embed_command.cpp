#include "app/embed_command.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/document_encoding.h"
#include "core/songs/embed_lyrics.h"
#include "tags/taglib_song_tags.h"

namespace {

QString reason(const std::string& message) {
    return QCoreApplication::translate("CoreMessage", message.c_str());
}

void print(std::FILE* stream, const QString& line) {
    std::fputs((line + '\n').toLocal8Bit().constData(), stream);
}

}  // namespace

int runEmbedCommand(const CommandLine& line) {
    std::vector<std::string> songs;
    for (const QString& song : line.files) songs.push_back(song.toStdString());
    tags::TagLibSongTags tags;
    QtTextConverter converter;
    std::vector<core::EmbedOutcome> outcomes;
    try {
        outcomes = core::embedLyricsInSongs(line.embedLyrics.toStdString(), songs, tags, converter);
    } catch (const std::exception& error) {
        print(stderr, line.embedLyrics + QStringLiteral(": ") + reason(error.what()));
        return 1;
    }
    int code = 0;
    for (const core::EmbedOutcome& outcome : outcomes) {
        const QString song = QString::fromStdString(outcome.song);
        if (outcome.error.empty()) {
            print(stdout, QCoreApplication::translate("CommandLine", "%1：歌词已写入").arg(song));
        } else {
            print(stderr, song + QStringLiteral(": ") + reason(outcome.error));
            code = 1;
        }
    }
    return code;
}
