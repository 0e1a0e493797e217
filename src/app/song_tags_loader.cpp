/*
 * Obtains song tags from a shared module at run time: the path is found, the maker symbol looked
 * up, and the object it makes handed over. One replaceable factory, shared by the getter and the
 * setter, decides which loader callers get.
 */
#include "app/song_tags_loader.h"

#include <utility>

#include "app/module_loader.h"
#include "core/lyrics/io_error.h"
#include "tags/song_tags_module.h"

using namespace core;

namespace {

constexpr char kSongTagsFile[] = "tunemark-tags.so";

DeferredSongTags::Factory& currentSource() {
    static DeferredSongTags::Factory source = &loadInstalledSongTags;
    return source;
}

}  // namespace

std::unique_ptr<SongTags> loadSongTags(const std::string& modulePath) {
    std::string failure;
    void* entry = moduleEntry(modulePath, kMakeSongTagsSymbol, failure);
    if (entry == nullptr) throw IoError("The song tags could not be loaded: " + failure);
    // The entry is a bare address, so the cast must match the signature the module exports under
    // this symbol.
    return std::unique_ptr<SongTags>(reinterpret_cast<MakeSongTagsFunction>(entry)());
}

std::unique_ptr<SongTags> loadInstalledSongTags() {
    const std::string path = installedModulePath(kSongTagsFile);
    if (path.empty()) throw IoError("The song tags could not be found: no program path");
    return loadSongTags(path);
}

DeferredSongTags::Factory songTagsSource() {
    return currentSource();
}

void setSongTagsSource(DeferredSongTags::Factory source) {
    currentSource() = std::move(source);
}
