#pragma once
// Delayed calls and periodic routines of a scene. Each task has an owner (a component or an
// object) and silently ends when the owner is destroyed. Tasks due in the same frame run in
// the order of their due time, then in the order they were scheduled.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Ref.h"

namespace horde {

enum class Clock { Game, Real };  // Game stops while the time scale is 0

class Scheduler {
  public:
    // fn runs once after delay seconds.
    void After(std::shared_ptr<detail::Life> owner, float delay, std::function<void()> fn,
               Clock clock = Clock::Game);
    // fn runs after delay, then every interval seconds (an interval <= 0 runs once per frame).
    void Every(std::shared_ptr<detail::Life> owner, float delay, float interval,
               std::function<void()> fn, Clock clock = Clock::Game);
    // step runs after delay and returns the seconds to its next run; negative ends it.
    // It also ends as soon as its owner's object is inactive when due.
    void Routine(std::shared_ptr<detail::Life> owner, float delay, std::function<float()> step,
                 Clock clock = Clock::Game);
    void Cancel(const detail::Life* owner);
    // Runs every task due at the current Time; tasks scheduled while running wait for the next
    // call even if they are due already.
    void RunDue();
    size_t pending() const { return heaps_[0].size() + heaps_[1].size(); }
    void Clear();

  private:
    struct Task {
        double due;
        uint64_t seq;
        Clock clock;
        std::weak_ptr<detail::Life> owner;
        std::function<float()> step;  // returns the next delay, negative to end
        bool routine;
        bool fixedRate = false;  // next due counts from the last due time, not from now
    };
    struct Later {
        bool operator()(const std::shared_ptr<Task>& a, const std::shared_ptr<Task>& b) const {
            return a->due != b->due ? a->due > b->due : a->seq > b->seq;
        }
    };
    void Push(std::shared_ptr<Task> t);
    static double Now(Clock c);

    void RunDue(Clock clock);
    using Heap = std::vector<std::shared_ptr<Task>>;  // a min-heap by (due, seq)
    Heap& heap(Clock c) { return heaps_[c == Clock::Game ? 0 : 1]; }
    Heap heaps_[2];  // one per clock, so a frozen game clock never holds up real-time tasks
    uint64_t nextSeq_ = 0;
};

}  // namespace horde
