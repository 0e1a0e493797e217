// What a settings file costs: the time of one kept change (what a speed change does) beside a
// Tunemark.ini of 1 KB to 100 MB, and the peak memory of a start that restores a saved window of
// a given size. Runs on the offscreen platform unless told otherwise.
//
//   settings_bench change [MB...]     milliseconds of one kept change per file size
//   settings_bench geometry W H       peak memory of a start restoring a W x H window
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <memory>

#include "app/application.h"
#include "app/main_window/main_window.h"
#include "app/production_startup.h"
#include "app/settings.h"

namespace {

// A valid settings file of about `bytes`: the usual keys, then a group of padding keys.
void writeSettingsFile(const QString& path, qint64 bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write("[playback]\nspeed=0.5\n[padding]\n");
    const QByteArray value(100, 'x');
    for (qint64 key = 0; file.size() < bytes; ++key)
        file.write("k" + QByteArray::number(key) + "=" + value + "\n");
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int timeOneChange(const QStringList& sizes, const QTemporaryDir& folder) {
    std::printf("%-10s %14s %s\n", "file", "one change ms", "file afterwards");
    for (const QString& size : sizes) {
        const QString path = folder.filePath(QStringLiteral("Tunemark-%1.ini").arg(size));
        writeSettingsFile(path, static_cast<qint64>(size.toDouble() * 1024 * 1024));
        const QByteArray before = fileBytes(path);
        QElapsedTimer timer;
        timer.start();
        // The line a speed change runs.
        openSettings(path)->setValue(setting::kPlaybackSpeed, 0.9);
        const qint64 elapsed = timer.elapsed();
        std::printf("%-10s %14lld %s\n", qPrintable(size + QStringLiteral(" MB")),
                    static_cast<long long>(elapsed),
                    fileBytes(path) == before ? "unchanged" : "rewritten");
        QFile::remove(path);
    }
    return 0;
}

int peakMemoryOfStart(int width, int height, const QTemporaryDir& folder) {
    const QString path = folder.filePath(QStringLiteral("geometry.ini"));
    {
        QWidget sized;
        sized.setGeometry(0, 0, width, height);
        openSettings(path)->setValue(setting::kWindowGeometry, sized.saveGeometry());
    }
    StartupParts parts = productionStartupParts();
    parts.settingsFile = path;
    QRect shown;
    // Closes the window once it has been shown and painted.
    QTimer::singleShot(500, qApp, [&shown] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* form = qobject_cast<TForm1*>(widget); form != nullptr && form->isVisible())
                shown = form->geometry();
        }
        QApplication::exit(0);
    });
    const int code = runTunemark(parts);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("saved %d x %d: window %d x %d, peak memory %ld MB\n", width, height, shown.width(),
                shown.height(), usage.ru_maxrss / 1024);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    prepareApplication();
    const QStringList arguments = QApplication::arguments().mid(1);
    QTemporaryDir folder;
    if (!folder.isValid()) return 1;
    if (arguments.value(0) == QStringLiteral("geometry") && arguments.size() == 3)
        return peakMemoryOfStart(arguments[1].toInt(), arguments[2].toInt(), folder);
    if (arguments.value(0) == QStringLiteral("change")) {
        const QStringList sizes =
            arguments.size() > 1 ? arguments.mid(1) : QStringList{"0.001", "1", "10", "100"};
        return timeOneChange(sizes, folder);
    }
    std::fprintf(stderr, "usage: settings_bench change [MB...] | geometry WIDTH HEIGHT\n");
    return 2;
}
