#pragma once

#include <QAccessible>
#include <QLatin1String>
#include <QWidget>

// Makes a screen reader see every widget of class `Widget` through the interface `Accessible`,
// which is built from the widget. Call it from the widget's constructor: Qt asks the factories
// only when a reader looks, and the first call installs the factory once for the program.
template <class Widget, class Accessible>
void installAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(
            [](const QString& className, QObject* object) -> QAccessibleInterface* {
                if (className == QLatin1String(Widget::staticMetaObject.className()) &&
                    object->isWidgetType()) {
                    return new Accessible(static_cast<Widget*>(object));
                }
                return nullptr;
            });
        return true;
    }();
    Q_UNUSED(installed);
}
