// The worker pool: every item of a loop once, inline where threads would not pay, and no
// deadlock when loops meet.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/core/WorkerPool.h"

namespace horde::test {
namespace {

TEST(WorkerPool, RunsEveryItemOnceInChunksThatCoverTheLoop) {
    WorkerPool pool(4);
    ASSERT_EQ(pool.threads(), 4);
    struct Case {
        // A maxThreads of 0 sets no limit, while 1 keeps the loop on the caller. minItems is the
        // size from which sharing starts: with 1000, a loop of 999 runs inline and one of 1000 is
        // shared.
        int n, minItems, maxThreads;
        bool shared;  // handed to the workers
    } cases[] = {
        {0, 1, 0, false},      {1, 1, 0, true},       {3, 1, 0, true},
        {1000, 1, 0, true},    {1000, 1, 2, true},    {1000, 1, 1, false},
        {999, 1000, 0, false}, {1000, 1000, 0, true}, {100003, 64, 0, true},
    };
    for (const Case& c : cases) {
        std::vector<std::atomic<int>> seen(static_cast<size_t>(c.n));
        std::atomic<int> calls{0};
        // The pool serves all rows and its counter keeps growing, so each row looks at the
        // difference.
        const uint64_t before = pool.loopsShared();
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<bool> elsewhere{false};
        pool.For(c.n, c.minItems, c.maxThreads, [&](int begin, int end) {
            ASSERT_LE(0, begin);
            // No chunk may be empty, which is why a loop of 0 items makes no call at all.
            ASSERT_LT(begin, end);
            ASSERT_LE(end, c.n);
            for (int i = begin; i < end; ++i)
                seen[static_cast<size_t>(i)].fetch_add(1);
            calls.fetch_add(1);
            if (std::this_thread::get_id() != caller)
                elsewhere = true;
        });
        for (int i = 0; i < c.n; ++i)
            ASSERT_EQ(seen[static_cast<size_t>(i)].load(), 1) << "n " << c.n << ", item " << i;
        EXPECT_EQ(pool.loopsShared() - before, c.shared ? 1u : 0u) << "n " << c.n;
        if (!c.shared) {
            EXPECT_FALSE(elsewhere) << "n " << c.n << ": inline on the caller";
            EXPECT_EQ(calls.load(), c.n > 0 ? 1 : 0) << "n " << c.n << ": one call";
        }
    }
}

TEST(WorkerPool, ALoopInsideALoopOrFromASecondThreadRunsInline) {
    WorkerPool pool(3);
    std::atomic<long> sum{0};
    auto inner = [&](int begin, int end) {
        for (int i = begin; i < end; ++i)
            sum += i;
    };
    // The inner loops start while the pool is busy with the outer one, so waiting for free workers
    // could hang. Each adds 0 + 1 + ... + 99 = 4950, 64 times over.
    pool.For(64, 1, 0, [&](int begin, int end) {
        for (int i = begin; i < end; ++i)
            pool.For(100, 1, 0, inner);
    });
    EXPECT_EQ(sum.load(), 64L * 4950);

    sum = 0;
    // Two threads use one pool at once, 50 loops each; every loop adds 0 + ... + 999 = 499500,
    // hence 100 times that.
    std::thread other([&] {
        for (int k = 0; k < 50; ++k)
            pool.For(1000, 1, 0, inner);
    });
    for (int k = 0; k < 50; ++k)
        pool.For(1000, 1, 0, inner);
    other.join();
    EXPECT_EQ(sum.load(), 100L * 499500);
}

TEST(WorkerPool, OneThreadRunsEverythingInline) {
    // The count includes the calling thread, so a pool of 1 has nobody to share with.
    WorkerPool pool(1);
    EXPECT_EQ(pool.threads(), 1);
    int sum = 0;  // no atomics needed: nothing else runs it
    pool.For(1000, 1, 0, [&](int begin, int end) {
        for (int i = begin; i < end; ++i)
            sum += i;
    });
    EXPECT_EQ(sum, 499500);
    EXPECT_EQ(pool.loopsShared(), 0u);
}

}  // namespace
}  // namespace horde::test
