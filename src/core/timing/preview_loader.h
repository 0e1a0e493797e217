#pragma once

#include <string_view>

#include "core/timing/preview_state.h"

namespace core {

// Fills the preview from the bytes of an LRC file: the offset line sets the offset, each line
// with one to four tags (see LineTags; a lone ten-byte tag that is no time tag must have a
// digit as its third byte) becomes the next table line with its tag times in ms and the text
// after its tags as a listener reads it (plainLyricText: no word tags or voice prefix), which
// may be empty: an empty banner at that time. A word-timed line keeps its words' times
// and places in that text. Lines without a tag are never shown. The state is
// reset first.
//
// A tag field or offset that is not an integer throws ConversionError and leaves the state as far
// as it got: the lines before stay, the count already includes the failing line, whose slots hold
// the tags converted before the bad one and whose text is empty.
void loadPreview(std::string_view fileBytes, PreviewState& state);

}  // namespace core
