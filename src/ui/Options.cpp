/*
 * Connects the option controls to the values they stand for. In each script Start finds the
 * control, subscribes OnValueChange to it and shows the current value, OnEnable shows it again at
 * later openings, and OnValueChange carries the player's choice to the profile, the running game
 * or the screen. Values are shown with a final argument of false, so that showing one does not
 * count as a change and write it back. The sound and music scripts share ApplySoundVolume and
 * ApplyMusicVolume, so a slider and a toggle for the same volume have the same effect.
 */
#include "Options.h"

#include <algorithm>

#include "platform/services/Haptics.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSound.h"
#include "profile/GameParameter.h"
#include "profile/ProFile.h"
#include "sfx/SoundManager.h"

namespace horde {

namespace {

// The control on the script's own object, unless the designer named one; the script then
// listens to its changes. Null (and nothing listens) when there is none.
template <class C, class S>
C* FindControl(S& script, Ref<C>& field) {
    // The control found is stored in the field, because OnEnable and OnValueChange look only
    // there.
    if (!field.get())
        field = Ref<C>(script.gameObject().template GetComponent<C>());
    C* control = field.get();
    // Each call adds one more binding, so a script calls this once, from Start; a second call
    // would run OnValueChange twice per change. The method is bound by its name, which therefore
    // has to be registered as bindable for the script's type.
    if (control)
        control->onChange.push_back(Binding::To(script, "OnValueChange"));
    return control;
}

void ApplySoundVolume(float v) {
    ProFile::str_ProFileData.OPTONS_dSoundVol = v;
    UiSound::SetVolume(static_cast<float>(ProFile::str_ProFileData.OPTONS_dSoundVol));
    GameParameter* gp = GameParameter::instace.get();
    if (gp)
        gp->fSoundVolume = v;
    // Told last, once GameParameter holds the new volume; without a GameParameter the value is
    // passed straight on.
    if (SoundManager* sm = SoundManager::instance.get())
        sm->ChangeSoundVolume(gp ? gp->fSoundVolume : v);
}

// No audio source is told here: level music follows the volume kept in GameParameter.
void ApplyMusicVolume(float v) {
    ProFile::str_ProFileData.OPTONS_dMusicVol = v;
    if (GameParameter* gp = GameParameter::instace.get())
        gp->fMusicVolume = v;
}

}  // namespace

// Also the key by which ItemsIndex finds a size again: 1920 by 1080 gives "1920x1080", and two
// entries of the same size give the same text.
std::string ResolutionText(const Resolution& r) {
    return std::to_string(r.width) + "x" + std::to_string(r.height);
}

void UI_OptionsMusicVol::Start() {
    FindControl(*this, _Volumeslider);
    // OnEnable skips a slider that is not known yet, so it has to run again after FindControl has
    // filled the field.
    OnEnable();
}

void UI_OptionsMusicVol::OnEnable() {
    if (Slider* s = _Volumeslider.get())
        s->SetValue(static_cast<float>(ProFile::str_ProFileData.OPTONS_dMusicVol), false);
}

// Nothing is saved at this point, as a drag can bring many changes; UI_ClosePanel::OnClick saves
// the profile when the options were the last kind of panel opened.
void UI_OptionsMusicVol::OnValueChange() {
    if (Slider* s = _Volumeslider.get())
        ApplyMusicVolume(s->value);
}

void UI_OptionsSoundVol::Start() {
    FindControl(*this, _Volumeslider);
    OnEnable();
}

void UI_OptionsSoundVol::OnEnable() {
    if (Slider* s = _Volumeslider.get())
        s->SetValue(static_cast<float>(ProFile::str_ProFileData.OPTONS_dSoundVol), false);
}

void UI_OptionsSoundVol::OnValueChange() {
    if (Slider* s = _Volumeslider.get())
        ApplySoundVolume(s->value);
}

void UI_TogleSound::Start() {
    FindControl(*this, _TogleSound);
    OnEnable();
}

void UI_TogleSound::OnEnable() {
    if (Toggle* t = _TogleSound.get()) {
        const double v = b_SoundOrMusic ? ProFile::str_ProFileData.OPTONS_dSoundVol
                                        : ProFile::str_ProFileData.OPTONS_dMusicVol;
        // Any volume but 0 shows as on. A slider value of 0.3 therefore reads as on, and switching
        // off and on again leaves 1, not 0.3.
        t->Set(v != 0, false);
    }
}

void UI_TogleSound::OnValueChange() {
    const Toggle* t = _TogleSound.get();
    if (!t)
        return;
    const float v = t->value ? 1.0f : 0.0f;
    if (b_SoundOrMusic)
        ApplySoundVolume(v);
    else
        ApplyMusicVolume(v);
    ProFile::SaveProFile();
}

void UI_TogleVibration::Start() {
    FindControl(*this, _TogleVibration);
    OnEnable();
}

// Any stored value but 0 is on here, unlike UI_Togle, where only 1 is.
void UI_TogleVibration::OnEnable() {
    if (Toggle* t = _TogleVibration.get())
        t->Set(ProFile::str_ProFileData.OPTONS_iVibration != 0, false);
}

void UI_TogleVibration::OnValueChange() {
    const Toggle* t = _TogleVibration.get();
    if (!t)
        return;
    ProFile::str_ProFileData.OPTONS_iVibration = t->value ? 1 : 0;
    // The new state is set before the sample pulse is asked for, and switching off asks for none.
    Haptics::SetEnabled(t->value);
    if (t->value)
        Haptics::Selection();
    ProFile::SaveProFile();
}

void UI_Togle::Start() {
    FindControl(*this, _TogleFullScreen);
    SetToggle();
}

void UI_Togle::OnEnable() {
    if (_TogleFullScreen.get())
        SetToggle();
}

void UI_Togle::SetToggle() {
    Toggle* t = _TogleFullScreen.get();
    if (!t)
        return;
    switch (en_ToggleType) {
        case TIME_BAR:
            b_ToggleState = ProFile::str_PlayerData.i_TimeLimit == 1;
            break;
        case SHOW_HELP:
            b_ToggleState = ProFile::str_PlayerData.iShowHelp == 1;
            break;
        // A switch of this type stands for no setting: it shows off, and OnValueChange stores
        // nothing for it.
        case DEFAULT:
            b_ToggleState = false;
            break;
    }
    t->Set(b_ToggleState, false);
}

void UI_Togle::OnValueChange() {
    const Toggle* t = _TogleFullScreen.get();
    if (!t)
        return;
    b_ToggleState = t->value;
    GameParameter* gp = GameParameter::instace.get();
    switch (en_ToggleType) {
        case SHOW_HELP:
            ProFile::str_PlayerData.iShowHelp = b_ToggleState ? 1 : 0;
            if (gp)
                gp->isHelpful = b_ToggleState;
            ProFile::SaveCurentPlayer();
            break;
        case TIME_BAR:
            ProFile::str_PlayerData.i_TimeLimit = b_ToggleState ? 1 : 0;
            if (gp)
                gp->b_UseTimeLimit = b_ToggleState;
            ProFile::SaveCurentPlayer();
            break;
        case DEFAULT:
            break;
    }
}

void UI_TogleFullScreen::Start() {
    FindControl(*this, _TogleFullScreen);
    OnEnable();
}

void UI_TogleFullScreen::OnEnable() {
    if (Toggle* t = _TogleFullScreen.get())
        t->Set(Screen::fullScreen(), false);
}

void UI_TogleFullScreen::OnValueChange() {
    // The current size is passed back unchanged, so only the mode switches.
    if (const Toggle* t = _TogleFullScreen.get())
        Screen::SetResolution(Screen::width(), Screen::height(), t->value);
}

void UI_PopUp_Resolution::OnEnable() {
    if (Label* l = l_CurentResolution.get())
        l->SetText(ResolutionText({Screen::width(), Screen::height()}));
}

void UI_PopUp_Resolution::Start() {
    OnEnable();
    // Holds the whole list, while the popup below gets only the sizes at least 1024 wide, so
    // positions in the two differ. With 800x600, 1024x768 and 1280x720 the popup's first item is
    // entry 1 here, which is why a choice is looked up by its text.
    resolutions = Screen::resolutions();
    PopupList* p = FindControl(*this, _PopupListResolution);
    if (!p)
        return;
    // Smaller sizes would crop the interface.
    for (const Resolution& r : resolutions)
        if (r.width >= 1024)
            p->items.push_back(ResolutionText(r));
}

// Leaves `index` alone when nothing matches, so the caller sets it to -1 beforehand.
void UI_PopUp_Resolution::ItemsIndex(const std::string& s_CurentString) {
    for (size_t i = 0; i < resolutions.size(); ++i)
        if (ResolutionText(resolutions[i]) == s_CurentString) {
            index = static_cast<int>(i);
            return;
        }
}

void UI_PopUp_Resolution::OnValueChange() {
    const PopupList* p = _PopupListResolution.get();
    if (!p)
        return;
    index = -1;
    if (Label* l = l_CurentResolution.get())
        l->SetText(p->value);
    ItemsIndex(p->value);
    // A text without a match changes the label only; the check also keeps -1 from being used as a
    // subscript.
    if (index != -1)
        Screen::SetResolution(resolutions[index].width, resolutions[index].height,
                              Screen::fullScreen());
}

// Also null for an empty reference or an object without a Label, so callers need a single test.
const Label* UI_PopUp_Diffficulty::DeffLabel(int i) const {
    if (i < 0 || i >= static_cast<int>(L_DeffList.size()))
        return nullptr;
    const Object* o = L_DeffList[i].get();
    return o ? o->GetComponent<Label>() : nullptr;
}

void UI_PopUp_Diffficulty::ShowName(int i) {
    Label* shown = l_CurentDifficulty.get();
    const Label* name = DeffLabel(i);
    if (!shown || !name)
        return;
    // The list's labels may never have been drawn: take the key, so the name is localised.
    if (!name->key.empty())
        shown->SetKey(name->key);
    else
        shown->SetText(name->text);
}

void UI_PopUp_Diffficulty::Start() {
    FindControl(*this, _PopupListDifficulty);
    OnEnable();
}

void UI_PopUp_Diffficulty::OnEnable() {
    iListCount = static_cast<int>(L_DeffList.size());
    PopupList* p = _PopupListDifficulty.get();
    // A stored difficulty past either list is shown as the nearest one and kept as it is.
    const int stored = ProFile::str_PlayerData.iDifficult;
    // The empty check comes first because std::clamp needs its lower bound not above its upper
    // one, and an empty list would give 0 and -1. With 3 items a stored 5 selects item 2; the name
    // below is clamped by its own list's length.
    if (p && !p->items.empty())
        p->Select(std::clamp(stored, 0, static_cast<int>(p->items.size()) - 1), false);
    if (iListCount > 0)
        ShowName(std::clamp(stored, 0, iListCount - 1));
}

void UI_PopUp_Diffficulty::ItemsIndex(const std::string& s_CurentString) {
    for (int i = 0; i < static_cast<int>(L_DeffList.size()); ++i)
        if (const Label* l = DeffLabel(i); l && l->text == s_CurentString) {
            index = i;
            return;
        }
}

void UI_PopUp_Diffficulty::OnValueChange() {
    const PopupList* p = _PopupListDifficulty.get();
    if (!p)
        return;
    // A negative index means no item is selected, and the stored difficulty then stays as it is.
    const int at = p->selectedIndex();
    if (at < 0)
        return;
    ShowName(at);
    if (GameParameter* gp = GameParameter::instace.get())
        gp->iDifficulty = at;
    ProFile::str_PlayerData.iDifficult = at;
    ProFile::SaveCurentPlayer();
}

}  // namespace horde
