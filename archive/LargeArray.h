#pragma once

#include "Platform.h"

#include <cstddef>
#include <new>

namespace tarnvik {

// Below this an array comes from the heap like any other.
inline constexpr std::size_t LargeArrayBytes = std::size_t{2} << 20;

// An allocator for the tree's node and name arrays: one of a million nodes,
// first touched 4 KiB page by page, costs more in page faults than in being
// built, so arrays of LargeArrayBytes and more take memory the system may
// back with huge pages.
template <class T> struct LargeArrayAllocator {
    using value_type = T;

    LargeArrayAllocator() = default;
    template <class U> LargeArrayAllocator(const LargeArrayAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        const std::size_t bytes = count * sizeof(T);
        return static_cast<T*>(bytes < LargeArrayBytes ? ::operator new(bytes)
                                                       : platform::allocateLarge(bytes));
    }
    void deallocate(T* memory, std::size_t count) noexcept {
        const std::size_t bytes = count * sizeof(T);
        if (bytes < LargeArrayBytes)
            ::operator delete(memory);
        else
            platform::freeLarge(memory, bytes);
    }

    friend bool operator==(const LargeArrayAllocator&, const LargeArrayAllocator&) = default;
};

} // namespace tarnvik
