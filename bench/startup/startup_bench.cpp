// Tunemark's start-up exactly as main runs it, stopped once the main window has painted.
#include <QApplication>

#include "app/application.h"
#include "app/main_window/main_window.h"
#include "app/production_startup.h"
#include "app/startup_heap.h"
#include "app/translations.h"
#include "first_paint_probe.h"

int main(int argc, char** argv) {
    prepareStartupHeap();
    FirstPaintProbe probe([](QObject* object) { return qobject_cast<TForm1*>(object) != nullptr; });
    QApplication app(argc, argv);
    app.installEventFilter(&probe);
    prepareApplication();
    installTranslations();
    const int code = runTunemark(productionStartupParts());
    probe.report("tunemark");
    return code;
}
