#include "core/HeapTuning.h"

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

void PrepareHeapForDictionaries() {
#if defined(__GLIBC__)
    // Two dictionaries take about 25 MB of small allocations.
    constexpr int reserve = 48 << 20;
    constexpr std::uintptr_t hugePage = 2 << 20;
    // glibc's usual values, kept fixed from now on.
    constexpr int usualMapThreshold = 128 << 10;
    constexpr int usualTopPad = 128 << 10;
    // A block larger than the heap holds so far makes it grow, by the reserve on top; freed
    // memory at the top of the heap is kept up to twice the reserve, so the advice stays.
    constexpr int growing = 1 << 20;
    mallopt(M_MMAP_THRESHOLD, 2 * growing);
    mallopt(M_TOP_PAD, reserve);
    mallopt(M_TRIM_THRESHOLD, 2 * reserve);
    void* block = std::malloc(growing);
    mallopt(M_MMAP_THRESHOLD, usualMapThreshold);
    mallopt(M_TOP_PAD, usualTopPad);
    if (!block)
        return;
    const std::uintptr_t begin =
        (reinterpret_cast<std::uintptr_t>(block) + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(hugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    std::free(block);
#endif
}
