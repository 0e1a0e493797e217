#pragma once

#include <string>
#include <vector>

#include "core/session/recovery_record.h"
#include "core/unique_fd.h"

namespace core {

// The folder for recovery files: $XDG_STATE_HOME/Tunemark, or ~/.local/state/Tunemark.
std::string defaultRecoveryFolder();

// A recovery file left by a run that did not end cleanly, claimed by this run while it decides
// (its lock held), so another window starting at the same time does not offer it too.
struct LeftRecovery {
    std::string path;
    RecoveryRecord record;
    UniqueFd lock;
};

// Each running window keeps its unsaved lyrics in a file of its own, "<id>.recovery", beside a
// lock file "<id>.lock" it holds locked (flock) while it runs: windows never write each
// other's file, and a file whose lock nobody holds was left by a run that ended without
// cleaning up, a crash or a power cut. Writes replace the file atomically. Failures raise
// IoError.
class RecoveryStore {
public:
    explicit RecoveryStore(std::string folder);
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    // This window's file; the folder and the lock are made on the first write.
    void write(const RecoveryRecord& record);
    // No file of this window's is left (after a save, a discard, a clean exit).
    void remove();
    const std::string& ownPath() const { return ownPath_; }

    // The readable files of earlier runs, newest change first, each claimed. A damaged file is
    // left where it is, never offered and never removed.
    std::vector<LeftRecovery> claimLeftRecoveries();
    // Removes a claimed file and its lock.
    void discard(LeftRecovery& left);

private:
    std::string folder_;
    std::string ownPath_;
    std::string ownLockPath_;
    UniqueFd ownLock_;
    bool written_ = false;
};

}  // namespace core
