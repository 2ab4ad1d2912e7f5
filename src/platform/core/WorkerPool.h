#pragma once
// A few worker threads that split one loop over many items between them and the caller: the
// per-frame sweeps of a big horde (crowd steering, animation sampling) run on every core.
//
// `For` hands out chunks of [0, n) and returns when all of them are done, so the caller sees
// the same memory as if it had run the loop itself. Each item must touch only what is its
// own, or what no item writes; then the results are those of one thread, whatever the split.
// Loops of fewer items than `minItems` run on the caller alone: waking the workers costs
// some microseconds, more than a small horde's whole sweep. The caller never waits for a
// worker that has not started on a chunk (on a busy machine a worker may wake late), only
// for chunks under way. In a build without threads (the browser's) every loop runs on the
// caller.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace horde {

class WorkerPool {
  public:
    // `threads` counts the caller: 1 runs everything inline.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // One pool for the process, with a thread for each core the machine reports.
    static WorkerPool& Shared();

    int threads() const { return static_cast<int>(workers_.size()) + 1; }
    // Loops handed to the workers so far (not those run inline).
    uint64_t loopsShared() const { return shared_.load(std::memory_order_relaxed); }

    // Calls body(begin, end) on consecutive chunks covering [0, n), on up to `maxThreads`
    // threads (0: all of the pool's). Runs inline when n < minItems, when the pool has no
    // workers, or when another loop already has them (a loop started from inside a loop, or
    // from a second thread).
    void For(int n, int minItems, int maxThreads,
             const std::function<void(int begin, int end)>& body);

  private:
    struct Loop {
        uint32_t generation = 0;
        const std::function<void(int, int)>* body = nullptr;
        int n = 0, chunk = 1;
    };
    void Work();
    void RunChunks(const Loop& loop);

    std::vector<std::thread> workers_;
    std::mutex busy_;  // held by the caller of the loop that has the workers
    std::mutex m_;     // guards loop_, wanted_ and quit_
    std::condition_variable wake_;
    Loop loop_;
    int wanted_ = 0;  // workers that may still join the current loop
    bool quit_ = false;
    std::atomic<uint32_t> posted_{0};  // loop_.generation, for the workers' look before sleeping
    // The loop's generation (high half) and its next unclaimed item (low half): a worker
    // claims a chunk only of the loop it joined.
    std::atomic<uint64_t> claim_{0};
    std::atomic<int> done_{0};  // items of the current loop done
    std::atomic<uint64_t> shared_{0};
};

}  // namespace horde
