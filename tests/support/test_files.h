#pragma once

#include <QByteArray>
#include <QString>

// Writes `bytes` to `path` (the test stops if it cannot) and returns the path.
QString writeTestFile(const QString& path, const QByteArray& bytes);
// The file's bytes, or "<missing>" when it cannot be read.
QByteArray readTestFile(const QString& path);
