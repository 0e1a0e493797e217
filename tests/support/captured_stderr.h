#pragma once

#include <QByteArray>
#include <QTemporaryFile>

// While it lives, what the process writes to standard error goes to a file; text() reads it.
class CapturedStderr {
public:
    CapturedStderr();
    ~CapturedStderr();
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

    QByteArray text();

private:
    QTemporaryFile file_;
    int saved_ = -1;
};
