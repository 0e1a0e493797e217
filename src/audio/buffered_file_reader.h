#pragma once

#include <sys/types.h>

#include <cstddef>
#include <vector>

// POSIX-like read and seek on an open file through one buffer, so a decoder's many small reads
// (a frame header, then the frame) do not each cost a system call. The buffer is allocated once
// here; reading never allocates, so it may run in the audio callback.
class BufferedFileReader {
public:
    explicit BufferedFileReader(int fd, std::size_t bufferSize = 64 * 1024);

    // Like read(2): bytes read, 0 at the end, -1 on an error.
    ssize_t read(void* out, std::size_t bytes) noexcept;
    // Like lseek(2): the new offset, -1 on an error.
    off_t seek(off_t offset, int whence) noexcept;

private:
    bool refill() noexcept;

    int fd_;
    std::vector<unsigned char> buffer_;
    std::size_t begin_ = 0;  // next unread byte in the buffer
    std::size_t end_ = 0;    // end of the buffered bytes
    off_t fileOffset_ = 0;   // the file's offset, which is that of buffer_[end_]
};
