#include "app/audio_engine_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

#include "audio/audio_engine_module.h"

using namespace core;

namespace {

std::string lastLoaderError() {
    const char* reason = dlerror();
    return reason != nullptr ? reason : "unknown reason";
}

}  // namespace

std::unique_ptr<AudioPlayer> loadAudioEngine(const std::string& modulePath) {
    // Every symbol resolved now, so a broken module fails here and not in the middle of a
    // song; local, so its copies of shared code do not replace the program's.
    void* module = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        throw AudioError("The audio engine could not be loaded: " + lastLoaderError());
    }
    void* entry = dlsym(module, kMakeAudioPlayerSymbol);
    if (entry == nullptr) {
        const std::string reason = lastLoaderError();
        dlclose(module);
        throw AudioError("The audio engine could not be loaded: " + reason);
    }
    // Never closed: the player's code lives in the module.
    return std::unique_ptr<AudioPlayer>(reinterpret_cast<MakeAudioPlayerFunction>(entry)());
}

std::string audioEnginePathFrom(const std::string& programFolder) {
    return programFolder + "/" + TUNEMARK_AUDIO_ENGINE_FROM_PROGRAM;
}

std::string installedAudioEnginePath() {
    char program[PATH_MAX];
    const ssize_t size = readlink("/proc/self/exe", program, sizeof program - 1);
    if (size <= 0) throw AudioError("The audio engine could not be found: no program path");
    const std::string path(program, std::size_t(size));
    return audioEnginePathFrom(path.substr(0, path.rfind('/')));
}

std::unique_ptr<AudioPlayer> loadInstalledAudioEngine() {
    return loadAudioEngine(installedAudioEnginePath());
}
