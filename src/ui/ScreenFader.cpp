/*
 * Switches between two overlays so that starting one fade hides the other, with the tween-end
 * callbacks finishing the job; RestartFade is shared with the splash screen.
 */
#include "ScreenFader.h"

#include "Tweens.h"
#include "profile/GameParameter.h"

namespace horde {

bool RestartFade(Object& overlay) {
    overlay.SetActive(true);
    return RestartTween(overlay.GetComponent<TweenAlpha>());
}

void UI_ScreenFader::SetFadeOut() {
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
    const GameParameter* gp = GameParameter::instace.get();
    // The null test comes first, so s_NextLevel is read only when a GameParameter exists.
    if (!gp || !SceneManager::LoadScene(gp->s_NextLevel))
        Log::Write("UI_ScreenFader: no scene to load");
}

}  // namespace horde
