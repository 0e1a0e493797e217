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

namespace {

// The module's entry point by name. The module is never closed: the objects' code lives in it.
void* engineEntry(const std::string& modulePath, const char* symbol) {
    // Every symbol resolved now, so a broken module fails here and not in the middle of a
    // song; local, so its copies of shared code do not replace the program's.
    void* module = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        throw AudioError("The audio engine could not be loaded: " + lastLoaderError());
    }
    void* entry = dlsym(module, symbol);
    if (entry == nullptr) {
        const std::string reason = lastLoaderError();
        dlclose(module);
        throw AudioError("The audio engine could not be loaded: " + reason);
    }
    return entry;
}

}  // namespace

std::unique_ptr<AudioPlayer> loadAudioEngine(const std::string& modulePath) {
    void* entry = engineEntry(modulePath, kMakeAudioPlayerSymbol);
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

std::unique_ptr<PeakReader> loadInstalledPeakReader() {
    void* entry = engineEntry(installedAudioEnginePath(), kMakePeakReaderSymbol);
    return std::unique_ptr<PeakReader>(reinterpret_cast<MakePeakReaderFunction>(entry)());
}
