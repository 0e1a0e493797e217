/*
 * Keeps one recovery file per window on disk and finds those that ended runs left behind. A file's
 * state is told by its lock: write takes the lock before the file first appears, and
 * claimLeftRecoveries takes over only files whose lock it can get. A claim lasts as long as the
 * lock in its LeftRecovery is held, until discard deletes the files or the descriptor is closed.
 */
#include "core/session/recovery_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "core/lyrics/io_error.h"
#include "core/lyrics/text_file.h"

namespace core {

namespace {

constexpr std::string_view kRecoveryExtension = ".recovery";
constexpr std::string_view kLockExtension = ".lock";

// Expects a path ending in the recovery extension: "run-7-a.recovery" gives "run-7-a.lock".
std::string lockPathOf(const std::string& recoveryPath) {
    return recoveryPath.substr(0, recoveryPath.size() - kRecoveryExtension.size()) +
           std::string(kLockExtension);
}

// A name no other run takes: the process and a random number, as process numbers come again.
std::string uniqueRunName() {
    std::random_device device;
    std::uniform_int_distribution<unsigned long long> any;
    char name[64];
    std::snprintf(name, sizeof name, "run-%ld-%016llx", static_cast<long>(::getpid()), any(device));
    return name;
}

// Makes each level in turn, for the owner only: "/a/b" makes "/a", then "/a/b". Starting at 1
// skips the root's slash.
void makeFolders(const std::string& path) {
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/') continue;
        const std::string prefix = path.substr(0, at);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) throwIoError(errno);
    }
}

// Opens and locks `path` (made when missing) without waiting; an empty descriptor when another
// process holds the lock.
UniqueFd lockFile(const std::string& path) {
    // An flock lock belongs to the open file, which a child process shares; without O_CLOEXEC a
    // program started from here could keep the lock after this run ends.
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!fd) return fd;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) fd.reset();
    return fd;
}

// A write cut short by a crash leaves its temporary file, ".tunemark-<process>-....tmp".
bool isTemporaryOfEndedRun(std::string_view name) {
    constexpr std::string_view kPrefix = ".tunemark-";
    if (!name.starts_with(kPrefix) || !name.ends_with(".tmp")) return false;
    const long process = std::strtol(std::string(name.substr(kPrefix.size())).c_str(), nullptr, 10);
    // Signal 0 sends nothing and only asks whether the process exists. Just ESRCH counts as ended,
    // since EPERM means it runs under another user; zero and negative numbers would address
    // process groups.
    return process > 0 && ::kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH;
}

}  // namespace

std::string defaultRecoveryFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative or empty value is passed over for the home folder.
    if (state != nullptr && state[0] == '/') return std::string(state) + "/Tunemark";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.local/state/Tunemark";
}

RecoveryStore::RecoveryStore(std::string folder) : folder_(std::move(folder)) {
    const std::string run = folder_ + "/" + uniqueRunName();
    ownPath_ = run + std::string(kRecoveryExtension);
    ownLockPath_ = run + std::string(kLockExtension);
}

void RecoveryStore::write(const RecoveryRecord& record) {
    if (!ownLock_) {
        makeFolders(folder_);
        ownLock_ = lockFile(ownLockPath_);
        if (!ownLock_) throwIoError(errno == 0 ? EAGAIN : errno);
    }
    writeFileAtomically(ownPath_, serializeRecovery(record));
    written_ = true;
}

// Does nothing when nothing was written or locked. Letting go of the lock makes the next write
// take it afresh.
void RecoveryStore::remove() {
    if (written_) ::unlink(ownPath_.c_str());
    written_ = false;
    if (ownLock_) {
        ::unlink(ownLockPath_.c_str());
        ownLock_.reset();
    }
}

std::vector<LeftRecovery> RecoveryStore::claimLeftRecoveries() {
    std::vector<LeftRecovery> found;
    DIR* folder = ::opendir(folder_.c_str());
    if (folder == nullptr) return found;
    // Collected before any locking, because lockFile can create files in the folder being read.
    std::vector<std::string> paths;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name.ends_with(kRecoveryExtension)) paths.push_back(folder_ + "/" + std::string(name));
        if (isTemporaryOfEndedRun(name)) ::unlink((folder_ + "/" + std::string(name)).c_str());
    }
    ::closedir(folder);
    for (const std::string& path : paths) {
        if (path == ownPath_) continue;
        UniqueFd lock = lockFile(lockPathOf(path));
        if (!lock) continue;  // its window still runs
        std::optional<RecoveryRecord> record;
        try {
            record = parseRecovery(readFileBytes(path));
        } catch (const IoError&) {
        }
        // Without a record, the lock is let go at the end of this round and the recovery file
        // stays.
        if (record) found.push_back({path, std::move(*record), std::move(lock)});
    }
    std::sort(found.begin(), found.end(), [](const LeftRecovery& a, const LeftRecovery& b) {
        return a.record.lastChangeMs > b.record.lastChangeMs;
    });
    return found;
}

void RecoveryStore::discard(LeftRecovery& left) {
    ::unlink(left.path.c_str());
    ::unlink(lockPathOf(left.path).c_str());
    // Released last, so that no other window can claim the file before it is deleted.
    left.lock.reset();
}

}  // namespace core
