#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "platform/core/Core.h"
#include "platform/core/Slab.h"

using namespace horde;

namespace {

uintptr_t At(const void* p) {
    return reinterpret_cast<uintptr_t>(p);
}

// What the sweeps rely on: things of one size made one after another sit side by side, even
// while things of other sizes are made between them (a character's parts are made in turn).
TEST(SlabHeapTest, ThingsOfOneSizeSitSideBySide) {
    struct Case {
        size_t bytes;
        size_t stride;
    };
    for (const Case c :
         {Case{1, 16}, Case{16, 16}, Case{17, 32}, Case{200, 208}, Case{4096, 4096}}) {
        SCOPED_TRACE(c.bytes);
        SlabHeap heap;
        std::vector<void*> mine, others;
        for (int i = 0; i < 12; ++i) {
            mine.push_back(heap.Allocate(c.bytes));
            others.push_back(heap.Allocate(c.bytes + 100));
            others.push_back(heap.Allocate(72));
        }
        // A fresh heap's first block of a size holds at least 16 of them.
        for (size_t i = 1; i < mine.size(); ++i)
            EXPECT_EQ(At(mine[i]) - At(mine[i - 1]), c.stride) << i;
        for (void* p : mine) {
            EXPECT_EQ(At(p) % 16, 0u);
            heap.Free(p, c.bytes);
        }
        for (size_t i = 0; i < others.size(); ++i)
            heap.Free(others[i], i % 2 ? 72 : c.bytes + 100);
    }
}

TEST(SlabHeapTest, FreedMemoryIsReusedForItsOwnSizeOnly) {
    SlabHeap heap;
    void* a = heap.Allocate(40);
    void* b = heap.Allocate(40);
    heap.Free(a, 40);
    EXPECT_NE(heap.Allocate(100), a);  // another size: not from the list of 40 (48) bytes
    EXPECT_EQ(heap.Allocate(33), a);   // the same rounded size: the freed one first
    heap.Free(b, 40);
    EXPECT_EQ(heap.Allocate(48), b);
}

TEST(SlabHeapTest, ManyBlocksAndLargeRequestsHoldWhatIsWritten) {
    SlabHeap heap;
    std::vector<std::pair<uint64_t*, size_t>> made;
    std::set<uintptr_t> seen;
    for (size_t i = 0; i < 6000; ++i) {
        const size_t bytes = 16 * (1 + i % 350);  // up to 5,600 bytes: some beyond the slabs
        auto* p = static_cast<uint64_t*>(heap.Allocate(bytes));
        EXPECT_TRUE(seen.insert(At(p)).second);
        p[0] = i;
        p[bytes / 8 - 1] = ~i;
        made.emplace_back(p, bytes);
    }
    for (size_t i = 0; i < made.size(); ++i) {
        auto [p, bytes] = made[i];
        ASSERT_EQ(p[0], i);
        ASSERT_EQ(p[bytes / 8 - 1], ~i);
        heap.Free(p, bytes);
    }
}

// Objects and components come from the program's slabs (outside sanitizer builds): a scene
// of many still works, and destroying them gives everything back in order.
class Tally : public Component {
  public:
    static int alive;
    Tally() { ++alive; }
    ~Tally() override { --alive; }
    char payload[150] = {};
};
int Tally::alive = 0;

TEST(SlabHeapTest, ObjectsAndComponentsComeAndGo) {
    {
        Scene scene;
        std::vector<Ref<Tally>> refs;
        for (int i = 0; i < 3000; ++i) {
            Object& o = scene.CreateObject("o" + std::to_string(i));
            refs.emplace_back(&o.AddComponent<Tally>());
        }
        EXPECT_EQ(Tally::alive, 3000);
        for (int i = 0; i < 3000; i += 2)
            scene.Destroy(refs[static_cast<size_t>(i)].get()->gameObject());
        scene.Frame(0.02f);
        EXPECT_EQ(Tally::alive, 1500);
        for (size_t i = 0; i < refs.size(); ++i)
            EXPECT_EQ(refs[i].get() != nullptr, i % 2 == 1) << i;
    }
    EXPECT_EQ(Tally::alive, 0);
}

}  // namespace
