/*
 * Plays named clips on an object and its children, alone or blended by weight. Each clip name gets
 * one AnimationState, owned by states_ and kept for later use; active_ and target_ only point to
 * such states. Play, CrossFade and Stop change states and fades without applying a pose. Advance
 * then moves times and weights, notes the events passed, samples the pose and retires what has
 * faded out, and FireEvents makes the noted calls afterwards, outside that loop.
 */
#include "Animation.h"

#include <algorithm>
#include <cmath>
#include <typeindex>

#include "platform/core/Object.h"
#include "platform/core/Prefetch.h"
#include "platform/core/Scene.h"

namespace horde {

Animation::Animation() = default;
Animation::~Animation() = default;

// ---------------------------------------------------------------- clips and states

AnimationState* Animation::Find(std::string_view name) {
    for (auto& s : states_)
        if (s->name() == name)
            return s.get();
    // A clip put into the designer fields after creation gets its state on first use. A
    // name that is simply unknown costs no more than the search.
    if (clips.size() == syncedClipCount_ && clip.get() == syncedDefault_)
        return nullptr;
    const size_t before = states_.size();
    SyncClips();
    for (size_t i = before; i < states_.size(); ++i)
        if (states_[i]->name() == name)
            return states_[i].get();
    return nullptr;
}

// The name is the key: a second clip of the same name gets the state of the first, whose clip is
// left as it was.
AnimationState& Animation::EnsureState(const AnimationClipRef& c) {
    for (auto& s : states_)
        if (s->name() == c->name)
            return *s;
    states_.push_back(std::unique_ptr<AnimationState>(new AnimationState(*this, c)));
    return *states_.back();
}

void Animation::SyncClips() {
    for (const AnimationClipRef& c : clips)
        if (c)
            EnsureState(c);
    if (clip)
        EnsureState(clip);
    syncedClipCount_ = clips.size();
    syncedDefault_ = clip.get();
}

void Animation::AddClip(AnimationClipRef c) {
    if (!c)
        return;
    auto same = std::find_if(clips.begin(), clips.end(),
                             [&](const AnimationClipRef& e) { return e && e->name == c->name; });
    if (same != clips.end())
        *same = c;
    else
        clips.push_back(c);
    AnimationState& s = EnsureState(c);
    // Only a state that existed before can hold another clip. Clearing bound_ makes the next
    // Sample look up the new clip's curves; the old slots belong to the old clip's.
    if (s.clip_ != c) {
        s.clip_ = c;
        s.wrapMode = c->wrapMode;
        s.bound_ = false;
    }
}

AnimationClipRef Animation::GetClip(std::string_view name) {
    AnimationState* s = Find(name);
    return s ? s->clip_ : nullptr;
}

AnimationState* Animation::State(std::string_view name) {
    return Find(name);
}

// ---------------------------------------------------------------- playing

void Animation::Activate(AnimationState& s) {
    if (s.enabled_)
        return;
    s.enabled_ = true;
    s.fadedOut_ = false;
    active_.push_back(&s);
}

// Erases from active_, so a caller looping over that list has to loop over a copy.
void Animation::Deactivate(AnimationState& s) {
    if (!s.enabled_)
        return;
    s.enabled_ = false;
    s.fading_ = false;
    s.fadedOut_ = false;
    std::erase(active_, &s);
}

bool Animation::Play() {
    return clip && Play(clip->name);
}

bool Animation::Play(std::string_view name) {
    AnimationState* s = Find(name);
    if (!s)
        return false;
    const bool resume = s == target_ && s->enabled_ && !s->finished();
    for (AnimationState* other : std::vector<AnimationState*>(active_))
        if (other != s) {
            Deactivate(*other);
            other->Rewind();
        }
    if (!resume)
        s->Rewind();
    Activate(*s);
    // Set even on a resume, so Play during a cross-fade to the same clip ends the fade at once.
    s->weight = 1;
    s->fading_ = false;
    target_ = s;
    return true;
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
    // Also keeps zero out of the division by fadeLength_ in Advance.
    if (fadeLength <= 0)
        return Play(name);
    AnimationState* s = Find(name);
    if (!s)
        return false;
    const bool resume = s == target_ && s->enabled_ && !s->finished();
    if (!resume) {
        // Fading back in a clip that is fading out restarts it but keeps its weight, so the
        // pose does not jump.
        const float w = s->enabled_ ? s->weight : 0.0f;
        s->Rewind();
        s->weight = w;
    }
    Activate(*s);
    // Every weight reaches its end together, when the fade is over.
    auto fade = [fadeLength](AnimationState& st, float to) {
        st.fading_ = true;
        st.fadedOut_ = false;
        // Fades start from the present weight, so one can interrupt another: with clips at 0.4 and
        // 0.6, fading to a third takes them from there to 0 while it climbs from 0 to 1.
        st.fadeFrom_ = st.weight;
        st.fadeTo_ = to;
        st.fadeElapsed_ = 0;
        st.fadeLength_ = fadeLength;
    };
    for (AnimationState* other : active_)
        fade(*other, other == s ? 1.0f : 0.0f);
    target_ = s;
    return true;
}

void Animation::Stop() {
    for (AnimationState* s : active_) {
        s->enabled_ = false;
        s->Rewind();
    }
    active_.clear();
    target_ = nullptr;
}

bool Animation::Stop(std::string_view name) {
    AnimationState* s = Find(name);
    if (!s)
        return false;
    Deactivate(*s);
    s->Rewind();
    if (target_ == s)
        target_ = nullptr;
    return true;
}

bool Animation::IsPlaying(std::string_view name) {
    const AnimationState* s = Find(name);
    return s && s->enabled_ && !s->finished();
}

bool Animation::isPlaying() const {
    return std::any_of(active_.begin(), active_.end(),
                       [](const AnimationState* s) { return !s->finished(); });
}

// ---------------------------------------------------------------- sampling

void Animation::Advance(float dt) {
    if (active_.empty())
        return;
    bool anyFadedOut = false;
    for (AnimationState* s : active_) {
        // Negative speed still moves a finished state, so a once-clip held at its end can run
        // backwards.
        if (!s->finished() || s->speed < 0) {
            const float from = s->time;
            s->time += s->speed * dt;
            if (s->wrapMode == WrapMode::Once)
                s->time = std::clamp(s->time, 0.0f, std::max(0.0f, s->length()));
            if (!s->clip_->events.empty() && !(s->fading_ && s->fadeTo_ <= 0))
                CollectEvents(*s, from, s->time);
        }
        if (s->fading_) {
            s->fadeElapsed_ += dt;
            const float u = std::min(1.0f, s->fadeElapsed_ / s->fadeLength_);
            s->weight = s->fadeFrom_ + (s->fadeTo_ - s->fadeFrom_) * u;
            if (u >= 1) {
                s->fading_ = false;
                s->weight = s->fadeTo_;
                if (s->fadeTo_ <= 0)
                    s->fadedOut_ = anyFadedOut = true;
            }
        }
    }
    // Comes before the removal below: Sample needs the faded-out states still listed to bring
    // their transforms back to rest.
    Sample();
    if (anyFadedOut)
        for (AnimationState* s : std::vector<AnimationState*>(active_))
            if (s->fadedOut_) {
                Deactivate(*s);
                s->Rewind();
            }
}

void Animation::CollectEvents(const AnimationState& s, float from, float to) {
    const float len = s.length();
    if (!(to > from) || !(len > 0))
        return;
    const std::vector<AnimationEvent>& events = s.clip_->events;
    // Passes are counted from the state's start, so an event is passed once per pass even when
    // a long frame spans several.
    const bool once = s.wrapMode == WrapMode::Once;
    // With a length of 2, moving from 3.5 to 4.5 covers passes 1 and 2: an event at 0 falls at 2
    // and 4, and only 4 lies in the span.
    const float firstPass = once ? 0 : std::floor(from / len);
    const float lastPass = once ? 0 : std::floor(to / len);
    // The cap of 64 passes bounds the work when a frame spans a huge number of them; events of
    // later passes are dropped.
    for (float pass = firstPass; pass <= lastPass && pass - firstPass < 64; ++pass)
        for (size_t i = 0; i < events.size(); ++i) {
            const float at = pass * len + events[i].time;
            // A once-clip's end is reached by clamping: an event on the end counts when
            // the end is reached.
            const bool reached = at < to || (once && at >= len && to >= len);
            // The span includes `from` but not `to`: an event exactly on `to` waits for the next
            // advance, where it is on `from`, and so is counted once. For a once-clip of length 1
            // moving from 0.9 to 1, events at 1 and at 1.2 both count.
            if (at >= from && reached && !(once && from >= len))
                passedEvents_.push_back({s.clip_, i});
        }
}

void Animation::FireEvents() {
    if (passedEvents_.empty())
        return;
    std::vector<PassedEvent> passed;
    // Swapped out first: events queued during the calls wait for the next FireEvents instead of
    // changing the list in mid-loop.
    passed.swap(passedEvents_);
    const Ref<Animation> self(this);
    for (const PassedEvent& p : passed) {
        if (!self.get())  // a call removed this character
            return;
        const AnimationEvent& e = p.clip->events[p.index];
        Transform* t = e.path.empty() ? &transform() : transform().Find(e.path);
        if (!t)
            continue;
        Component* c = t->gameObject().GetComponentByTypeName(e.component);
        if (c && std::type_index(typeid(*c)) == e.type)
            e.call(*c);
    }
}

namespace {
// Whether no two curves share a slot, leaving out -1: {3, -1, 5, -1} passes, {3, 5, 3} does not.
// Taken by value because sorting the caller's slots would break their match with the curves.
bool Distinct(std::vector<int32_t> slots) {
    std::erase(slots, -1);
    std::sort(slots.begin(), slots.end());
    return std::adjacent_find(slots.begin(), slots.end()) == slots.end();
}
}  // namespace

void Animation::Sample() {
    if (pose_.stale())
        Rebind();
    auto bind = [this](AnimationState& s) {
        if (!s.bound_) {
            s.curveSlots_ = pose_.Bind(*s.clip_, transform());
            s.distinctSlots_ = Distinct(s.curveSlots_);
            s.bound_ = true;
        }
    };
    // Most characters, most of the time, play one clip at full weight: its values are the
    // pose, with nothing to blend.
    if (active_.size() == 1) {
        AnimationState& s = *active_.front();
        if (s.weight >= 1 && !s.fadedOut_) {
            bind(s);
            if (s.distinctSlots_) {
                pose_.Apply(*s.clip_, s.curveSlots_, s.TimeInPass());
                return;
            }
        }
    }
    for (AnimationState* s : active_) {
        // A clip that has just faded out is sampled once more at weight 0, which returns the
        // transforms only it drove to their rest values.
        if (s->weight <= 0 && !s->fadedOut_)
            continue;
        bind(*s);
        pose_.Accumulate(*s->clip_, s->curveSlots_, s->TimeInPass(), std::max(0.0f, s->weight));
    }
    pose_.Write();
}

void Animation::PrefetchStage(int stage) const {
    switch (stage) {
        case 0:
            Prefetch(this, 3);
            break;
        case 1:
            Prefetch(active_.data());
            pose_.PrefetchSlots();
            break;
        default:
            for (const AnimationState* s : active_) {
                Prefetch(s);
                Prefetch(s->curveSlots_.data());
            }
            pose_.PrefetchTargets();
            break;
    }
}

// Only marks the states; each looks its curves up again when next sampled. Sample also calls this
// itself once the pose is stale.
void Animation::Rebind() {
    pose_.DropDeadSlots();
    for (auto& s : states_)
        s->bound_ = false;
}

// ---------------------------------------------------------------- hooks

void Animation::Awake() {
    SyncClips();
}

void Animation::AutoPlay() {
    // A clip that code started before Start is left running instead of being replaced by the
    // default.
    if (playAutomatically && clip && !isPlaying())
        Play(clip->name);
}

void Animation::Start() {
    // From here on OnEnable may autoplay; an enabling before Start leaves that to Start.
    started_ = true;
    AutoPlay();
}

void Animation::OnEnable() {
    scene().GetSystem<AnimationSystem>().Add(*this);
    if (started_)
        AutoPlay();  // re-enabled: the default clip plays again, as on the first start
}

// Leaves active_ and the times alone: a clip still running when disabled counts as playing on
// re-enabling, so AutoPlay lets it go on.
void Animation::OnDisable() {
    if (auto* sys = scene().FindSystem<AnimationSystem>())
        sys->Remove(*this);
}

}  // namespace horde
