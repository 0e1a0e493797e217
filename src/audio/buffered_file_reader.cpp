/*
 * Serves reads from a block of bytes fetched ahead and turns seeks into moves inside that block
 * where it can. The system's file offset may therefore be ahead of the caller's place, which
 * seek() derives from fileOffset_ and the unread bytes. That works only while fileOffset_ stays at
 * the end of the buffered bytes, so refill() and seek() update them together.
 */
#include "audio/buffered_file_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

BufferedFileReader::BufferedFileReader(int fd, std::size_t bufferSize)
    : fd_(fd), buffer_(bufferSize), fileOffset_(::lseek(fd, 0, SEEK_CUR)) {}

bool BufferedFileReader::refill() noexcept {
    ssize_t got = 0;
    do {
        got = ::read(fd_, buffer_.data(), buffer_.size());
    } while (got < 0 && errno == EINTR);
    if (got < 0) return false;
    begin_ = 0;
    end_ = static_cast<std::size_t>(got);
    fileOffset_ += got;
    return true;
}

ssize_t BufferedFileReader::read(void* out, std::size_t bytes) noexcept {
    auto* target = static_cast<unsigned char*>(out);
    std::size_t done = 0;
    while (done < bytes) {
        if (begin_ == end_) {
            // Bytes already copied are reported before the error; the next call tries the file
            // again.
            if (!refill()) return done > 0 ? static_cast<ssize_t>(done) : -1;
            if (end_ == 0) break;  // end of the file
        }
        const std::size_t chunk = std::min(bytes - done, end_ - begin_);
        std::memcpy(target + done, buffer_.data() + begin_, chunk);
        begin_ += chunk;
        done += chunk;
    }
    return static_cast<ssize_t>(done);
}

off_t BufferedFileReader::seek(off_t offset, int whence) noexcept {
    // With fileOffset_ and end_ at 65536 and begin_ at 100, the caller is at 100; SEEK_CUR by -40
    // gives 60, still in the buffer.
    const off_t logical = fileOffset_ - static_cast<off_t>(end_ - begin_);
    off_t target = offset;
    if (whence == SEEK_CUR) {
        target = logical + offset;
    } else if (whence != SEEK_SET) {
        // From the end: let the system work it out, and drop the buffer.
        const off_t result = ::lseek(fd_, offset, whence);
        if (result >= 0) {
            begin_ = end_ = 0;
            fileOffset_ = result;
        }
        return result;
    }
    // Within the buffer: just move in it (the decoder often steps back a little).
    const off_t bufferStart = fileOffset_ - static_cast<off_t>(end_);
    // A target equal to fileOffset_ counts too: begin_ meets end_, and the next read refills from
    // there without an lseek.
    if (target >= bufferStart && target <= fileOffset_) {
        begin_ = static_cast<std::size_t>(target - bufferStart);
        return target;
    }
    const off_t result = ::lseek(fd_, target, SEEK_SET);
    if (result >= 0) {
        begin_ = end_ = 0;
        fileOffset_ = result;
    }
    return result;
}
