#pragma once
// The completion watcher that a character's animation state runs, one at a time, every frame:
// a table of what each watcher waits for. A row names the set whose clip it watches, the free
// flags it raises once that clip has played `share` of its length (or when it is replaced
// before then, so an action cut short never leaves its flag down), and what follows.
//
// The owner keeps its watcher operations (the content and the state machines name them) and
// its `animationState`; each operation only hands itself to Watch.
#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/animation/Animation.h"

namespace horde {

enum class AfterClip {
    Stay,           // the flags stay up; the watcher stays until replaced
    NextIdle,       // the owner picks its next idle
    StopAnimation,  // every clip stops (a death's last pose)
};

template <class Owner, class Set>
struct ClipWatch {
    using Handle = void (Owner::*)();
    Handle handle;
    const Set Owner::*set = nullptr;  // null: waits for nothing (a gait loops until replaced)
    std::array<bool Owner::*, 2> flags{};
    bool missingEnds = true;  // a set whose clip the Animation lacks is over at once
    AfterClip after = AfterClip::Stay;
};

template <class Owner, class Set>
class ClipWatcher {
  public:
    using Watch = ClipWatch<Owner, Set>;
    using Handle = typename Watch::Handle;

    explicit ClipWatcher(std::span<const Watch> table) : table_(table) {}

    // Cross-fades to a set's clip in `fade` s, at the set's speed.
    static void Play(Animation* anim, const Set& set, float fade) {
        if (!anim)
            return;
        anim->CrossFade(set.s_AnimationName, fade);
        if (AnimationState* s = anim->State(set.s_AnimationName))
            s->speed = set.speedAnimation;
    }

    // Installs `next` in place of the running watcher, raising the replaced one's flags.
    void Replace(Owner& o, Handle& running, Handle next) {
        Release(o, running);
        running = next;
    }

    // One frame of the watcher `h` (the running one): when its clip is over, up go its flags
    // and what follows happens.
    void Step(Owner& o, Handle h, Animation* anim, float share) {
        const Watch* w = Find(h);
        if (!w || !w->set || !Finished(o, *w, anim, share))
            return;
        switch (w->after) {
            case AfterClip::Stay:
                Raise(o, *w);
                break;
            case AfterClip::NextIdle:
                Raise(o, *w);
                o.SetRandomIdle();
                break;
            case AfterClip::StopAnimation:
                Raise(o, *w);
                if (anim)
                    anim->Stop();
                break;
        }
    }

    // Removes the running watcher: the state machine that cleared its flag has been sent
    // elsewhere, and the next action needing the flag up would otherwise wait for ever.
    void Release(Owner& o, Handle& running) {
        const Watch* w = Find(running);
        running = nullptr;
        if (w)
            Raise(o, *w);
    }

    // The row of a watcher; null for none or one the table lacks.
    const Watch* Find(Handle h) const {
        if (!h)
            return nullptr;
        for (const Watch& w : table_)
            if (w.handle == h)
                return &w;
        return nullptr;
    }

  private:
    static void Raise(Owner& o, const Watch& w) {
        for (bool Owner::*f : w.flags)
            if (f)
                o.*f = true;
    }

    // The playback of a row's clip, looked up once (states live as long as their Animation);
    // null when the Animation lacks the clip.
    AnimationState* StateOf(const Owner& o, const Watch& w, Animation& anim) {
        if (&anim != statesOf_) {
            states_.assign(table_.size(), nullptr);
            looked_.assign(table_.size(), false);
            statesOf_ = &anim;
        }
        const size_t i = static_cast<size_t>(&w - table_.data());
        if (!looked_[i]) {
            looked_[i] = true;
            states_[i] = anim.State((o.*(w.set)).s_AnimationName);
        }
        return states_[i];
    }

    bool Finished(const Owner& o, const Watch& w, Animation* anim, float share) {
        // Without any Animation nothing plays: the flags are the caller's to raise.
        if (!anim)
            return false;
        if (const AnimationState* s = StateOf(o, w, *anim))
            return s->normalizedTime() > share;
        return w.missingEnds;
    }

    std::span<const Watch> table_;
    std::vector<AnimationState*> states_;
    std::vector<bool> looked_;
    const Animation* statesOf_ = nullptr;
};

}  // namespace horde
