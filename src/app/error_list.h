#pragma once

#include <QStringList>

class AppDialogs;

// The error box of one action that can fail many times over (the files of a command line or of
// a drop): one error shows as ever; several show in one box, the first few and how many more,
// and the terminal gets every one of them.
void showErrorList(AppDialogs& dialogs, const QStringList& errors);

// The box's text for several errors.
QString errorListText(const QStringList& errors);
