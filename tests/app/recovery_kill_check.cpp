// For the kill test: checks that every recovery file in a folder is whole, and prints the lyric
// rows of the newest one, a line each, its cells one after the other. Exit status 2 names a file
// that cannot be read back.
#include <dirent.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/lyrics/text_file.h"
#include "core/session/recovery_record.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 1;
    }
    const std::string folder = argv[1];
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return 0;  // nothing written yet
    std::vector<std::string> paths;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() > 9 && name.ends_with(".recovery")) paths.push_back(folder + "/" + name);
    }
    ::closedir(dir);
    std::optional<core::RecoveryRecord> newest;
    for (const std::string& path : paths) {
        std::optional<core::RecoveryRecord> record;
        try {
            record = core::parseRecovery(core::readFileBytes(path));
        } catch (const std::exception&) {
        }
        if (!record) {
            std::printf("UNREADABLE %s\n", path.c_str());
            return 2;
        }
        if (!newest || record->lastChangeMs > newest->lastChangeMs) newest = std::move(record);
    }
    std::fprintf(stderr, "files %zu\n", paths.size());
    if (!newest) return 0;
    for (const core::LyricRow& row : newest->lines) {
        for (const std::string& cell : row) std::fputs(cell.c_str(), stdout);
        std::fputc('\n', stdout);
    }
    return 0;
}
