/*
 * Steps the splash through its fades with iFaderState, where tween-end callbacks and the countdown
 * in Update each trigger the next stage.
 */
#include "SplashScreen.h"

#include "ScreenFader.h"
#include "platform/input/Input.h"

namespace horde {

void SplashScreen::Update() {
    if (iFaderState == 1) {
        f_Time -= Time::deltaTime;
        if (f_Time < 0) {
            // Leaving state 1 stops the countdown, so SetFadeIn runs once; otherwise each later
            // frame would restart the fade.
            iFaderState = 2;
            SetFadeIn();
        }
    }
    if (Input::GetButtonDown("Fire1"))
        SceneManager::LoadScene(s_Screen);
}

void SplashScreen::SetFadeOut() {
    if (Object* o = m_FadeOut.get())
        RestartFade(*o);
    if (Object* o = m_FadeIn.get())
        o->SetActive(false);
}

void SplashScreen::SetFadeIn() {
    if (Object* o = m_FadeIn.get())
        RestartFade(*o);
    if (Object* o = m_FadeOut.get())
        o->SetActive(false);
}

void SplashScreen::FadeOutFinished() {
    if (Object* o = m_FadeOut.get())
        o->SetActive(false);
    iFaderState = 1;
}

void SplashScreen::FadeInFinished() {
    SceneManager::LoadScene(s_Screen);
}

}  // namespace horde
