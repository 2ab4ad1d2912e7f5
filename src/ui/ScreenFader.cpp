/*
 * Covers and uncovers the screen with two overlays; the end of the covering fade sets
 * b_LoadPending, and Update then holds the scene load until the music is silent.
 */
#include "ScreenFader.h"

#include "Tweens.h"
#include "profile/GameParameter.h"
#include "sfx/LevelMusic.h"

namespace horde {

bool RestartFade(Object& overlay) {
    overlay.SetActive(true);
    return RestartTween(overlay.GetComponent<TweenAlpha>());
}

void UI_ScreenFader::SetFadeOut() {
    // Drops a load still waiting from an earlier fade to black.
    b_LoadPending = false;
    if (Object* o = m_FadeOut.get())
        RestartFade(*o);
    if (Object* o = m_FadeIn.get())
        o->SetActive(false);
}

void UI_ScreenFader::SetFadeIn() {
    if (Object* o = m_FadeIn.get())
        RestartFade(*o);
    if (Object* o = m_FadeOut.get())
        o->SetActive(false);
}

void UI_ScreenFader::FadeOutFinished() {
    if (Object* o = m_FadeOut.get())
        o->SetActive(false);
}

void UI_ScreenFader::FadeInFinished() {
    b_LoadPending = true;
    // Tried at once, so with no music fading the load starts immediately.
    Update();
}

void UI_ScreenFader::Update() {
    if (!b_LoadPending)
        return;
    // A scene change cuts the music: the fade-out is heard to its end first.
    if (const LevelMusic* music = LevelMusic::instance.get(); music && music->FadingOut())
        return;
    // Cleared before loading, so a failed load warns once, not every frame.
    b_LoadPending = false;
    const GameParameter* gp = GameParameter::instace.get();
    if (!gp || !SceneManager::LoadScene(gp->s_NextLevel))
        Warn("no scene to load");
}

}  // namespace horde
