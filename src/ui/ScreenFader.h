#pragma once
// The full-screen fader that covers scene changes: two overlays, each with an alpha tween whose
// end the scene binds back here (FadeOutFinished, FadeInFinished).
#include "platform/core/Core.h"

namespace horde {

class UI_ScreenFader : public Component {
  public:
    Ref<Object> m_FadeOut;  // fades the screen from black to the scene
    Ref<Object> m_FadeIn;   // fades the scene to black

    void Start() override { SetFadeOut(); }
    void SetFadeOut();
    void SetFadeIn();
    void FadeOutFinished();
    // The screen is black: loads the scene named by GameParameter.s_NextLevel, as soon as
    // the music fading out (the main-menu button's) is silent.
    void FadeInFinished();
    void Update() override;

    bool b_LoadPending = false;  // black, waiting for the music to end its fade
};

// Shows `overlay` and plays its alpha tween again from the beginning; false when the
// overlay has no alpha tween (it is shown all the same).
bool RestartFade(Object& overlay);

}  // namespace horde
