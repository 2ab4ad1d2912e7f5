#pragma once
// A short scripted sequence on a character: up to three clips played one after the other,
// each cross-faded from the one before once it has played most of its length, each with an
// optional sound and effect. Step 1 is the Animation's default clip and always plays; steps 2
// and 3 play when the designer switched them on. It plays once and ends by stopping the
// Animation.
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Core.h"

namespace horde {

class Animation;
class AudioSource;

class Npc_EnemyCutScenes : public Component {
  public:
    // One step of the sequence.
    struct AnimationCutScenes {
        std::string s_AnimationName;       // a clip of the Animation
        float speedAnimation = 1;          // its playback speed
        bool bUseCurentAnimation = false;  // the step is played (read for steps 2 and 3)
        AudioClipRef a_Clip;               // played once as the step begins (optional)
        TemplateRef m_Sfx;                 // effect cloned as the step begins (optional)
    };
    // The handler of the running step, called every frame.
    using AnimationHandle = void (Npc_EnemyCutScenes::*)();

    // ---- designer values
    float f_CrossFadeTime = 0.2f;  // s
    AnimationCutScenes cut_scene_01, cut_scene_02, cut_scene_03;
    Ref<Animation> m_Animation;            // the object's own (taken when created)
    float fMainIdleLenghtTime_01 = 0.95f;  // fraction of a clip after which its step is over
    Ref<AudioSource> CutScenes_FX;         // the object's own (taken when created)

    // ---- runtime
    AnimationHandle animationState = nullptr;
    bool b_WaitForPlay = false;  // step 1 waits for the level's play to begin

    void Awake() override;
    void Start() override;
    void Update() override;

    // The step handlers: each waits for its clip to pass fMainIdleLenghtTime_01, then moves to
    // the next step or, when there is none, stops the Animation.
    void Cut_scene_01();
    void Cut_scene_02();
    void Cut_scene_03();

  private:
    void Begin();
    bool StepDone(const AnimationCutScenes& step);
    // The sequence is over: the Animation stops and no handler runs any more.
    void End();
    // Moves from the running step to `next` (handler `handler`), or ends the sequence.
    void Advance(AnimationCutScenes& next, AnimationHandle handler, bool effectNeedsSound);
    // Plays a step's clip once on the source; false when there is no source or no clip.
    bool PlayStepSound(const AnimationCutScenes& step);
    void SpawnEffect(const AnimationCutScenes& step);
    void SetSpeed(const AnimationCutScenes& step);
};

}  // namespace horde
