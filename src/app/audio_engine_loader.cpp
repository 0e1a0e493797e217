/*
 * Finds the audio engine's module at run time and hands out the player and the peak reader it
 * makes, each through its own entry symbol in the same file. An unknown program path or an entry
 * that cannot be resolved ends in an AudioError.
 */
#include "app/audio_engine_loader.h"

#include "app/module_loader.h"
#include "audio/audio_engine_module.h"

using namespace core;

namespace {

constexpr char kAudioEngineFile[] = "tunemark-audio.so";

// Never returns null, so callers can cast and call the result unchecked.
void* engineEntry(const std::string& modulePath, const char* symbol) {
    std::string failure;
    void* entry = moduleEntry(modulePath, symbol, failure);
    if (entry == nullptr) throw AudioError("The audio engine could not be loaded: " + failure);
    return entry;
}

}  // namespace

std::unique_ptr<AudioPlayer> loadAudioEngine(const std::string& modulePath) {
    void* entry = engineEntry(modulePath, kMakeAudioPlayerSymbol);
    // The cast is unchecked: symbol and function type must be changed together.
    return std::unique_ptr<AudioPlayer>(reinterpret_cast<MakeAudioPlayerFunction>(entry)());
}

std::string audioEnginePathFrom(const std::string& programFolder) {
    return modulePathFrom(programFolder, kAudioEngineFile);
}

std::string installedAudioEnginePath() {
    const std::string path = installedModulePath(kAudioEngineFile);
    // Stops before an empty path reaches the module loader.
    if (path.empty()) throw AudioError("The audio engine could not be found: no program path");
    return path;
}

std::unique_ptr<AudioPlayer> loadInstalledAudioEngine() {
    return loadAudioEngine(installedAudioEnginePath());
}

std::unique_ptr<PeakReader> loadInstalledPeakReader() {
    void* entry = engineEntry(installedAudioEnginePath(), kMakePeakReaderSymbol);
    return std::unique_ptr<PeakReader>(reinterpret_cast<MakePeakReaderFunction>(entry)());
}
