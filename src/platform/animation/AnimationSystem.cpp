#include "AnimationSystem.h"

#include "Animation.h"
#include "platform/core/Object.h"
#include "platform/core/Prefetch.h"

namespace horde {

void AnimationSystem::Add(Animation& a) {
    if (a.systemIndex_ >= 0)
        return;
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
}

void AnimationSystem::Update(float dt) {
    // A big horde's characters do not fit in the caches: each one's data is a short chain of
    // dependent reads (component, lists, clip state, transforms) that would each wait on
    // memory. Asking for the links a few characters ahead overlaps those waits, one link of
    // the chain per distance.
    auto prefetch = [this](size_t i, int stage) {
        if (i < animations_.size())
            if (const Animation* a = animations_[i].get())
                a->PrefetchStage(stage);
    };
    for (size_t i = 0; i < animations_.size();) {
        if (i + 8 < animations_.size())
            Prefetch(animations_[i + 8].life().get());  // what Ref::get reads
        prefetch(i + 6, 0);
        prefetch(i + 4, 1);
        prefetch(i + 2, 2);
        Animation* a = animations_[i].get();
        if (!a) {  // gone without OnDisable (never expected): drop it
            animations_[i] = std::move(animations_.back());
            animations_.pop_back();
            if (i < animations_.size())
                if (Animation* moved = animations_[i].get())
                    moved->systemIndex_ = static_cast<int>(i);
            continue;
        }
        a->Advance(dt);
        if (!a->passedEvents_.empty())
            withEvents_.push_back(Ref<Animation>(a));
        ++i;
    }
    // The calls run once every pose is written: they may start clips, open volumes or create
    // characters, none of which may happen under the sweep above.
    if (withEvents_.empty())
        return;
    std::vector<Ref<Animation>> fire;
    fire.swap(withEvents_);
    for (const Ref<Animation>& r : fire)
        if (Animation* a = r.get())
            a->FireEvents();
}

}  // namespace horde
