// Files given from outside: the command line and drops on the window.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "app/app_dialogs.h"
#include "app/error_guard.h"
#include "app/error_list.h"
#include "app/main_window/main_window.h"
#include "core/error_text.h"
#include "core/songs/given_files.h"
#include "core/songs/song_folder.h"

using namespace core;

namespace {

constexpr int kTextFilterEntry = 1;
constexpr int kLyricsFilterEntry = 2;

// The dropped local files as the system's bytes. A file URL carries a name that is not UTF-8
// percent-encoded ("caf%E9.mp3"), which toLocalFile() would decode to U+FFFD and lose.
std::vector<std::string> localFiles(const QMimeData* data) {
    std::vector<std::string> files;
    if (data == nullptr) return files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        const QString path = url.path(QUrl::FullyEncoded);
        files.push_back(QByteArray::fromPercentEncoding(path.toLatin1()).toStdString());
    }
    return files;
}

bool endsWithNoCase(const std::string& name, const char* suffix) {
    return QByteArray::fromStdString(name).toLower().endsWith(suffix);
}

}  // namespace

void TForm1::openGivenFiles(const std::vector<std::string>& paths) {
    // Full paths, as the open dialog gives them: the song list shows them, and Save proposes
    // the song's own folder.
    std::vector<std::string> fullPaths;
    for (const std::string& path : paths) fullPaths.push_back(absolutePathOf(path));
    const GivenFiles given = sortGivenFiles(fullPaths);
    // Each part on its own, so a lyrics file that cannot be read leaves the songs; whatever
    // failed shows in one box at the end.
    QStringList errors;
    const auto collect = [&errors](const QString& error) {
        if (!error.isEmpty()) errors << error;
    };
    if (!given.songs.empty()) {
        collect(runCollectingError([&] {
            const ShowAfter show{*this};
            session_.openSongs(given.songs);
        }));
    }
    if (!given.lyrics.empty() && settleUnsavedChanges()) {
        // The name decides how the file is read, whatever the dialog's file-type entry is.
        const int entry =
            endsWithNoCase(given.lyrics, ".txt") ? kTextFilterEntry : kLyricsFilterEntry;
        collect(runCollectingError([&] { openLyricsFile(given.lyrics, entry); }));
    }
    for (const std::string& error : given.errors)
        errors << QString::fromStdString(errorBoxText(error));
    showErrorList(dialogs_, errors);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (!localFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    const std::vector<std::string> files = localFiles(event->mimeData());
    if (files.empty()) return;
    event->acceptProposedAction();
    openGivenFiles(files);
}
