#include "AnimationSystem.h"

#include <algorithm>

#include "Animation.h"
#include "platform/core/Object.h"
#include "platform/core/Prefetch.h"
#include "platform/core/WorkerPool.h"

namespace horde {

bool AnimationSystem::Entangled(const Animation& a) {
    // Another Animation on the object, above it or below it.
    std::vector<Animation*> found;
    auto other = [&](const Object& o) {
        found.clear();
        o.GetComponents(found);
        for (const Animation* b : found)
            if (b != &a && b->systemIndex_ >= 0)
                return true;
        return false;
    };
    for (const Transform* t = &a.transform(); t; t = t->parent())
        if (other(t->gameObject()))
            return true;
    std::vector<const Transform*> below{&a.transform()};
    while (!below.empty()) {
        const Transform* t = below.back();
        below.pop_back();
        for (const Transform* c : t->children()) {
            if (other(c->gameObject()))
                return true;
            below.push_back(c);
        }
    }
    return false;
}

void AnimationSystem::Add(Animation& a) {
    if (a.systemIndex_ >= 0)
        return;
    nested_ = nested_ || Entangled(a);
    a.systemIndex_ = static_cast<int>(animations_.size());
    animations_.push_back(Ref<Animation>(&a));
}

void AnimationSystem::Remove(Animation& a) {
    const int i = a.systemIndex_;
    if (i < 0 || static_cast<size_t>(i) >= animations_.size())
        return;
    a.systemIndex_ = -1;
    animations_[static_cast<size_t>(i)] = std::move(animations_.back());
    animations_.pop_back();
    if (static_cast<size_t>(i) < animations_.size())
        if (Animation* moved = animations_[static_cast<size_t>(i)].get())
            moved->systemIndex_ = i;
    if (animations_.empty())
        nested_ = false;
}

void AnimationSystem::Update(float dt) {
    if (threads != 1 && !nested_ && animations_.size() >= static_cast<size_t>(minToThread) &&
        WorkerPool::Shared().threads() > 1)
        SampleWide(dt);
    else
        Walk(dt, true);
    // The calls run once every pose is written: they may start clips, open volumes or create
    // characters, none of which may happen under the sweep.
    if (withEvents_.empty())
        return;
    std::vector<Ref<Animation>> fire;
    fire.swap(withEvents_);
    for (const Ref<Animation>& r : fire)
        if (Animation* a = r.get())
            a->FireEvents();
}

void AnimationSystem::SampleWide(float dt) {
    // Each character on one thread; the list itself (characters gone, those with events to
    // call) is looked after here afterwards, in the order the sweep in order would have.
    const int n = static_cast<int>(animations_.size());
    passed_.assign(static_cast<size_t>(n), 0);
    WorkerPool::Shared().For(n, 1, threads, [&](int begin, int end) {
        for (int i = begin; i < end; ++i) {
            PrefetchAhead(static_cast<size_t>(i), static_cast<size_t>(end));
            Animation* a = animations_[static_cast<size_t>(i)].get();
            if (!a) {
                passed_[static_cast<size_t>(i)] = 2;
                continue;
            }
            a->Advance(dt);
            passed_[static_cast<size_t>(i)] = !a->passedEvents_.empty();
        }
    });
    if (std::find(passed_.begin(), passed_.end(), 2) == passed_.end()) {
        for (int i = 0; i < n; ++i)
            if (passed_[static_cast<size_t>(i)])
                withEvents_.push_back(animations_[static_cast<size_t>(i)]);
        return;
    }
    // Some gone without OnDisable (never expected): the sweep's own walk, without sampling.
    Walk(dt, false);
}

void AnimationSystem::PrefetchAhead(size_t i, size_t end) const {
    // A big horde's characters do not fit in the caches: each one's data is a short chain of
    // dependent reads (component, lists, clip state, transforms) that would each wait on
    // memory. Asking for the links a few characters ahead overlaps those waits, one link of
    // the chain per distance.
    auto prefetch = [&](size_t at, int stage) {
        if (at < end)
            if (const Animation* a = animations_[at].get())
                a->PrefetchStage(stage);
    };
    if (i + 8 < end)
        Prefetch(animations_[i + 8].life().get());  // what Ref::get reads
    prefetch(i + 6, 0);
    prefetch(i + 4, 1);
    prefetch(i + 2, 2);
}

void AnimationSystem::Walk(float dt, bool sample) {
    for (size_t i = 0; i < animations_.size();) {
        PrefetchAhead(i, animations_.size());
        Animation* a = animations_[i].get();
        if (!a) {  // gone without OnDisable (never expected): drop it
            animations_[i] = std::move(animations_.back());
            animations_.pop_back();
            if (i < animations_.size())
                if (Animation* moved = animations_[i].get())
                    moved->systemIndex_ = static_cast<int>(i);
            continue;
        }
        if (sample)
            a->Advance(dt);
        if (!a->passedEvents_.empty())
            withEvents_.push_back(Ref<Animation>(a));
        ++i;
    }
}

}  // namespace horde
