#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace core {

// Storage for a file's bytes, read straight into it.
//
// It is not zero-filled first: filling costs as much as the read itself for a large file. And
// it starts on a 64-byte boundary: malloc puts a large block 16 bytes past the start of a page,
// and the kernel's copy of a read into a buffer that starts 1 to 31 bytes past a page was
// measured 8 times slower (2 ms instead of 0.25 ms for a 5.6 MB lyrics file, on an AMD EPYC).

inline constexpr std::align_val_t kFileBytesAlignment{64};

struct FileBytesDelete {
    void operator()(char* bytes) const { ::operator delete[](bytes, kFileBytesAlignment); }
};

using FileBytes = std::unique_ptr<char[], FileBytesDelete>;

inline FileBytes allocateFileBytes(std::size_t size) {
    return FileBytes(static_cast<char*>(::operator new[](size, kFileBytesAlignment)));
}

}  // namespace core
