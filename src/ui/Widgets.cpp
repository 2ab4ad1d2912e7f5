/*
 * Handles presses and redraws for the menu widgets: paged help, one-time tips, the unit market and
 * a few small labels and links. The profile in ProFile::str_PlayerData is the shared state: tips
 * mark their flags in it, the buy button spends its coins and raises i_Car, and the market list
 * and selection mark are drawn from it. A purchase changes the profile first, then redraws what
 * depends on it, and saves last.
 */
#include "Widgets.h"

#include <algorithm>
#include <limits>

#include "GameBarManager.h"
#include "level/LevelHandler.h"
#include "platform/services/Application.h"
#include "platform/ui/Label.h"
#include "profile/ProFile.h"

namespace horde {

// ---------------------------------------------------------------- paged help

void UI_Help::Start() {
    if (!PageList.empty()) {
        iNumPageList = static_cast<int>(PageList.size());
        iCurentPage = 1;
    }
    UpdateList();
}

void UI_Help::OnEnable() {
    // Every opening starts at the first page.
    if (!PageList.empty()) {
        iNumPageList = static_cast<int>(PageList.size());
        // Must differ from iNextPage, or UpdateList would see no change and skip showing page 0.
        iCurentPage = 1;
        iNextPage = 0;
    }
    UpdateList();
}

void UI_Help::SetPage(int iDirect) {
    // Zero counts as back. With three pages the wanted page stays within 0..2, so a press at
    // either end changes nothing.
    if (iDirect > 0)
        iNextPage = std::max(0, std::min(iNextPage + 1, iNumPageList - 1));
    else
        iNextPage = std::max(iNextPage - 1, 0);
    UpdateList();
}

void UI_Help::UpdateList() {
    if (iNumPageList > 0 && iCurentPage != iNextPage) {
        iCurentPage = iNextPage;
        for (int i = 0; i < static_cast<int>(PageList.size()); ++i)
            ShowPanel(PageList[i], i == iCurentPage);
    }
    // Button 0 is hidden on the first page and button 1 on the last; a single page shows neither.
    if (mButtons.size() >= 2) {
        ShowPanel(mButtons[0], iCurentPage != 0);
        ShowPanel(mButtons[1], iCurentPage != iNumPageList - 1);
    }
}

void UI_HelpControl::OnClick() {
    if (UI_Help* h = m_UI_Help.get())
        h->SetPage(iListDirect);
}

// ---------------------------------------------------------------- tips

int32_t* HelpfulFlag(int tip) {
    structPlayerData& p = ProFile::str_PlayerData;
    // The pointers lead into the live profile, so a write through the result marks the tip. Index
    // 0 gives iShowHelpful_01 and 8 gives iShowHelpful_09; -1 or 9 gives null.
    int32_t* flags[] = {&p.iShowHelpful_01, &p.iShowHelpful_02, &p.iShowHelpful_03,
                        &p.iShowHelpful_04, &p.iShowHelpful_05, &p.iShowHelpful_06,
                        &p.iShowHelpful_07, &p.iShowHelpful_08, &p.iShowHelpful_09};
    return tip >= 0 && tip < 9 ? flags[tip] : nullptr;
}

bool UI_Helpful::SetHelpful() {
    const int tip = static_cast<int>(en_Helpful);
    int32_t* flag = HelpfulFlag(tip);
    if (!flag || *flag != 0)
        return false;
    Object* parent = m_HelpfulParent.get();
    // HelpfulFlag has already refused a negative tip, so the upper bound is enough. Failing here
    // leaves the flag at 0, and the tip can be tried again.
    const bool hasTemplate = tip < static_cast<int>(m_HelpfulPrefab.size()) && m_HelpfulPrefab[tip];
    if (!parent || !hasTemplate) {
        Warn("no template or parent for the tip");
        return false;
    }
    *flag = 1;
    if (Object* old = m_CurentHelpful.get())
        scene().Destroy(*old);
    Object* tipObject = scene().Instantiate(*m_HelpfulPrefab[tip], parent->transform().position(),
                                            Identity(), parent);
    m_CurentHelpful = Ref<Object>(tipObject);
    return tipObject != nullptr;
}

// ---------------------------------------------------------------- market

void UI_Market::OnEnable() {
    SetCarUnitList();
}

void UI_Market::SetCarUnitList() {
    // Entry 0 is always there; a damaged count shows as the nearest end of the list.
    const int64_t last = static_cast<int64_t>(m_CarUnitList.size()) - 1;
    // With four entries, i_Car 2 shows entries 0 to 2, and 9 is cut to 3. The inner max keeps the
    // upper bound at 0 for an empty list, since clamp needs ordered bounds.
    const int64_t bought =
        std::clamp<int64_t>(ProFile::str_PlayerData.i_Car, 0, std::max<int64_t>(last, 0));
    for (size_t e = 0; e < m_CarUnitList.size(); ++e) {
        CarUnit& u = m_CarUnitList[e];
        u.iCarUnitId = static_cast<int>(e);
        ShowPanel(u.m_CarUnitButton, static_cast<int64_t>(e) <= bought);
    }
}

bool UI_CarBuySelect::Sellable() const {
    const structPlayerData& p = ProFile::str_PlayerData;
    // The coins must exceed the price: a cost of 500 needs 501. The i_Car limit keeps the
    // increment in OnClick from overflowing.
    if (!b_Buy || i_Cost >= p.iCoins || p.i_Car >= std::numeric_limits<int32_t>::max())
        return false;
    const UI_Market* m = m_UI_Market.get();
    return !m || p.i_Car < m->unitsForSale();
}

void UI_CarBuySelect::Refresh() {
    if (b_Buy)
        ShowPanel(m_Gray, !Sellable());
}

void UI_CarBuySelect::OnEnable() {
    Refresh();
}

void UI_CarBuySelect::OnClick() {
    structPlayerData& p = ProFile::str_PlayerData;
    if (b_Buy) {
        // Past the last unit there is nothing to sell: no coins taken, nothing stored.
        if (!Sellable())
            return;
        p.iCoins -= i_Cost;
        // Buying does not select the new unit; i_SelectCar changes in the other branch.
        p.i_Car += 1;
        if (UI_Market* m = m_UI_Market.get())
            m->SetCarUnitList();
        Refresh();
        GameEvents::Of(*this).Post(HudRefresh{});
    } else {
        p.i_SelectCar = i_CurUnitId;
        if (LevelHandler* l = LevelHandler::instace.get())
            l->SetNewCar(i_CurUnitId);
    }
    // Reached after a purchase or a selection; a refused purchase has already returned and writes
    // nothing.
    ProFile::SaveCurentPlayer();
    ProFile::SaveProFile();
}

void UI_SelectedMark::Update() {
    // The mark's own widget and those drawn with it (its tick) come and go together.
    const bool on = ProFile::str_PlayerData.i_SelectCar == i_UnitId;
    // The widgets are switched, not the object, so Update keeps running and can turn the mark on
    // again.
    std::vector<Widget*> widgets;
    gameObject().GetComponentsInChildren(widgets, true);
    for (Widget* w : widgets)
        w->SetEnabled(on);
}

// ---------------------------------------------------------------- small ones

void UI_AvtoVersion::Start() {
    if (Label* l = s_Version.get())
        l->SetText(std::string(Application::version()));
}

void UI_OpenUrl::OnClick() {
    if (!Application::OpenURL(sUrlAdress))
        Warn("not opened: " + sUrlAdress);
}

}  // namespace horde
