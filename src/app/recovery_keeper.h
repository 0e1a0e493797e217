#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/session/recovery_schedule.h"
#include "core/session/recovery_store.h"

class AppDialogs;
class QTimer;
namespace core {
class Session;
}

// Keeps the session's unsaved lyrics in a recovery file, so a crash or a power cut loses at
// most the last few seconds: written a short quiet time after a change (and at the latest a
// while after the first change not yet written), removed once nothing is unsaved. At start it
// offers what earlier runs left.
class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    struct Clocks {
        std::function<int64_t()> steadyMs;  // for the schedule
        std::function<int64_t()> wallMs;    // the time of the last change, as the file says it
    };

    RecoveryKeeper(core::Session& session, const std::string& folder, QObject* parent = nullptr);
    ~RecoveryKeeper() override;

    // Tests drive the time.
    void setClocks(Clocks clocks) { clocks_ = std::move(clocks); }

    // A change of the document.
    void documentChanged();
    // What the timer runs: writes when a write is due, else waits on.
    void tick();
    // After a command: with nothing unsaved (a save, an undo back), no file is left.
    void settle();
    // Writes the unsaved lyrics now, whatever the schedule says.
    void writeNow();
    // A clean end: the file goes, and nothing more is written.
    void finish();

    // Offers each file earlier runs left, newest first, until one is restored (the others wait
    // for the next start); a discarded one is removed. True when one was restored.
    bool offerLeftRecoveries(AppDialogs& dialogs);

    QTimer* timer() const { return timer_; }
    const std::string& ownPath() const { return store_.ownPath(); }

private:
    void write();
    void armTimer();

    core::Session& session_;
    core::RecoveryStore store_;
    core::RecoverySchedule schedule_;
    Clocks clocks_;
    QTimer* timer_;
    int64_t lastChangeWallMs_ = 0;
    bool finished_ = false;
};
