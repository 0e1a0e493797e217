#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace core {

// Storage for a file's bytes, read straight into it.
//
// It is not zero-filled first: filling costs as much as the read itself for a large file. And
// it starts on a 64-byte boundary: malloc puts a large block 16 bytes past the start of a page,
// and the kernel's copy of a read into a buffer that starts 1 to 31 bytes past a page was
// measured 8 times slower (2 ms instead of 0.25 ms for a 5.6 MB lyrics file, on an AMD EPYC).

inline constexpr std::size_t kFileBytesAlignment = 64;

// Frees the block the bytes lie in, which starts up to 63 bytes before them.
struct FileBytesDelete {
    char* block = nullptr;
    void operator()(char* /*bytes*/) const { delete[] block; }
};

using FileBytes = std::unique_ptr<char[], FileBytesDelete>;

// A plain block a little larger, the bytes at its first 64-byte boundary: glibc does not give
// the block an aligned allocation freed to the next one of the same size, so with those the heap
// grew by the file's size, in fresh pages to fault in, at every read.
inline FileBytes allocateFileBytes(std::size_t size) {
    char* const block = new char[size + kFileBytesAlignment];
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    const std::size_t skip =
        (kFileBytesAlignment - address % kFileBytesAlignment) % kFileBytesAlignment;
    return FileBytes(block + skip, FileBytesDelete{block});
}

}  // namespace core
