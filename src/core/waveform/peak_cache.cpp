/*
 * Saves the peak columns of a decoded song to a binary file and reads them back while the song is
 * unchanged. The song's path, size and modification time go into the file with the columns, and
 * load compares them with the key before it uses any column. The file is named from the path
 * alone, so storing under a changed key replaces the song's earlier file. The cache file's own
 * modification time records its last use: load refreshes it, and store trims the folder by it
 * after writing.
 */
#include "core/waveform/peak_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/lyrics/text_file.h"
#include "core/unique_fd.h"

namespace core {

namespace {

constexpr char kMagic[8] = {'T', 'M', 'P', 'E', 'A', 'K', 'S', '\n'};
// Raised whenever the layout or the way peaks are read changes, so older files miss.
constexpr uint32_t kFormatVersion = 1;
constexpr const char* kExtension = ".peaks";
// Past this the oldest files go: a 4-minute song takes about 1.3 MB.
constexpr int64_t kMaxFolderBytes = int64_t{256} << 20;
constexpr int kMaxSampleRate = 10'000'000;

// Lies at offset 0, followed by pathBytes bytes of path and then the columns. The fields add up to
// 8 + 4*4 + 4*8 = 56 bytes without padding, and numbers keep the machine's own byte order.
struct Header {
    char magic[8];
    uint32_t version;
    uint32_t framesPerColumn;
    uint32_t sampleRate;
    uint32_t pathBytes;
    int64_t size;
    int64_t modifiedNs;
    int64_t frames;
    uint64_t checksum;  // of the columns' bytes
};
static_assert(sizeof(Header) == 56, "the header is written as it lies in memory");

uint64_t checksumOf(const void* data, std::size_t size) {
    // FNV-1a: enough to tell a damaged file from a good one.
    uint64_t hash = 0xcbf29ce484222325ull;
    // Read as unsigned, since a negative char would be sign-extended and change the upper bits of
    // the hash too.
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    return hash;
}

bool readExactly(int fd, void* out, std::size_t size, off_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, static_cast<char*>(out) + done, size - done,
                                    offset + static_cast<off_t>(done));
        // A signal may interrupt the read before any byte arrives; that is retried, while end of
        // file (0) or another error fails the whole read.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool plausible(const PeakPair& pair) {
    // NaN and infinity are refused first; then -1 <= low <= high <= 1 must hold, as drawing code
    // expects of a pair.
    return std::isfinite(pair.low) && std::isfinite(pair.high) && pair.low >= -1 &&
           pair.low <= pair.high && pair.high <= 1;
}

bool makeFolders(const std::string& path) {
    // Creates each parent before its child: "/a/b" calls mkdir for "/a" and then "/a/b". Starting
    // at 1 skips the leading slash, and a folder that already exists is no failure.
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/') continue;
        if (::mkdir(path.substr(0, at).c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// Removes the least recently used files until the folder holds at most kMaxFolderBytes.
void trimFolder(const std::string& folder) {
    struct Entry {
        std::string path;
        int64_t bytes;
        int64_t usedNs;
    };
    std::vector<Entry> entries;
    int64_t total = 0;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // Only names that end in the extension, with something before it, are counted or removed;
        // other files in the folder are left alone.
        if (name.size() <= std::strlen(kExtension) || !name.ends_with(kExtension)) continue;
        const std::string path = folder + "/" + name;
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
        entries.push_back(
            {path, status.st_size,
             int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec});
        total += status.st_size;
    }
    ::closedir(dir);
    if (total <= kMaxFolderBytes) return;
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.usedNs < b.usedNs; });
    // Oldest use first. A file that cannot be removed stays in the total, so the loop goes on to
    // the next one instead of stopping too early.
    for (const Entry& entry : entries) {
        if (total <= kMaxFolderBytes) break;
        if (::unlink(entry.path.c_str()) == 0) total -= entry.bytes;
    }
}

}  // namespace

std::optional<PeakCacheKey> peakCacheKeyOf(const std::string& path, int framesPerColumn) {
    struct stat status {};
    // A folder or device has no key, even though stat succeeds on it.
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return PeakCacheKey{path, status.st_size,
                        int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec,
                        framesPerColumn};
}

std::string defaultPeakCacheFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // A relative path is ignored, as it would depend on the working directory. With no absolute
    // HOME either, the result is empty, which turns the cache off.
    if (cache != nullptr && cache[0] == '/') return std::string(cache) + "/Tunemark";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return {};
    return std::string(home) + "/.cache/Tunemark";
}

std::string PeakCache::fileFor(const std::string& songPath) const {
    char name[32];
    // Sixteen hex digits and the closing zero fit the 32 bytes. Two paths with the same hash would
    // share a file, which is why load also compares the stored path.
    std::snprintf(name, sizeof name, "%016llx",
                  static_cast<unsigned long long>(checksumOf(songPath.data(), songPath.size())));
    return folder_ + "/" + name + kExtension;
}

std::shared_ptr<SongPeaks> PeakCache::load(const PeakCacheKey& key) const {
    if (folder_.empty()) return nullptr;
    const std::string file = fileFor(key.path);
    // O_NONBLOCK keeps the open from waiting for a writer if the name is a FIFO; the regular-file
    // test then refuses it.
    UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (!fd || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
    Header header{};
    if (!readExactly(fd.get(), &header, sizeof header, 0)) return nullptr;
    // Every field must agree before the arithmetic below: framesPerColumn is a divisor, pathBytes
    // sizes a string, and the sample rate must fit an int.
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kFormatVersion ||
        header.framesPerColumn != static_cast<uint32_t>(key.framesPerColumn) ||
        header.pathBytes != key.path.size() || header.size != key.size ||
        header.modifiedNs != key.modifiedNs || header.sampleRate == 0 ||
        header.sampleRate > kMaxSampleRate || header.frames < 0 || key.framesPerColumn <= 0) {
        return nullptr;
    }
    // The column count follows from the header; the file's own size must match it exactly
    // before anything of that size is allocated.
    const uint64_t columns = (static_cast<uint64_t>(header.frames) + header.framesPerColumn - 1) /
                             header.framesPerColumn;
    // For example, 1000 frames at 256 per column give 1255 / 256 = 4 columns; with a 20-byte path
    // the data starts at 76, and at 8 bytes a pair the file must be 108 bytes long.
    const uint64_t dataStart = sizeof header + header.pathBytes;
    const uint64_t fileSize = static_cast<uint64_t>(status.st_size);
    if (fileSize < dataStart || (fileSize - dataStart) / sizeof(PeakPair) != columns ||
        (fileSize - dataStart) % sizeof(PeakPair) != 0) {
        return nullptr;
    }
    std::string path(header.pathBytes, '\0');
    if (!readExactly(fd.get(), path.data(), path.size(), sizeof header) || path != key.path) {
        return nullptr;
    }
    std::vector<PeakPair> values(columns);
    const std::size_t bytes = values.size() * sizeof(PeakPair);
    // The checksum covers the columns alone, so the range test still matters for a file whose
    // bytes are intact but whose values are not usable peaks.
    if (!readExactly(fd.get(), values.data(), bytes, static_cast<off_t>(dataStart)) ||
        checksumOf(values.data(), bytes) != header.checksum ||
        !std::all_of(values.begin(), values.end(), plausible)) {
        return nullptr;
    }
    auto peaks = std::make_shared<SongPeaks>(static_cast<int>(header.sampleRate), header.frames,
                                             key.framesPerColumn);
    // SongPeaks works out its own column count; a different one would leave columns unpublished or
    // drop some of the values.
    if (peaks->columnCount() != values.size()) return nullptr;
    peaks->publish(0, values.data(), values.size());
    // Marks the file as used, so trimming the folder removes the songs not opened for longest.
    ::futimens(fd.get(), nullptr);
    return peaks;
}

bool PeakCache::store(const PeakCacheKey& key, const SongPeaks& peaks) const {
    // Unpublished columns read as silence, so storing incomplete peaks would keep false silence
    // for the song.
    if (folder_.empty() || !peaks.complete() || key.framesPerColumn != peaks.framesPerColumn()) {
        return false;
    }
    std::vector<PeakPair> values(peaks.columnCount());
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = peaks.column(i);
    const std::size_t bytes = values.size() * sizeof(PeakPair);
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kFormatVersion;
    header.framesPerColumn = static_cast<uint32_t>(key.framesPerColumn);
    header.sampleRate = static_cast<uint32_t>(peaks.sampleRate());
    header.pathBytes = static_cast<uint32_t>(key.path.size());
    header.size = key.size;
    header.modifiedNs = key.modifiedNs;
    header.frames = peaks.frames();
    header.checksum = checksumOf(values.data(), bytes);
    // Header, path, columns: the same order and offsets that load reads.
    std::string content(reinterpret_cast<const char*>(&header), sizeof header);
    content += key.path;
    content.append(reinterpret_cast<const char*>(values.data()), bytes);
    if (!makeFolders(folder_)) return false;
    try {
        // No sync: a file lost in a crash is only a miss, and the rename never shows half of one.
        writeFileAtomically(fileFor(key.path), content, {::write, [](int) { return 0; }});
    } catch (...) {
        return false;
    }
    // Runs after the write so that the new file counts towards the limit. Its outcome does not
    // change the result.
    trimFolder(folder_);
    return true;
}

}  // namespace core
