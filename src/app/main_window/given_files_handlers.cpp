// Files given from outside: the command line and drops on the window.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <cstdio>

#include "app/app_dialogs.h"
#include "app/error_guard.h"
#include "app/main_window/main_window.h"
#include "core/songs/given_files.h"

using namespace core;

namespace {

constexpr int kTextFilterEntry = 1;
constexpr int kLyricsFilterEntry = 2;

QStringList localFiles(const QMimeData* data) {
    QStringList files;
    if (data == nullptr) return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) files << url.toLocalFile();
    }
    return files;
}

}  // namespace

void TForm1::openGivenFiles(const QStringList& paths) {
    // Full paths, as the open dialog gives them: the song list shows them, and Save proposes
    // the song's own folder.
    std::vector<std::string> names;
    for (const QString& path : paths)
        names.push_back(QFileInfo(path).absoluteFilePath().toStdString());
    const GivenFiles given = sortGivenFiles(names);
    // Each part under its own guard, so a lyrics file that cannot be read leaves the songs.
    if (!given.songs.empty()) {
        runGuarded(dialogs_, [&] {
            const ShowAfter show{*this};
            session_.openSongs(given.songs);
        });
    }
    if (!given.lyrics.empty()) {
        // The name decides how the file is read, whatever the dialog's file-type entry is.
        const QString lyrics = QString::fromStdString(given.lyrics);
        const int entry = lyrics.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)
                              ? kTextFilterEntry
                              : kLyricsFilterEntry;
        runGuarded(dialogs_, [&] { openLyricsFile(lyrics, entry); });
    }
    for (const std::string& error : given.errors) {
        runGuarded(dialogs_, [&] { throw std::runtime_error(error); });
    }
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (!localFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    const QStringList files = localFiles(event->mimeData());
    if (files.isEmpty()) return;
    event->acceptProposedAction();
    openGivenFiles(files);
}
