#pragma once
// The scripts the designer puts on the interface's buttons: opening and closing panels with a
// two-level way back, pausing and resuming, starting play, leaving for the main menu, going on
// from a results panel, quitting. Each acts when its button is clicked (the acceleration
// control when it is pressed) and keeps nothing of its own but its designer settings; the
// shared navigation state lives in GameBarManager. Every reference may be left empty and is
// skipped then.
#include "UiEnums.h"
#include "platform/core/Core.h"

namespace horde {

// Pausing: GameParameter.pause and the time scale 0. Resuming: both back (time scale 1).
void PauseGame();
void ResumeGame();

// Fills GameBarManager's parent slots by `iMemoryPanel`: 0 or less forgets both, 1 remembers
// `parent` as the first-level parent, 2 as the second-level one, 3 or more changes nothing.
void RememberParents(int iMemoryPanel, const Ref<Object>& parent);

class UI_OpenPanel : public Component {
  public:
    Ref<Object> OpenPanel;
    Ref<Object> ClosePanel_1;  // also the parent remembered for the way back
    Ref<Object> ClosePanel_2;
    enumOpenPanel en_OpenPanelType = PANEL_SELECT_DEFAULT;
    int iMemoryPanel = 0;

    void OnClick() override;
};

class UI_ClosePanel : public Component {
  public:
    Ref<Object> ClosePanel;

    // Hides the panel, brings back one remembered parent (the second-level one first), and
    // saves the options while they were the last kind opened; the pause stays as it was.
    void OnClick() override;
};

// The play button of the main menu.
class UI_Play : public Component {
  public:
    Ref<Object> ClosePanel_1;  // the main menu, also the parent remembered
    Ref<Object> OpenPanel_1;
    Ref<Object> OpenPanel_2;
    int iMemoryPanel = 0;

    void OnClick() override;
};

// A results button: continues a failed level (recovery), replays it, or banks the level and
// loads the next one from the level list.
class UI_NextLevel : public Component {
  public:
    Ref<Object> ClosePanel_1;  // the results panel
    bool b_Recovery = false;
    bool b_ExitToMainMenu = false;  // the next level opens on the main menu, not the HUD
    bool b_CoinsReward = false;     // bank the level's coins twice

    void OnClick() override;
};

// The way on from the campaign-complete panel: closes it and loads the profile's level, which
// the results button that finished the last level has already stored.
class UI_CampaignComplete : public Component {
  public:
    Ref<Object> ClosePanel_1;  // the campaign-complete panel

    void OnClick() override;
};

class UI_ApplicationQuit : public Component {
  public:
    void OnClick() override;
};

// Forwards a press to the live level handler (which does nothing with it).
class UI_Acceleration : public Component {
  public:
    void OnPress(bool down) override;
};

// A marker for the play button's art: it has no behaviour.
class UI_PlayButton : public Component {};

}  // namespace horde
