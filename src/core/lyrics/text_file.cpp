#include "core/lyrics/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/error_text.h"
#include "core/lyrics/io_error.h"
#include "core/unique_fd.h"

namespace core {

namespace {

// A temporary file that is removed again unless it was renamed into place.
class TemporaryFile {
public:
    TemporaryFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!committed_) ::unlink(path_.c_str());
    }

    const std::string& path() const { return path_; }
    UniqueFd& fd() { return fd_; }
    void markCommitted() { committed_ = true; }

private:
    std::string path_;
    UniqueFd fd_;
    bool committed_ = false;
};

std::string folderPrefix(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Opens a new file next to the target under a name no other save uses; O_EXCL guarantees that
// an existing file is never taken over. Mode 0666 lets the umask decide a new file's bits.
TemporaryFile createTemporaryFile(const std::string& folder) {
    static std::atomic<unsigned> counter{0};
    const auto nonce = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = folder + ".tunemark-" + std::to_string(::getpid()) + "-" +
                           std::to_string(nonce % 1000000) + "-" + std::to_string(counter++) +
                           ".tmp";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return TemporaryFile(std::move(path), fd);
        if (errno != EEXIST) throwIoError(errno);
    }
    throwIoError(EEXIST);
}

// Gives the new file the owner and permission bits of the file it replaces. Best effort, as
// when a file is edited in place: a file system without owners or modes (a FAT stick) must not
// make the save fail. The owner goes first, since changing it may clear set-id bits.
bool keepOwnerAndMode(int fd, const struct stat& target) {
    const bool ownerKept = ::fchown(fd, target.st_uid, target.st_gid) == 0;
    return ::fchmod(fd, target.st_mode & 07777) == 0 && ownerKept;
}

std::string fileTooLargeMessage(std::size_t maxBytes) {
    constexpr std::size_t kMegabyte = 1024 * 1024;
    const std::string limit = maxBytes % kMegabyte == 0
                                  ? std::to_string(maxBytes / kMegabyte) + " MB"
                                  : std::to_string(maxBytes) + " 字节";
    return "文件太大（超过" + limit + "），不能打开!";
}

}  // namespace

std::string resolvedTarget(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) throwIoError(errno);
    std::string target(resolved);
    std::free(resolved);
    return target;
}

void writeAll(int fd, std::string_view bytes, const FileWriteCalls& calls) {
    while (!bytes.empty()) {
        const ssize_t written = calls.write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            throwIoError(errno);
        }
        if (written == 0) throwIoError(EIO);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void syncFolder(const std::string& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void throwIoError(int errorNumber) {
    throw IoError(ioErrorMessage(errorNumber));
}

bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

namespace {

// Opens `path` for reading the whole of it and returns the size it reports; see readFileBytes.
UniqueFd openForReading(const std::string& path, std::size_t maxBytes, std::size_t& reported) {
    // Non-blocking, so that opening a named pipe without a writer cannot hang the window.
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) throwIoError(errno);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) throwIoError(errno);
    if (S_ISDIR(info.st_mode)) throwIoError(EISDIR);
    // A pipe may never end and a device like /dev/zero never does: reading one would hang or
    // fill the memory. Lyrics come from files.
    if (!S_ISREG(info.st_mode)) throwIoError(EACCES);
    reported = static_cast<std::size_t>(info.st_size);
    // Refused before anything is allocated: a huge file would freeze the window for a long
    // time and could exhaust the memory.
    if (reported > maxBytes) throw IoError(fileTooLargeMessage(maxBytes));
    return file;
}

// Reads the file into a buffer of `capacity` bytes, which `grow(size)` enlarges keeping what
// was read; returns the bytes read. One byte more than the size the file reports is asked for
// first, so a read that fills it shows that the file grew; files that report no size (/proc)
// grow the buffer as they go.
template <typename Grow>
std::size_t readAll(int fd, std::size_t maxBytes, char* data, std::size_t capacity, Grow grow) {
    std::size_t filled = 0;
    for (;;) {
        if (filled > maxBytes) throw IoError(fileTooLargeMessage(maxBytes));
        if (filled == capacity) {
            // One byte past the limit at most: enough to tell that the file is too large.
            std::size_t grown = capacity * 2 + 65536;
            if (maxBytes < grown - 1) grown = maxBytes + 1;
            data = grow(grown, filled);
            capacity = grown;
        }
        const ssize_t got = ::read(fd, data + filled, capacity - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            throwIoError(errno);
        }
        if (got == 0) return filled;
        filled += static_cast<std::size_t>(got);
    }
}

}  // namespace

std::string readFileBytes(const std::string& path, std::size_t maxBytes) {
    std::size_t reported = 0;
    const UniqueFd file = openForReading(path, maxBytes, reported);
    std::string bytes(reported + 1, '\0');
    const std::size_t filled = readAll(file.get(), maxBytes, bytes.data(), bytes.size(),
                                       [&](std::size_t size, std::size_t) {
                                           bytes.resize(size);
                                           return bytes.data();
                                       });
    bytes.resize(filled);
    return bytes;
}

FileBuffer fileBufferOf(std::string_view bytes) {
    FileBuffer buffer;
    buffer.data = allocateFileBytes(bytes.size());
    buffer.size = bytes.size();
    if (!bytes.empty()) std::memcpy(buffer.data.get(), bytes.data(), bytes.size());
    return buffer;
}

FileBuffer readFileBuffer(const std::string& path, std::size_t maxBytes) {
    std::size_t reported = 0;
    const UniqueFd file = openForReading(path, maxBytes, reported);
    FileBuffer buffer;
    buffer.data = allocateFileBytes(reported + 1);
    buffer.size = readAll(file.get(), maxBytes, buffer.data.get(), reported + 1,
                          [&](std::size_t size, std::size_t filled) {
                              FileBytes grown = allocateFileBytes(size);
                              std::memcpy(grown.get(), buffer.data.get(), filled);
                              buffer.data = std::move(grown);
                              return buffer.data.get();
                          });
    return buffer;
}

void writeFileAtomically(const std::string& path, std::string_view bytes,
                         const FileWriteCalls& calls) {
    std::string target = path;
    struct stat targetInfo {};
    const bool targetExists = ::stat(path.c_str(), &targetInfo) == 0;
    if (targetExists) {
        if (S_ISDIR(targetInfo.st_mode)) throwIoError(EISDIR);
        // Renaming over a device or a pipe would replace the node itself.
        if (!S_ISREG(targetInfo.st_mode)) throwIoError(EACCES);
        // The rename would replace a write-protected file too; keep the protection.
        if (::access(path.c_str(), W_OK) != 0) throwIoError(errno);
        target = resolvedTarget(path);
    } else if (errno != ENOENT) {
        throwIoError(errno);
    }

    const std::string folder = folderPrefix(target);
    TemporaryFile temporary = createTemporaryFile(folder);
    const int fd = temporary.fd().get();
    if (targetExists) keepOwnerAndMode(fd, targetInfo);
    writeAll(fd, bytes, calls);
    if (calls.sync(fd) != 0) throwIoError(errno);
    if (temporary.fd().close() != 0) throwIoError(errno);
    if (::rename(temporary.path().c_str(), target.c_str()) != 0) throwIoError(errno);
    temporary.markCommitted();
    syncFolder(folder);
}

}  // namespace core
