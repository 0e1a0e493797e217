#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/lyrics/file_bytes.h"

namespace core {

// Whole files of bytes by path, the path being the file system's own bytes. Every failure
// raises IoError with the text the error box shows: "File not found", "File access denied",
// "Disk full", otherwise the system's message.

// Raises IoError with ioErrorMessage (core/error_text.h) for a failed system call's errno.
[[noreturn]] void throwIoError(int errorNumber);

// True when `path` names a regular file (through symbolic links); false for a folder.
bool fileExists(const std::string& path);

inline constexpr std::size_t kNoSizeLimit = static_cast<std::size_t>(-1);

// The whole content of a file. A folder is an error, not an empty file; so are a pipe and a
// device ("File access denied"), which could hang or never end. A file larger than `maxBytes` is
// refused before any of it is read (and one that grows past it while read) with the message
// "文件太大（超过100 MB），不能打开!", the limit in it.
std::string readFileBytes(const std::string& path, std::size_t maxBytes = kNoSizeLimit);

// File bytes in storage made for a read (see file_bytes.h).
struct FileBuffer {
    FileBytes data;
    std::size_t size = 0;
    std::string_view view() const { return {data.get(), size}; }
};

// A FileBuffer holding a copy of `bytes`.
FileBuffer fileBufferOf(std::string_view bytes);

// As readFileBytes, into a FileBuffer.
FileBuffer readFileBuffer(const std::string& path, std::size_t maxBytes = kNoSizeLimit);

// The system calls of a save that can fail part-way; tests pass their own to make them fail.
struct FileWriteCalls {
    std::function<ssize_t(int fd, const void* data, std::size_t size)> write = ::write;
    std::function<int(int fd)> sync = ::fsync;
};

// The file a save replaces: links are followed, so the linked file is updated, not the link.
std::string resolvedTarget(const std::string& path);
// Writes all of `bytes` to `fd`, going on after an interruption.
void writeAll(int fd, std::string_view bytes, const FileWriteCalls& calls = {});
// Makes a rename in `folder` ("" is the working folder) durable. A folder that cannot be synced
// is no reason to fail a save: the file's own data is on disk already.
void syncFolder(const std::string& folder);

// Replaces the file at `path` by `bytes` without ever leaving it half-written: the bytes go to a
// new temporary file in the same folder, which is synced and then renamed over the target. On
// failure the temporary file is removed and an existing target stays exactly as it was. An
// existing target keeps its permission bits; a new file gets 0666 less the umask. Symbolic
// links are followed, so the file a link names is replaced, not the link.
void writeFileAtomically(const std::string& path, std::string_view bytes,
                         const FileWriteCalls& calls = {});

}  // namespace core
