#include "tags/safe_song_rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstdlib>
#include <exception>

#include "core/error_text.h"
#include "core/lyrics/io_error.h"
#include "core/lyrics/text_file.h"
#include "core/unique_fd.h"
#include "tags/audio_pieces.h"
#include "tags/song_file.h"

namespace tags {

namespace {

using core::IoError;
using core::throwIoError;

// The copy, removed again unless it took the song's place.
class SongCopy {
public:
    explicit SongCopy(const std::string& songPath) {
        const std::size_t slash = songPath.rfind('/');
        folder_ = slash == std::string::npos ? "." : songPath.substr(0, slash);
        const std::string name = slash == std::string::npos ? songPath : songPath.substr(slash + 1);
        std::string pattern = folder_ + "/." + name + ".tunemark-XXXXXX";
        fd_ = core::UniqueFd(::mkostemp(pattern.data(), O_CLOEXEC));
        if (!fd_) throwIoError(errno);
        path_ = std::move(pattern);
    }
    SongCopy(const SongCopy&) = delete;
    SongCopy& operator=(const SongCopy&) = delete;
    ~SongCopy() {
        if (!committed_) ::unlink(path_.c_str());
    }

    const std::string& path() const { return path_; }
    const std::string& folder() const { return folder_; }
    int fd() const { return fd_.get(); }
    void closeFd() {
        if (fd_.close() != 0) throwIoError(errno);
    }
    void markCommitted() { committed_ = true; }

private:
    std::string folder_;
    std::string path_;
    core::UniqueFd fd_;
    bool committed_ = false;
};

void copyContent(const SongFile& song, int toFd) {
    constexpr std::size_t kChunk = 1 << 20;
    for (int64_t at = 0; at < song.size(); at += static_cast<int64_t>(kChunk)) {
        const std::string bytes = song.readAt(at, kChunk);
        core::writeAll(toFd, bytes);
    }
}

struct stat statOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) throwIoError(errno);
    return info;
}

bool sameFileAsBefore(const struct stat& before, const struct stat& now) {
    return before.st_dev == now.st_dev && before.st_ino == now.st_ino &&
           before.st_size == now.st_size && before.st_mtim.tv_sec == now.st_mtim.tv_sec &&
           before.st_mtim.tv_nsec == now.st_mtim.tv_nsec;
}

// A library that writes through buffered streams may not report a full disk: the copy then
// fails its check, and the folder's free space tells why.
bool diskIsFull(const std::string& folder) {
    struct statvfs space {};
    return ::statvfs(folder.c_str(), &space) == 0 && space.f_bavail == 0;
}

}  // namespace

void rewriteSongSafely(const std::string& songPath,
                       const std::function<void(const std::string& copyPath)>& edit,
                       const std::function<void(const std::string& copyPath)>& check) {
    // A link is followed: the song it names is written, the link stays.
    const std::string target = core::resolvedTarget(songPath);
    const struct stat before = statOf(target);
    if (!S_ISREG(before.st_mode)) throwIoError(EACCES);
    // Root may write anything: a song without write permission is still meant to stay as it is.
    if ((before.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
        ::access(target.c_str(), W_OK) != 0) {
        throw IoError("歌曲文件是只读的，不能写入!");
    }

    const SongFile song(target);
    const SongFileKind kind = songFileKind(song);
    if (kind == SongFileKind::Unknown) throw IoError("不支持在这种格式的歌曲里保存歌词!");
    const std::vector<AudioPiece> songAudio = audioPieces(song, kind);

    SongCopy copy(target);
    copyContent(song, copy.fd());
    copy.closeFd();
    try {
        edit(copy.path());
        const SongFile written(copy.path());
        if (songFileKind(written) != kind ||
            !sameAudio(song, songAudio, written, audioPieces(written, kind))) {
            throw IoError("写入后歌曲的音频数据与原来的不同，歌曲没有改动!");
        }
        check(copy.path());
    } catch (const std::exception&) {
        if (diskIsFull(copy.folder())) throwIoError(ENOSPC);
        throw;
    }

    core::UniqueFd fd(::open(copy.path().c_str(), O_RDWR | O_CLOEXEC));
    if (!fd) throwIoError(errno);
    // Best effort for the owner, as a file system without owners must not fail the save; the
    // owner goes first, since changing it may clear set-id bits.
    static_cast<void>(::fchown(fd.get(), before.st_uid, before.st_gid));
    if (::fchmod(fd.get(), before.st_mode & 07777) != 0) throwIoError(errno);
    if (::fsync(fd.get()) != 0) throwIoError(errno);
    if (fd.close() != 0) throwIoError(errno);

    if (!sameFileAsBefore(before, statOf(target))) {
        throw IoError("写入时歌曲文件被别的程序改动或替换了，歌曲没有改动!");
    }
    if (::rename(copy.path().c_str(), target.c_str()) != 0) throwIoError(errno);
    copy.markCommitted();
    core::syncFolder(copy.folder());
}

}  // namespace tags
