/*
 * Keeps delayed calls in two min-heaps, one per clock, and runs those that are due. After, Every
 * and Routine each store a step whose return value decides whether and when it runs again, and
 * Push files it under a fresh sequence number. RunDue pops tasks in due order, drops those whose
 * owner is gone and pushes back those that go on. Tasks hold their owner weakly, so a pending call
 * does not keep the owner's life record alive.
 */
#include "Scheduler.h"

#include <algorithm>

#include "Object.h"
#include "Time.h"

namespace horde {

double Scheduler::Now(Clock c) {
    return c == Clock::Game ? Time::time : Time::unscaledTime;
}

void Scheduler::Push(std::shared_ptr<Task> t) {
    t->seq = nextSeq_++;
    Heap& h = heap(t->clock);
    h.push_back(std::move(t));
    std::push_heap(h.begin(), h.end(), Later{});
}

void Scheduler::After(std::shared_ptr<detail::Life> owner, float delay, std::function<void()> fn,
                      Clock clock) {
    Push(std::make_shared<Task>(Task{Now(clock) + std::max(0.0f, delay), 0, clock, owner,
                                     [fn = std::move(fn)] {
                                         fn();
                                         return -1.0f;
                                     },
                                     false}));
}

void Scheduler::Every(std::shared_ptr<detail::Life> owner, float delay, float interval,
                      std::function<void()> fn, Clock clock) {
    Push(std::make_shared<Task>(Task{Now(clock) + std::max(0.0f, delay), 0, clock, owner,
                                     [fn = std::move(fn), interval] {
                                         fn();
                                         return std::max(0.0f, interval);
                                     },
                                     false, true}));
}

void Scheduler::Routine(std::shared_ptr<detail::Life> owner, float delay,
                        std::function<float()> step, Clock clock) {
    Push(std::make_shared<Task>(
        Task{Now(clock) + std::max(0.0f, delay), 0, clock, owner, std::move(step), true}));
}

void Scheduler::Cancel(const detail::Life* owner) {
    for (Heap& h : heaps_) {
        std::erase_if(h, [owner](const std::shared_ptr<Task>& t) {
            auto o = t->owner.lock();
            return !o || o.get() == owner;
        });
        // Erasing from the middle breaks the heap order that push_heap and pop_heap rely on.
        std::make_heap(h.begin(), h.end(), Later{});
    }
}

void Scheduler::Clear() {
    for (Heap& h : heaps_)
        h.clear();
}

void Scheduler::RunDue() {
    RunDue(Clock::Game);
    RunDue(Clock::Real);
}

void Scheduler::RunDue(Clock clock) {
    const uint64_t limit = nextSeq_;  // tasks pushed from here on wait for the next frame
    std::vector<std::shared_ptr<Task>> waiting;
    Heap& h = heap(clock);
    while (!h.empty()) {
        if (h.front()->due > Now(clock))
            break;
        std::pop_heap(h.begin(), h.end(), Later{});
        auto t = std::move(h.back());
        h.pop_back();
        // New tasks are set aside, not pushed straight back: one already due would return to the
        // front and the loop would never end.
        if (t->seq >= limit) {
            waiting.push_back(std::move(t));
            continue;
        }
        auto owner = t->owner.lock();
        if (!owner || (!owner->object && !owner->component))
            continue;
        // Only routines end on an inactive object; After and Every tasks still run.
        if (t->routine) {
            const Object* o = owner->component ? &owner->component->gameObject() : owner->object;
            if (!o->activeInHierarchy())
                continue;
        }
        const float next = t->step();
        // A fixed-rate task due at 1.0 with interval 0.5 that runs at 1.02 is next due at 1.5, not
        // 1.52. If it runs at 1.7 it is due at 1.7, so missed beats are not made up.
        if (next >= 0) {
            // A fixed-rate task keeps its beat instead of drifting by the frame quantisation.
            t->due = t->fixedRate ? std::max(t->due + next, Now(clock)) : Now(clock) + next;
            Push(std::move(t));
        }
    }
    for (auto& t : waiting) {
        h.push_back(std::move(t));
        std::push_heap(h.begin(), h.end(), Later{});
    }
}

}  // namespace horde
