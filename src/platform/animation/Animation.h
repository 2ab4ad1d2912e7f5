#pragma once
// Keyframed animation of an object and its children.
//
//   AnimationClip        a clip: name, length, wrap mode, curves (AnimationClip.h)
//   AnimationState       one clip's playback on one object: speed, time, normalised time,
//                        weight, wrap mode, enabled (AnimationState.h)
//   Animation            the component: plays, cross-fades and stops clips by name (below)
//   AnimationSystem      samples every enabled Animation once a frame (AnimationSystem.h)
//   LoadAnimationClip    reads content/animations/<name>.json (ClipLoader.h)
//   RegisterAnimationTypes  makes the component, its fields and clips known to content
//
// Playing rules. Play and CrossFade restart the clip from its beginning unless it is the
// clip already being played (and, for a once-clip, not yet ended): asking again for the clip
// that runs leaves it running. Play shows the clip alone at once; CrossFade brings it to full
// weight over the fade while every other clip fades to nothing and then stops. A once-clip
// that ends holds its last pose, reports a normalised time of 1 and no longer counts as
// playing. Stop leaves the pose where it is. Names that no clip has are ignored (false,
// null). Times and fades run on game time: a time scale of 0 freezes them.
//
// Clip events. An event at time t of a clip is called each time a playing state's time moves
// forward over t of a pass (from before t to t or after; an event at 0 is passed on the first
// advance after a start). A clip fading out calls no more events; a once-clip's events
// beyond its end are never passed again until it restarts.
#include <memory>
#include <string_view>
#include <vector>

#include "AnimationClip.h"
#include "AnimationState.h"
#include "AnimationSystem.h"
#include "Pose.h"
#include "platform/core/Component.h"

namespace horde {

class Animation : public Component {
  public:
    // Designer fields. Clips added to `clips` later are found by name; to swap a clip for
    // another of the same name, use AddClip.
    std::vector<AnimationClipRef> clips;
    AnimationClipRef clip;          // the default clip (also playable when not in `clips`)
    bool playAutomatically = true;  // play the default clip when the object starts

    Animation();
    ~Animation() override;

    bool Play();  // the default clip
    bool Play(std::string_view name);
    bool CrossFade(std::string_view name, float fadeLength = 0.3f);
    void Stop();
    bool Stop(std::string_view name);
    bool IsPlaying(std::string_view name);
    bool isPlaying() const;

    // Adds a clip, or replaces the clip of the same name (its state keeps its time and speed).
    void AddClip(AnimationClipRef c);
    AnimationClipRef GetClip(std::string_view name);
    int clipCount() const { return static_cast<int>(states_.size()); }

    AnimationState* State(std::string_view name);
    AnimationState* operator[](std::string_view name) { return State(name); }

    // Applies the pose of the current times without advancing them.
    void Sample();
    // Advances times and fades by dt game seconds, then applies the pose (AnimationSystem
    // calls this once a frame for every enabled Animation).
    void Advance(float dt);
    // Makes the calls of the clip events that Advance passed, in the order passed. The system
    // calls it once every character has been advanced, so a call that starts, stops or
    // creates animations never runs in the middle of the sweep. An event whose object or
    // component is gone is skipped.
    void FireEvents();
    // Looks every curve path up again on the next sample (after the children were rebuilt).
    // Transforms that stay driven keep their rest values.
    void Rebind();
    // Asks the memory system for what Advance reads, in the order the reads depend on each
    // other: 0 the component, 1 its lists (needs 0 loaded), 2 the playing clip's state and the
    // driven transforms (needs 1). The system calls the stages a few characters ahead.
    void PrefetchStage(int stage) const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AnimationState;
    friend class AnimationSystem;
    AnimationState* Find(std::string_view name);
    AnimationState& EnsureState(const AnimationClipRef& c);
    void SyncClips();  // a state for every clip of the designer fields
    void Activate(AnimationState& s);
    void Deactivate(AnimationState& s);
    void AutoPlay();

    void CollectEvents(const AnimationState& s, float from, float to);

    struct PassedEvent {
        std::shared_ptr<const AnimationClip> clip;  // keeps the event alive until it is called
        size_t index;
    };
    std::vector<PassedEvent> passedEvents_;
    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<AnimationState*> active_;  // the enabled states
    AnimationState* target_ = nullptr;     // the clip last asked for by Play or CrossFade
    PoseBinding pose_;
    size_t syncedClipCount_ = 0;  // the designer fields as SyncClips last saw them
    const AnimationClip* syncedDefault_ = nullptr;
    int systemIndex_ = -1;  // place in AnimationSystem's list while enabled
    bool started_ = false;
};

// Registers Animation (fields clips, clip, playAutomatically), the WrapMode enum and the
// "animation clip" asset loader with the content registry.
void RegisterAnimationTypes();

}  // namespace horde
