// The window's standard keys: open, save, help and exit, named in the buttons' tool tips.
#include <QShortcut>

#include "app/main_window/main_window.h"
#include "app/widgets/glyph_button.h"

void TForm1::createWindowKeys() {
    const struct {
        GlyphButton* button;
        QKeySequence key;
        void (TForm1::*handler)();
    } keys[] = {
        {epEfTrBtn9, QKeySequence(Qt::CTRL | Qt::Key_O), &TForm1::epEfTrBtn9Click},
        {epEfTrBtn1, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), &TForm1::epEfTrBtn1Click},
        {epEfTrBtn10, QKeySequence(Qt::CTRL | Qt::Key_S), &TForm1::epEfTrBtn10Click},
        {epEfTrBtn13, QKeySequence(Qt::Key_F1), &TForm1::epEfTrBtn13Click},
        {epEfTrBtn14, QKeySequence(Qt::CTRL | Qt::Key_Q), &TForm1::epEfTrBtn14Click},
    };
    // Wherever the focus is in the window, an open cell editor included.
    for (const auto& [button, key, handler] : keys) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, guarded(handler));
        button->setKeyHint(key);
    }
}
