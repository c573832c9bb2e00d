#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace sonveld {

// Zeroed memory that nothing fills beforehand: the system zeroes each page as it is first touched,
// and large blocks come in huge pages, so that reading a whole file into it costs little more than
// the copy. Size must be the one it was allocated with.
void* AllocateFileMemory(size_t size);
void FreeFileMemory(void* memory, size_t size);

template <class T>
struct FileMemory {
    using value_type = T;
    FileMemory() = default;
    template <class U>
    FileMemory(const FileMemory<U>&) noexcept {}

    T* allocate(size_t n)
    {
        void* memory = AllocateFileMemory(n * sizeof(T));
        if (!memory)
            throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* p, size_t n) noexcept { FreeFileMemory(p, n * sizeof(T)); }

    // Elements made without a value keep what the memory holds: zero when it is fresh.
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <class U>
    bool operator==(const FileMemory<U>&) const noexcept { return true; }
    template <class U>
    bool operator!=(const FileMemory<U>&) const noexcept { return false; }
};

// A file's bytes, or an image of one. Made at a size (or grown from empty) they are all 0; grown
// again after shrinking they show what the memory held before.
using Bytes = std::vector<uint8_t, FileMemory<uint8_t>>;

}  // namespace sonveld
