#pragma once
// The scripts behind the option controls. Each sits on its control's object, finds the
// control there when it starts, shows the current value whenever its panel opens (from the profile,
// or the screen for the display controls) and writes a change back into the profile and the running
// game at once. The toggles of sound, music and vibration store the profile at once; the switches
// of help and time limit and the difficulty go into the player record (stored with the next
// save); the volume sliders wait for the options panel's close button. Full screen and
// resolution stay with the platform.
//
// Reading a value never writes it back: a stored value outside what a control can show (a
// help switch of 2, a difficulty past the list) is shown clamped and kept as it is until the
// player changes the control.
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/core/EnumTable.h"
#include "platform/render/Screen.h"

namespace horde {

class Label;
class PopupList;
class Slider;
class Toggle;

enum enumToggleType : int32_t { DEFAULT = 0, TIME_BAR = 1, SHOW_HELP = 2 };
inline constexpr EnumMember<enumToggleType> kToggleTypeMembers[] = {
    {"DEFAULT", DEFAULT}, {"TIME_BAR", TIME_BAR}, {"SHOW_HELP", SHOW_HELP}};
static_assert(InValueOrder(kToggleTypeMembers));

class UI_OptionsMusicVol : public Component {
  public:
    Ref<Slider> _Volumeslider;
    void Start() override;
    // Shows the stored value (the screen's, for the display controls) at every opening.
    void OnEnable() override;
    void OnValueChange();
};

class UI_OptionsSoundVol : public Component {
  public:
    Ref<Slider> _Volumeslider;
    void Start() override;
    // Shows the stored value (the screen's, for the display controls) at every opening.
    void OnEnable() override;
    void OnValueChange();
};

// Sound effects (b_SoundOrMusic) or music on and off: on is full volume, off is silence.
class UI_TogleSound : public Component {
  public:
    Ref<Toggle> _TogleSound;
    bool b_SoundOrMusic = true;
    void Start() override;
    // Shows the stored value (the screen's, for the display controls) at every opening.
    void OnEnable() override;
    void OnValueChange();
};

class UI_TogleVibration : public Component {
  public:
    Ref<Toggle> _TogleVibration;
    void Start() override;
    // Shows the stored value (the screen's, for the display controls) at every opening.
    void OnEnable() override;
    void OnValueChange();
};

// A profile switch: the time limit or the help tips.
class UI_Togle : public Component {
  public:
    Ref<Toggle> _TogleFullScreen;
    bool b_ToggleState = false;
    enumToggleType en_ToggleType = DEFAULT;

    // Shows the switch's stored value: exactly 1 is on, anything else off.
    void SetToggle();
    void Start() override;
    void OnEnable() override;
    void OnValueChange();
};

class UI_TogleFullScreen : public Component {
  public:
    Ref<Toggle> _TogleFullScreen;
    void Start() override;
    // Shows the stored value (the screen's, for the display controls) at every opening.
    void OnEnable() override;
    void OnValueChange();
};

class UI_PopUp_Resolution : public Component {
  public:
    Ref<PopupList> _PopupListResolution;
    Ref<Label> l_CurentResolution;
    std::vector<Resolution> resolutions;  // the platform's, in its order
    int index = -1;                       // of the chosen one in `resolutions`, or -1

    // The first entry of `resolutions` whose "WxH" is the text goes into `index`.
    void ItemsIndex(const std::string& s_CurentString);
    void Start() override;
    // Shows the stored value (the screen's, for the display controls) at every opening.
    void OnEnable() override;
    void OnValueChange();
};

class UI_PopUp_Diffficulty : public Component {
  public:
    Ref<PopupList> _PopupListDifficulty;
    Ref<Label> l_CurentDifficulty;
    std::vector<Ref<Object>> L_DeffList;  // one label object per difficulty, in item order
    int iListCount = 0;
    int index = -1;

    // The first entry of L_DeffList whose label reads the text goes into `index`.
    void ItemsIndex(const std::string& s_CurentString);
    void Start() override;
    // Shows the stored value (the screen's, for the display controls) at every opening.
    void OnEnable() override;
    void OnValueChange();

  private:
    const Label* DeffLabel(int i) const;  // null past the list
    void ShowName(int i);
};

// "WxH" in decimal, no spaces.
std::string ResolutionText(const Resolution& r);

}  // namespace horde
