/*
 * Writes one lyrics file into a list of songs and reports on the terminal. An exception from
 * loading the tag module or from the embedding as a whole ends the command with one message under
 * the lyrics file's name; a song's own failure arrives in its outcome, so the other songs are
 * still reported.
 */
#include "app/embed_command.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/document_encoding.h"
#include "app/song_tags_loader.h"
#include "core/songs/embed_lyrics.h"

namespace {

// translate() returns the message itself when it has no translation, so a reason is still printed.
QString reason(const std::string& message) {
    return QCoreApplication::translate("CoreMessage", message.c_str());
}

// A name is printed with its own bytes, whatever its encoding.
void print(std::FILE* stream, const std::string& name, const QString& text) {
    std::fputs((name + text.toLocal8Bit().toStdString() + "\n").c_str(), stream);
}

}  // namespace

int runEmbedCommand(const CommandLine& line) {
    QtTextConverter converter;
    std::vector<core::EmbedOutcome> outcomes;
    try {
        const std::unique_ptr<core::SongTags> tags = loadInstalledSongTags();
        outcomes = core::embedLyricsInSongs(line.embedLyrics, line.files, *tags, converter);
    } catch (const std::exception& error) {
        print(stderr, line.embedLyrics, QStringLiteral(": ") + reason(error.what()));
        return 1;
    }
    int code = 0;
    for (const core::EmbedOutcome& outcome : outcomes) {
        if (outcome.error.empty()) {
            print(stdout, outcome.song, QCoreApplication::translate("CommandLine", "：歌词已写入"));
        } else {
            print(stderr, outcome.song, QStringLiteral(": ") + reason(outcome.error));
            code = 1;
        }
    }
    return code;
}
