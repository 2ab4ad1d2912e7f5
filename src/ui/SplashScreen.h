#pragma once
// The opening splash: reveals itself, holds for `f_Time` seconds, covers itself and loads the
// menu scene; a press of "Fire1" skips straight to it. The ends of the two fade tweens are
// bound in the scene to FadeOutFinished and FadeInFinished.
#include <string>

#include "platform/core/Core.h"

namespace horde {

class SplashScreen : public Component {
  public:
    Ref<Object> m_FadeOut;  // reveals the splash (its alpha tween)
    Ref<Object> m_FadeIn;   // covers it
    std::string s_Screen = "GameMenu";
    float f_Time = 2;     // seconds held between the fades
    int iFaderState = 0;  // 0 revealing, 1 holding, 2 covering

    void Start() override { SetFadeOut(); }
    void Update() override;
    void SetFadeOut();
    void SetFadeIn();
    void FadeOutFinished();
    void FadeInFinished();
};

}  // namespace horde
