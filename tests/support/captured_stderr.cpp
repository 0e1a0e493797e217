/*
 * Swaps file descriptor 2 for a temporary file and back, flushing stdio first so that no buffered
 * text lands on the wrong side.
 */
#include "support/captured_stderr.h"

#include <unistd.h>

#include <cstdio>

CapturedStderr::CapturedStderr() {
    if (!file_.open()) return;
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    ::dup2(file_.handle(), STDERR_FILENO);
}

CapturedStderr::~CapturedStderr() {
    // Still -1 when the file did not open: nothing to restore.
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
}

QByteArray CapturedStderr::text() {
    std::fflush(stderr);
    file_.seek(0);
    return file_.readAll();
}
