#pragma once

#include <cstdint>

#include "timing/preview_table.h"

// What the preview load leaves for the tick. Owned by the caller, so that a load stopped by a
// conversion error leaves exactly what it had stored up to the failing value.
struct PreviewState {
    PreviewTable lines;  // lines 1..count of the file are lines[0..count-1]
    int32_t count = 0;
    int32_t offset = 0;  // ms; a positive offset shows lines earlier
};
