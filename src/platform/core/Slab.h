#pragma once
// Memory for the many small things a horde is made of (objects, components, their life
// records, physics bookkeeping), handed out in blocks by size. Things of one size made one
// after another sit side by side, so a sweep over every member's collider, body or script
// reads neighbouring memory, instead of one line in each member's few kilobytes of scattered
// allocations (thousands of members are far more than the caches hold).
//
// Memory freed goes back to its size's list and is reused first; blocks are kept. Builds with
// AddressSanitizer hand the program's things to the ordinary heap, so that a use after free
// is still caught (a SlabHeap made on purpose still works there).
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace horde {

class SlabHeap {
  public:
    static constexpr std::size_t kGrain = 16;      // sizes are rounded up to this (new's alignment)
    static constexpr std::size_t kLargest = 4096;  // larger requests go to the ordinary heap
    static constexpr std::size_t kBlockBytes = 64 * 1024;

    SlabHeap() = default;
    SlabHeap(const SlabHeap&) = delete;
    SlabHeap& operator=(const SlabHeap&) = delete;
    ~SlabHeap();  // gives the blocks back: only for heaps whose things are all gone

    void* Allocate(std::size_t bytes);
    void Free(void* p, std::size_t bytes) noexcept;  // `bytes` as asked for

  private:
    struct FreeItem {
        FreeItem* next;
    };
    struct SizeClass {
        FreeItem* free = nullptr;
        char* next = nullptr;  // the untouched rest of the newest block
        char* end = nullptr;
    };
    static std::size_t ClassOf(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain - 1; }

    std::mutex lock_;  // a level loads on one thread, but tools and tests may make scenes on others
    SizeClass classes_[kLargest / kGrain];
    std::vector<void*> blocks_;
};

namespace slab {

// The program's heap of small things.
void* Allocate(std::size_t bytes);
void Free(void* p, std::size_t bytes) noexcept;

// A standard allocator over it (for std::allocate_shared).
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const {
        return true;
    }
};

}  // namespace slab
}  // namespace horde

// In a class whose instances come from the program's slabs (types of new's default alignment
// only): its own operator new and sized delete. A class with a virtual destructor gets the
// size of what is deleted.
#define HORDE_SLAB_ALLOCATED                                           \
    static void* operator new(std::size_t bytes) {                     \
        return ::horde::slab::Allocate(bytes);                         \
    }                                                                  \
    static void operator delete(void* p, std::size_t bytes) noexcept { \
        ::horde::slab::Free(p, bytes);                                 \
    }
