#include "WorkerPool.h"

#include <algorithm>
#include <chrono>

namespace horde {
namespace {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHasThreads = false;
#else
constexpr bool kHasThreads = true;
#endif
// Chunks per thread: enough to even out threads that start late or run slow, few enough that
// handing them out costs nothing.
constexpr int kChunksPerThread = 8;
// Loops come in bursts (a frame's sweeps one after another): an idle worker looks for the
// next one this long before it sleeps, which costs tens of microseconds to wake from.
constexpr auto kLookBeforeSleeping = std::chrono::microseconds(100);
}  // namespace

WorkerPool::WorkerPool(int threads) {
    const int workers = kHasThreads ? std::max(0, threads - 1) : 0;
    workers_.reserve(static_cast<size_t>(workers));
    for (int i = 0; i < workers; ++i)
        workers_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(m_);
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_)
        t.join();
}

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    return pool;
}

void WorkerPool::For(int n, int minItems, int maxThreads,
                     const std::function<void(int, int)>& body) {
    if (n <= 0)
        return;
    const int helpers =
        std::min(static_cast<int>(workers_.size()), (maxThreads > 0 ? maxThreads : threads()) - 1);
    std::unique_lock<std::mutex> busy(busy_, std::defer_lock);
    if (n < minItems || helpers <= 0 || !busy.try_lock()) {
        body(0, n);
        return;
    }
    Loop loop;
    {
        std::lock_guard<std::mutex> lock(m_);
        loop.generation = loop_.generation + 1;
        loop.body = &body;
        loop.n = n;
        loop.chunk = std::max(1, n / ((helpers + 1) * kChunksPerThread));
        loop_ = loop;
        wanted_ = helpers;
        done_.store(0, std::memory_order_relaxed);
        claim_.store(static_cast<uint64_t>(loop.generation) << 32, std::memory_order_release);
        posted_.store(loop.generation, std::memory_order_release);
    }
    wake_.notify_all();
    shared_.fetch_add(1, std::memory_order_relaxed);
    RunChunks(loop);
    // Every chunk is claimed: wait for those still under way.
    while (done_.load(std::memory_order_acquire) < n)
        std::this_thread::yield();
    std::lock_guard<std::mutex> lock(m_);
    wanted_ = 0;
}

void WorkerPool::RunChunks(const Loop& loop) {
    const uint64_t mine = static_cast<uint64_t>(loop.generation) << 32;
    uint64_t c = claim_.load(std::memory_order_acquire);
    for (;;) {
        if ((c & ~0xffffffffull) != mine)
            return;  // a later loop: this one is over
        const int begin = static_cast<int>(c & 0xffffffffu);
        if (begin >= loop.n)
            return;
        const int end = std::min(loop.n, begin + loop.chunk);
        if (!claim_.compare_exchange_weak(c, mine | static_cast<uint32_t>(end),
                                          std::memory_order_acq_rel))
            continue;  // c holds the claim as it now stands
        (*loop.body)(begin, end);
        done_.fetch_add(end - begin, std::memory_order_release);
        c = claim_.load(std::memory_order_acquire);
    }
}

void WorkerPool::Work() {
    uint32_t seen = 0;
    for (;;) {
        const auto until = std::chrono::steady_clock::now() + kLookBeforeSleeping;
        while (posted_.load(std::memory_order_acquire) == seen &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        Loop loop;
        {
            std::unique_lock<std::mutex> lock(m_);
            wake_.wait(lock, [&] { return quit_ || (loop_.generation != seen && wanted_ > 0); });
            if (quit_)
                return;
            seen = loop_.generation;
            --wanted_;
            loop = loop_;
        }
        RunChunks(loop);
    }
}

}  // namespace horde
