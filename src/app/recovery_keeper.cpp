/*
 * Links the document's change listener, a write schedule and a single-shot timer to the recovery
 * file. A change stamps the wall time, informs the schedule and arms the timer; the timer's tick
 * then writes or waits on. Once finish has run, later changes, ticks and write requests do
 * nothing.
 */
#include "app/recovery_keeper.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "app/app_dialogs.h"
#include "core/lyrics/io_error.h"
#include "core/session/session.h"

namespace {

// The timer starts at the first call, so readings count from about zero and only their differences
// mean something.
int64_t steadyNowMs() {
    static QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

}  // namespace

RecoveryKeeper::RecoveryKeeper(core::Session& session, const std::string& folder, QObject* parent)
    : QObject(parent),
      session_(session),
      store_(folder),
      clocks_{steadyNowMs, [] { return QDateTime::currentMSecsSinceEpoch(); }},
      timer_(new QTimer(this)) {
    timer_->setObjectName(QStringLiteral("recoveryTimer"));
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &RecoveryKeeper::tick);
    session_.document().setChangeListener([this] { documentChanged(); });
}

RecoveryKeeper::~RecoveryKeeper() {
    // The listener captures this object, so it is taken off here; the session must therefore
    // outlive the keeper.
    session_.document().setChangeListener({});
}

void RecoveryKeeper::documentChanged() {
    if (finished_) return;
    lastChangeWallMs_ = clocks_.wallMs();
    schedule_.changed(clocks_.steadyMs());
    armTimer();
}

void RecoveryKeeper::armTimer() {
    const auto due = schedule_.dueAtMs();
    if (!due) {
        timer_->stop();
        return;
    }
    const int64_t wait = *due - clocks_.steadyMs();
    // A write due at 5000 with the clock at 4200 waits 800 ms; one due at 4000 would give -200,
    // raised to 0 to fire at once.
    timer_->start(static_cast<int>(std::max<int64_t>(wait, 0)));
}

void RecoveryKeeper::tick() {
    if (finished_) return;
    // The timer can fire before the write is due; it is then armed again for the time left.
    if (!schedule_.isDue(clocks_.steadyMs())) return armTimer();
    write();
}

void RecoveryKeeper::write() {
    schedule_.written();
    // Stopped before the attempt, so a failed write is not repeated by this timer until something
    // arms it again.
    timer_->stop();
    try {
        if (session_.hasUnsavedChanges()) {
            store_.write(session_.recoveryRecord(lastChangeWallMs_));
        } else {
            store_.remove();
        }
    } catch (const core::IoError& error) {
        // Nothing to show in the window: the lyrics themselves are untouched.
        std::fprintf(stderr, "tunemark: cannot keep the lyrics for recovery: %s\n", error.what());
    }
}

void RecoveryKeeper::settle() {
    if (finished_ || session_.hasUnsavedChanges()) return;
    schedule_.written();
    timer_->stop();
    store_.remove();
}

void RecoveryKeeper::writeNow() {
    if (finished_) return;
    write();
}

void RecoveryKeeper::finish() {
    finished_ = true;
    timer_->stop();
    store_.remove();
}

bool RecoveryKeeper::offerLeftRecoveries(AppDialogs& dialogs) {
    std::vector<core::LeftRecovery> left = store_.claimLeftRecoveries();
    for (core::LeftRecovery& recovery : left) {
        const core::RecoveryRecord& record = recovery.record;
        const bool restore =
            dialogs.askRestoreRecovery(QString::fromStdString(record.lyricsPath),
                                       QDateTime::fromMSecsSinceEpoch(record.lastChangeMs));
        if (!restore) {
            store_.discard(recovery);
            continue;
        }
        session_.restore(record);
        // Set after the restore, because a change reported during it would stamp the present time
        // over the record's own.
        lastChangeWallMs_ = record.lastChangeMs;
        // In this run's own file before the old one goes, so a crash now loses nothing.
        writeNow();
        store_.discard(recovery);
        return true;
    }
    return false;
}
