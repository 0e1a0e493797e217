#include "app/module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace {

std::string lastLoaderError() {
    const char* reason = dlerror();
    return reason != nullptr ? reason : "unknown reason";
}

}  // namespace

void* moduleEntry(const std::string& modulePath, const char* symbol, std::string& failure) {
    // Every symbol resolved now, so a broken module fails here and not in the middle of a
    // song; local, so its copies of shared code do not replace the program's.
    void* module = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        failure = lastLoaderError();
        return nullptr;
    }
    void* entry = dlsym(module, symbol);
    if (entry == nullptr) {
        failure = lastLoaderError();
        dlclose(module);
    }
    return entry;
}

std::string modulePathFrom(const std::string& programFolder, const std::string& fileName) {
    return programFolder + "/" + TUNEMARK_MODULES_FROM_PROGRAM + "/" + fileName;
}

std::string installedModulePath(const std::string& fileName) {
    char program[PATH_MAX];
    const ssize_t size = readlink("/proc/self/exe", program, sizeof program - 1);
    if (size <= 0) return {};
    const std::string path(program, std::size_t(size));
    return modulePathFrom(path.substr(0, path.rfind('/')), fileName);
}
