/*
 * Points the XDG folder variables at a fresh temporary folder for the life of the program. A
 * namespace-scope object does this in its constructor and deletes the tree in its destructor at
 * exit; privateUserFolder gives out the path.
 */
#include "support/private_user_folders.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Before main(), so before Qt reads where the user's folders are.
class PrivateUserFolders {
public:
    PrivateUserFolders() {
        const char* temp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(temp != nullptr && *temp != '\0' ? temp : "/tmp") + "/tunemark-user-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, so pattern must be writable and holds the real
        // name afterwards. On failure the program aborts rather than run against the user's own
        // folders.
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("cannot make a private user folder for the tests");
            std::abort();
        }
        root_ = pattern;
        const std::pair<const char*, const char*> folders[] = {{"XDG_CONFIG_HOME", "config"},
                                                               {"XDG_CACHE_HOME", "cache"},
                                                               {"XDG_DATA_HOME", "data"},
                                                               {"XDG_STATE_HOME", "state"}};
        for (const auto& [variable, name] : folders) {
            const std::filesystem::path folder = root_ / name;
            std::filesystem::create_directory(folder);
            ::setenv(variable, folder.c_str(), 1);
        }
    }
    ~PrivateUserFolders() {
        // With an error_code a failed removal is not thrown; an exception leaving the destructor
        // would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    PrivateUserFolders(const PrivateUserFolders&) = delete;
    PrivateUserFolders& operator=(const PrivateUserFolders&) = delete;

    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

const PrivateUserFolders folders;

}  // namespace

QString privateUserFolder() {
    return QString::fromStdString(folders.root().string());
}
