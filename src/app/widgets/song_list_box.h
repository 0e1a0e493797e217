#pragma once

#include <QComboBox>

// The song list: an editable combo box of song paths that raises changed() only for what the
// user meant as a change of song: an entry picked from the list (mouse or keyboard), a typed
// text that names an existing file, or Enter on text typed since the last change. Qt's own
// "activations" on focus-out, on Enter over untouched text and on the mouse wheel raise nothing
// and select nothing; the wheel does not move through the list at all. Changes made by the
// program raise nothing either.
class SongListBox : public QComboBox {
    Q_OBJECT
public:
    explicit SongListBox(QWidget* parent = nullptr);

signals:
    void changed();

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    void raiseChange();
    void onTextEdited(const QString& text);
    void onReturnPressed();
};
