#pragma once

#include <functional>
#include <string>

namespace tags {

// Changes a song's tags without ever damaging it. The song is copied to a new file beside it;
// `edit` writes the tags of that copy (given its path) and `check` reads them back, each raising
// on failure. The copy's audio data must then be byte for byte the song's, and the song must
// still be the file it was (not replaced or changed meanwhile); only then does the copy, with
// the song's owner and permission bits, synced, take the song's place by a rename. Any failure
// raises core::IoError with a message the user understands, removes the copy and leaves the
// song as it was: also for a song that is write-protected (even for a user whom the system
// would let write), a full disk or a folder that has gone.
void rewriteSongSafely(const std::string& songPath,
                       const std::function<void(const std::string& copyPath)>& edit,
                       const std::function<void(const std::string& copyPath)>& check);

}  // namespace tags
