/*
 * Plays a sequence of up to three animation clips on a character, once, beginning when the level's
 * play has begun. The running step is held as a member function pointer, animationState, which
 * Update calls each frame; a null pointer means that nothing is running. Each handler polls its
 * clip's progress and passes on through Advance, which starts the next clip, sound and effect or
 * ends the sequence.
 */
#include "Npc_EnemyCutScenes.h"

#include "game/LevelView.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "profile/GameParameter.h"

namespace horde {

void Npc_EnemyCutScenes::Awake() {
    // Replaces whatever the designer assigned; both may be null, and their uses below check for
    // it.
    m_Animation = Ref<Animation>(GetComponent<Animation>());
    CutScenes_FX = Ref<AudioSource>(GetComponent<AudioSource>());
}

void Npc_EnemyCutScenes::Start() {
    b_WaitForPlay = !LevelPlayBegun();
    if (!b_WaitForPlay)
        Begin();
}

// Step 1, from the start of play (a level left on its menu keeps its figure still).
void Npc_EnemyCutScenes::Begin() {
    animationState = &Npc_EnemyCutScenes::Cut_scene_01;
    SetSpeed(cut_scene_01);
    // The designer makes step 1's clip the default one.
    if (Animation* anim = m_Animation.get())
        anim->Play();
    // Step 1 shows its effect only if its sound could be played.
    if (PlayStepSound(cut_scene_01))
        SpawnEffect(cut_scene_01);
}

void Npc_EnemyCutScenes::Update() {
    if (b_WaitForPlay) {
        if (!LevelPlayBegun())
            return;
        b_WaitForPlay = false;
        // Step 1's handler is then polled in this same frame, below.
        Begin();
    }
    if (animationState)
        (this->*animationState)();
}

void Npc_EnemyCutScenes::Cut_scene_01() {
    if (StepDone(cut_scene_01))
        Advance(cut_scene_02, &Npc_EnemyCutScenes::Cut_scene_02, true);
}

void Npc_EnemyCutScenes::Cut_scene_02() {
    if (StepDone(cut_scene_02))
        Advance(cut_scene_03, &Npc_EnemyCutScenes::Cut_scene_03, false);
}

void Npc_EnemyCutScenes::Cut_scene_03() {
    if (StepDone(cut_scene_03))
        End();
}

void Npc_EnemyCutScenes::End() {
    animationState = nullptr;
    if (Animation* anim = m_Animation.get())
        anim->Stop();
}

bool Npc_EnemyCutScenes::StepDone(const AnimationCutScenes& step) {
    Animation* anim = m_Animation.get();
    const AnimationState* state = anim ? anim->State(step.s_AnimationName) : nullptr;
    // With the default 0.95, a 2 s clip at normal speed is over after 1.9 s, leaving a tail to
    // blend from. When the Animation has no clip of that name the step does not count as over.
    return state && state->normalizedTime() > fMainIdleLenghtTime_01;
}

void Npc_EnemyCutScenes::Advance(AnimationCutScenes& next, AnimationHandle handler,
                                 bool effectNeedsSound) {
    // A step switched off ends the whole sequence: with step 2 off, step 3 does not play even if
    // it is on.
    if (!next.bUseCurentAnimation) {
        End();
        return;
    }
    animationState = handler;
    if (Animation* anim = m_Animation.get())
        anim->CrossFade(next.s_AnimationName, f_CrossFadeTime);
    SetSpeed(next);
    // Step 2's effect goes with its sound; step 3's comes whenever it has one.
    const bool sounded = PlayStepSound(next);
    // The sound is tried before this test, so it plays whichever way the effect is decided.
    if (sounded || !effectNeedsSound)
        SpawnEffect(next);
}

bool Npc_EnemyCutScenes::PlayStepSound(const AnimationCutScenes& step) {
    AudioSource* source = CutScenes_FX.get();
    if (!source || !step.a_Clip)
        return false;
    // Without game parameters the source keeps its own volume.
    if (const GameParameter* gp = GameParameter::instace.get())
        source->volume = gp->fSoundVolume;
    source->clip = step.a_Clip;
    source->PlayOneShot(step.a_Clip, source->volume);
    return true;
}

void Npc_EnemyCutScenes::SpawnEffect(const AnimationCutScenes& step) {
    // Placed where the character stands now, without taking over its rotation.
    if (const Template* fx = step.m_Sfx.get())
        scene().Instantiate(*fx, transform().position(), Identity());
}

void Npc_EnemyCutScenes::SetSpeed(const AnimationCutScenes& step) {
    if (Animation* anim = m_Animation.get())
        if (AnimationState* state = anim->State(step.s_AnimationName))
            state->speed = step.speedAnimation;
}

}  // namespace horde
