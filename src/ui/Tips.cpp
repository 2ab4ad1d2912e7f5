#include "Tips.h"

#include "Cards.h"
#include "profile/GameParameter.h"
#include "profile/ProFile.h"

namespace horde {

namespace {
const bool kReset = ProcessState::RegisterReset([] { UI_Tips::instance.reset(); });

bool TipsOn() {
    if (const GameParameter* gp = GameParameter::instace.get())
        return gp->isHelpful;
    return ProFile::str_PlayerData.iShowHelp != 0;
}
}  // namespace

bool ReachTip(enum_Helpful tip) {
    if (UI_Tips* tips = UI_Tips::instance.get())
        return tips->Reach(tip);
    return false;
}

void UI_Tips::Awake() {
    (void)kReset;
    // The interface of an earlier scene keeps serving, and its tips with it.
    if (!instance.get()) {
        instance = Ref<UI_Tips>(this);
        GameEvents::Of(*this).Listen(*this, &UI_Tips::Hear);
    }
}

void UI_Tips::Hear(const GameEvent& event) {
    if (const auto* reached = std::get_if<TipReached>(&event); reached && instance.get() == this)
        Reach(reached->tip);
}

bool UI_Tips::Reach(enum_Helpful tip) {
    UI_Helpful* helpful = m_Helpful.get();
    if (!helpful || !TipsOn())
        return false;
    // A tip on show is read to its end: a moment reached meanwhile is not marked and shows
    // the next time play reaches it (the next crate, wall, level).
    if (helpful->m_CurentHelpful.get())
        return false;
    const int32_t* flag = HelpfulFlag(tip);
    if (!flag || *flag != 0)
        return false;
    helpful->en_Helpful = tip;
    if (!helpful->SetHelpful())
        return false;
    f_TimeLeft = f_ShowTime;
    return true;
}

void UI_Tips::MainMenuShown() {
    // The cards panel's own rule, so the tip never points at a card the panel greys out.
    if (const UI_CardsPanel* cards = m_CardsPanel.get())
        for (const Ref<UI_RewardCard>& ref : cards->m_RewardCards)
            if (const UI_RewardCard* card = ref.get(); card && card->Sellable()) {
                if (Reach(HELPFUL_08))
                    return;
                break;
            }
    if (const UI_CarBuySelect* buy = m_MarketBuy.get(); buy && buy->Sellable())
        Reach(HELPFUL_09);
}

void UI_Tips::Update() {
    UI_Helpful* helpful = m_Helpful.get();
    if (!helpful || !helpful->m_CurentHelpful.get())
        return;
    f_TimeLeft -= Time::unscaledDeltaTime;
    if (f_TimeLeft > 0)
        return;
    if (Object* shown = helpful->m_CurentHelpful.get())
        scene().Destroy(*shown);
    helpful->m_CurentHelpful.reset();
}

}  // namespace horde
