#pragma once
// The small widget scripts of the interface: the paged help with its back and forward
// buttons, the one-time tips, the market of units, the version label and the web-address
// button. They read and write the player record and leave all layout to the scene.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "game/Helpful.h"
#include "platform/core/Core.h"

namespace horde {

class Label;

class UI_Help : public Component {
  public:
    std::vector<Ref<Object>> PageList;  // the pages, in order
    int iNumPageList = 0;
    int iCurentPage = 0;                // the page on show
    int iNextPage = 0;                  // the page the buttons asked for
    std::vector<Ref<Object>> mButtons;  // 0: back, 1: forward

    // One page forward (iDirect > 0) or back, never past either end.
    void SetPage(int iDirect);
    // Shows the asked-for page alone; back only off the first page, forward only off the last.
    void UpdateList();

    void Start() override;
    void OnEnable() override;
};

class UI_HelpControl : public Component {
  public:
    Ref<UI_Help> m_UI_Help;  // may be empty: the click does nothing
    int iListDirect = 1;     // > 0 forward, else back
    void OnClick() override;
};

// The record's flag of a tip (iShowHelpful_01 for HELPFUL_01 ...); null for a value that is no
// tip.
int32_t* HelpfulFlag(int tip);

// One tip, shown once per profile.
class UI_Helpful : public Component {
  public:
    enum_Helpful en_Helpful = HELPFUL_01;
    std::vector<TemplateRef> m_HelpfulPrefab;  // by enum_Helpful
    Ref<Object> m_HelpfulParent;
    Ref<Object> m_CurentHelpful;

    // Shows the tip when the profile has not seen it: marks it seen (in memory) and puts its
    // template under the parent. True when a tip object was made. A tip that is no tip, or has
    // no template or parent, shows nothing and marks nothing.
    bool SetHelpful();
    // SetHelpful for the scene's bindings, which take no answer.
    void ShowHelpful() { SetHelpful(); }
};

class UI_Market : public Component {
  public:
    struct CarUnit {
        int iCarUnitId = 0;
        Ref<Object> m_CarUnitButton;
        Ref<Object> m_CarUnit;
    };
    std::vector<CarUnit> m_CarUnitList;

    // Numbers the entries and shows the buttons of entry 0 and of every unit bought. A damaged
    // i_Car (negative, huge) shows only entry 0, or every entry, and stays as stored.
    void SetCarUnitList();
    // Units there are to buy: the entries past entry 0.
    int64_t unitsForSale() const { return std::max<int64_t>(0, std::ssize(m_CarUnitList) - 1); }
    void OnEnable() override;
};

class UI_CarBuySelect : public Component {
  public:
    int i_CurUnitId = 0;
    bool b_Buy = false;  // buys the next unit; otherwise selects i_CurUnitId
    int i_Cost = 1000;   // coins
    Ref<UI_Market> m_UI_Market;
    Ref<Object> m_Gray;  // grey cover of a buy button that sells nothing now; may be empty

    // A buy button that would sell now: its price below the coins held, and a unit of the
    // market's list still to buy (with no market, no end is known).
    bool Sellable() const;
    // Shows the grey cover exactly when a buy button does not sell.
    void Refresh();
    void OnEnable() override;
    void OnClick() override;
};

// The mark on the market's selected unit: its widgets (its own and its children's) are drawn
// while the player's selected unit is `i_UnitId`, so the market shows which one is chosen (a
// choice it keeps, and nothing in play reads).
class UI_SelectedMark : public Component {
  public:
    int i_UnitId = 0;
    void Update() override;
};

// The label shows the program's version.
class UI_AvtoVersion : public Component {
  public:
    Ref<Label> s_Version;
    void Start() override;
};

// Opens its address (http and https only; the platform refuses the rest).
class UI_OpenUrl : public Component {
  public:
    std::string sUrlAdress;
    void OnClick() override;
};

}  // namespace horde
