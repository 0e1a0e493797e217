#include "app/widgets/song_list_box.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QWheelEvent>
#include <limits>

SongListBox::SongListBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    // The combo box selects and "activates" an entry whose text equals the edited text when
    // editing finishes (focus-out, Enter): a song would change without being picked.
    disconnect(lineEdit(), SIGNAL(editingFinished()), this, nullptr);
    connect(this, &QComboBox::textActivated, this, &SongListBox::raiseChange);
    connect(lineEdit(), &QLineEdit::textEdited, this, &SongListBox::onTextEdited);
    connect(lineEdit(), &QLineEdit::returnPressed, this, &SongListBox::onReturnPressed);
}

void SongListBox::wheelEvent(QWheelEvent* event) {
    // A wheel turned over the closed list while a song plays must not change the song.
    event->ignore();
}

void SongListBox::raiseChange() {
    // The line edit's modified flag marks text typed since the last change; the program's own
    // text changes clear it too.
    lineEdit()->setModified(false);
    emit changed();
}

void SongListBox::onTextEdited(const QString& text) {
    // A path typed character by character names no file until it is complete.
    if (QFileInfo(text).isFile()) raiseChange();
}

void SongListBox::onReturnPressed() {
    if (lineEdit()->isModified()) raiseChange();
}
