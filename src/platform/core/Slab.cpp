/*
 * Serves small requests from 64 KB blocks, with a free list and a current block for each 16-byte
 * size class, all behind one lock. A request takes the piece of its class freed last, else cuts
 * the next one from the block, else gets a new block. Larger requests bypass this, so Free needs
 * the size asked for to find the same route back.
 */
#include "Slab.h"

#include <algorithm>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define HORDE_SLAB_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HORDE_SLAB_PLAIN_HEAP 1
#endif
#endif

namespace horde {

SlabHeap::~SlabHeap() {
    for (void* b : blocks_)
        ::operator delete(b);
}

void* SlabHeap::Allocate(std::size_t bytes) {
    if (bytes == 0)
        bytes = 1;
    if (bytes > kLargest)
        return ::operator new(bytes);
    // 1 to 16 bytes give class 0; 17 bytes give class 1, whose pieces are 32 bytes.
    const std::size_t k = ClassOf(bytes);
    const std::size_t size = (k + 1) * kGrain;
    std::lock_guard<std::mutex> guard(lock_);
    SizeClass& c = classes_[k];
    if (FreeItem* item = c.free) {
        c.free = item->next;
        return item;
    }
    if (static_cast<std::size_t>(c.end - c.next) < size) {
        c.next = static_cast<char*>(::operator new(kBlockBytes));
        // Trimmed to whole pieces: at 48 bytes, 1365 pieces use 65520 of 65536.
        c.end = c.next + kBlockBytes / size * size;
        blocks_.push_back(c.next);
    }
    void* p = c.next;
    c.next += size;
    return p;
}

void SlabHeap::Free(void* p, std::size_t bytes) noexcept {
    if (!p)
        return;
    if (bytes == 0)
        bytes = 1;
    if (bytes > kLargest) {
        ::operator delete(p);
        return;
    }
    std::lock_guard<std::mutex> guard(lock_);
    SizeClass& c = classes_[ClassOf(bytes)];
    auto* item = static_cast<FreeItem*>(p);
    // The link overwrites the start of the freed piece.
    item->next = c.free;
    c.free = item;
}

namespace slab {

#ifdef HORDE_SLAB_PLAIN_HEAP

void* Allocate(std::size_t bytes) {
    return ::operator new(bytes);
}
void Free(void* p, std::size_t) noexcept {
    ::operator delete(p);
}

#else

namespace {
// Never destroyed: things freed while the program ends (a scene held in a static) must still
// find their list.
SlabHeap& TheHeap() {
    static SlabHeap* heap = new SlabHeap;
    return *heap;
}
}  // namespace

void* Allocate(std::size_t bytes) {
    return TheHeap().Allocate(bytes);
}
void Free(void* p, std::size_t bytes) noexcept {
    TheHeap().Free(p, bytes);
}

#endif

}  // namespace slab
}  // namespace horde
