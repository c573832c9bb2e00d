#include "processing/FileMemory.h"

#include <cstdlib>
#include <sys/mman.h>

namespace sonveld {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

size_t PagesOf(size_t size)
{
    const size_t page = 4096;
    return (size + page - 1) / page * page;
}

}  // namespace

void* AllocateFileMemory(size_t size)
{
    if (size < kHugePage)
        return std::calloc(size ? size : 1, 1);
    // Mapped with room to start on a huge page's boundary; what lies outside is given back.
    const size_t length = PagesOf(size);
    void* mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    const uintptr_t end = start + length + kHugePage;
    if (end > aligned + length)
        munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
    // Only whole huge pages: a partly used one at the end would cost its full size in memory.
    madvise(reinterpret_cast<void*>(aligned), size / kHugePage * kHugePage, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void FreeFileMemory(void* memory, size_t size)
{
    if (!memory)
        return;
    if (size < kHugePage)
        std::free(memory);
    else
        munmap(memory, PagesOf(size));
}

}  // namespace sonveld
