// The yardstick for Tunemark's start-up: a bare Qt Widgets main window with one label, built
// and measured the same way.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "first_paint_probe.h"

int main(int argc, char** argv) {
    QMainWindow* window = nullptr;
    FirstPaintProbe probe([&window](QObject* object) { return object == window; });
    QApplication app(argc, argv);
    app.installEventFilter(&probe);
    QMainWindow bare;
    window = &bare;
    bare.setWindowTitle(QStringLiteral("Bare window"));
    bare.setCentralWidget(new QLabel(QStringLiteral("Bare window")));
    bare.resize(787, 450);
    bare.show();
    const int code = QApplication::exec();
    probe.report("bare_window");
    return code;
}
