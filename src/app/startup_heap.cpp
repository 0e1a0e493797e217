#include "app/startup_heap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace {

constexpr std::size_t kMegabyte = std::size_t{1} << 20;
// What start-up touched before its first paint, measured; more only raised the peak memory.
constexpr std::size_t kStartupHeap = 4 * kMegabyte;
constexpr std::size_t kPage = 4096;
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} * kMegabyte;

}  // namespace

bool prepareStartupHeap() {
#if defined(__GLIBC__) && defined(MADV_POPULATE_WRITE)
    // glibc's own ceiling for the threshold it raises by itself; freed top space beyond twice the
    // start-up heap is still given back.
    if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(32 * kMegabyte)) == 0) return false;
    if (mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kStartupHeap)) == 0) return false;
    void* const block = std::malloc(kStartupHeap);
    if (block == nullptr) return false;
    // Whole pages inside the block: the heap around it is not this function's to touch.
    const auto begin = (reinterpret_cast<std::uintptr_t>(block) + kPage - 1) & ~(kPage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + kStartupHeap) & ~(kPage - 1);
    // The 2 MB-aligned stretch inside the block in one huge page where the kernel allows it
    // (transparent huge pages on request): one page to make ready instead of 512, measured
    // 0.7 ms sooner to the first paint. Refused or not, the block is made ready below.
    const std::uintptr_t hugeBegin = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t hugeEnd = end & ~(kHugePage - 1);
    if (hugeEnd > hugeBegin)
        ::madvise(reinterpret_cast<void*>(hugeBegin), hugeEnd - hugeBegin, MADV_HUGEPAGE);
    // One call faults the pages in; an older kernel refuses it and they fault in one by one.
    const bool populated =
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE) == 0;
    // Back to the top of the heap, faulted in, for the allocations that follow.
    std::free(block);
    return populated;
#else
    return false;
#endif
}
