/*
 * Sells horde members for coins and pays coins for watched videos, one card each, with a panel
 * that refreshes the cards together. A click leads to Buy or RequestVideo; a video's reward comes
 * later, through the ads callback. Both paths change the coins in ProFile, save, and then have the
 * panel redraw its cards from the new balance. ResetCard stores its verdict in b_Reward and
 * b_ResetTwiner, which OnClick and the panel's opening read.
 */
#include "Cards.h"

#include <fmt/format.h>
#include <algorithm>
#include <limits>

#include "GameBarManager.h"
#include "Tweens.h"
#include "ads/AdsHandler.h"
#include "horde/Npc_AI.h"
#include "level/Formation.h"
#include "level/LevelHandler.h"
#include "platform/ui/Label.h"
#include "platform/ui/ModelView.h"
#include "platform/ui/Tween.h"
#include "profile/GameParameter.h"
#include "profile/ProFile.h"

namespace horde {

int64_t MaxHordeMembers() {
    // The largest possible argument asks for the widest row; a half width of 4 gives 2 * 4 + 1 = 9
    // columns, times the number of rows.
    return static_cast<int64_t>(2 * FormationHalfWidth(std::numeric_limits<int64_t>::max()) + 1) *
           kMaxFormationRows;
}

namespace {

void SetShown(const Ref<Object>& o, bool shown) {
    if (Object* obj = o.get())
        obj->SetActive(shown);
}

// SaveProgress of the run's parameters, or the same two steps without them.
void SaveProgress() {
    // Returns after the first branch, so the profile is not saved a second time by the fallback.
    if (GameParameter* gp = GameParameter::instace.get()) {
        gp->SaveProgress();
        return;
    }
    ProFile::SaveCurentPlayer();
    ProFile::SaveProFile();
}

void RequestHudUpdate(const Component& from) {
    GameEvents::Of(from).Post(HudRefresh{});
}

}  // namespace

void UI_RewardCard::Awake() {
    Ads::AddListener(*this);
}

void UI_RewardCard::OnDestroy() {
    Ads::RemoveListener(*this);
}

void UI_RewardCard::OnAdsReady(const std::string& placement) {
    Log::Write("UI_RewardCard: OnAdsReady");
    if (placement == AdsHandler::RewardedPlacement()) {
        Log::Write("UI_RewardCard: the rewarded video is ready");
        // Only the video card depends on the service; coins cards depend on the profile alone.
        if (isVideoCard())
            ResetCard();
    }
}

void UI_RewardCard::OnAdsFinished(const std::string& placement, AdsResult result) {
    if (placement != AdsHandler::RewardedPlacement())
        return;
    if (videoRequested_) {
        // Cleared whatever the result, so an unfinished video pays nothing and the card can ask
        // again. Clearing it before paying also keeps one request from paying twice.
        videoRequested_ = false;
        if (result == AdsResult::Finished)
            PayVideoReward();
    }
    if (isVideoCard())
        ResetCard();  // the video is gone until the service has loaded the next one
}

bool UI_RewardCard::Sellable() const {
    if (isVideoCard())
        return false;
    // A price equal to the coins held does not sell; nor does a member the grid cannot stand.
    const int kind = static_cast<int>(en_CardType);
    // The range test comes first because it guards the array read after it. The int32 limit leaves
    // room for the increment in Buy.
    const bool room = kind >= 0 && kind < ProFile::NUM_QUEST_RECORD &&
                      ProFile::iQuestState[kind] < std::numeric_limits<int32_t>::max() &&
                      ProFile::TotalHordeCount() < MaxHordeMembers();
    // The comparison is strict: with a price of 75, holding 75 coins is not enough, while 76 buys
    // and leaves 1.
    return room && i_CardCost < ProFile::str_PlayerData.iCoins;
}

void UI_RewardCard::Start() {
    if (Label* l = l_CardName.get())
        l->SetKey(s_CardName);
}

bool UI_RewardCard::VideoReady() const {
    return Ads::IsReady(AdsHandler::RewardedPlacement());
}

void UI_RewardCard::ResetCard() {
    if (isVideoCard()) {
        SetShown(m_CoinsCost, true);
        if (Label* l = l_CoinsCost.get())
            l->SetText("+" + std::to_string(i_CardCost));
        // Greyed while no video can play, as a tap would then do nothing.
        const bool ready = VideoReady();
        SetShown(m_Gray, !ready);
        if (Label* l = l_Buy.get())
            l->SetEnabled(ready);
        b_ResetTwiner = ready;
        // Leaves b_Reward as the scene set it; the lines below overwrite it for coins cards only.
        return;
    }
    if (Label* l = l_CoinsCost.get())
        l->SetNumber(i_CardCost);
    ShowKind();
    const bool affordable = Sellable();
    b_Reward = !affordable;
    if (Label* l = l_Buy.get())
        l->SetEnabled(affordable);
    SetShown(m_CoinsCost, true);
    SetShown(m_Gray, !affordable);
    if (Label* l = l_CoinsCost.get())
        l->color = Color{0, 0, 0, affordable ? 1.0f : 0.4f};
    b_ResetTwiner = affordable;
}

void UI_RewardCard::ShowKind() {
    // Reached only for coins cards, whose type value doubles as the index into both the profile's
    // counts and the level's template list.
    const int kind = static_cast<int>(en_CardType);
    if (Label* l = l_Owned.get())
        l->SetText("x" + std::to_string(ProFile::iQuestState[kind]));
    const LevelHandler* lh = LevelHandler::instace.get();
    const TemplateRef t = lh && kind < static_cast<int>(lh->m_NpcPrefabsList.size())
                              ? lh->m_NpcPrefabsList[static_cast<size_t>(kind)]
                              : nullptr;
    if (ModelView* picture = m_Picture.get())
        picture->model = t;
    Label* stats = l_Stats.get();
    // ResetCard runs often, so the template is built again only when it differs from the one the
    // label was read from.
    if (!t || !stats || t.get() == statsOf_)
        return;
    // The template's own designer values: built aside, without running a hook, and gone
    // again before anything else runs.
    statsOf_ = t.get();
    // A local scene that ends with this function, so npc must be read before the return and not be
    // kept.
    Scene aside;
    const std::vector<Object*> roots = t->Build(aside, nullptr);
    const Npc_AI* npc = roots.empty() ? nullptr : roots.front()->GetComponent<Npc_AI>();
    // Values are rounded to whole numbers, so 99.6 life shows as 100. A template whose first root
    // has no Npc_AI gives an empty text.
    stats->SetText(
        npc ? fmt::format("\u2665 {:.0f}   \u2694 {:.0f}", npc->fLifePoints, npc->fDemagePoints)
            : std::string());
}

void UI_RewardCard::SetResetTwiner(float f_Delay, bool b_Enable) {
    TweenScale* t = gameObject().GetComponent<TweenScale>();
    if (!t)
        return;
    t->startDelay = f_Delay;
    // Rewound even when it is being disabled, so a card that does not pop is not left halfway
    // through an earlier one.
    t->Rewind();
    t->SetEnabled(b_Enable);
}

void UI_RewardCard::OnClick() {
    // The video card never sells, whatever its b_Reward says: a purchase of kind 9 would
    // write a loot flag of the profile.
    if (isVideoCard()) {
        if (VideoReady())
            RequestVideo();
    } else if (!b_Reward)
        Buy();
}

void UI_RewardCard::Buy() {
    // The card's own look at the price: b_Reward is only as fresh as the panel's last refresh.
    if (!Sellable()) {
        // The card looked buyable but no longer is, so it is redrawn and nothing is charged.
        ResetCard();
        return;
    }
    SetResetTwiner(0, true);
    const int kind = static_cast<int>(en_CardType);
    // The count and the coins both change before SaveProgress, so one save holds the whole
    // purchase. The horde rebuild and the redraws follow, as they work from the new values.
    ProFile::iQuestState[kind] += 1;
    int32_t& coins = ProFile::str_PlayerData.iCoins;
    // Worked out in 64 bits and held at 0 or above: 100 coins at a price of 75 leave 25.
    coins = static_cast<int32_t>(std::max<int64_t>(0, int64_t{coins} - i_CardCost));
    SaveProgress();
    if (Object* plus = m_PlusOne.get()) {
        plus->SetActive(true);
        std::vector<Tween*> tweens;
        plus->GetComponents(tweens);
        for (Tween* t : tweens) {
            // Rewinding lets a second purchase restart a "+1" that is still moving.
            t->Rewind();
            t->SetEnabled(true);
        }
    }
    // The whole panel is refreshed, since the coins just spent may put other cards out of reach
    // too.
    if (UI_CardsPanel* p = m_CardsPanel.get())
        p->UpdateCards();
    if (LevelHandler* lh = LevelHandler::instace.get())
        lh->ResetNps();
    if (GameBarManager* bar = GameBarManager::instance.get())
        bar->NoteNewMember();
    RequestHudUpdate(*this);
}

void UI_RewardCard::RequestVideo() {
    SetResetTwiner(0, true);
    // Takes Show's answer, so a refused request leaves the flag false: a later tap can try again,
    // and another listener's video is not paid here.
    if (!videoRequested_)
        videoRequested_ = Ads::Show(AdsHandler::RewardedPlacement());
    Log::Write("StartRewarded()");
}

void UI_RewardCard::PayVideoReward() {
    int32_t& coins = ProFile::str_PlayerData.iCoins;
    // The sum is made in 64 bits and capped, so 2147483600 coins plus 75 end at 2147483647 instead
    // of overflowing.
    coins = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{coins} + i_CardCost, 0, std::numeric_limits<int32_t>::max()));
    // Without a GameParameter the counter restart and the HUD update are skipped, but the coins
    // are still paid and saved.
    if (GameParameter* gp = GameParameter::instace.get()) {
        gp->iVideoRewardsCounter = gp->iVideoRewardsStart;
        RequestHudUpdate(*this);
    }
    SaveProgress();
    if (UI_CardsPanel* p = m_CardsPanel.get())
        p->UpdateCards();
}

void UI_CardsPanel::UpdateCards() {
    for (const Ref<UI_RewardCard>& c : m_RewardCards)
        if (UI_RewardCard* card = c.get())
            card->ResetCard();
}

void UI_CardsPanel::OnEnable() {
    // Must come before the loop, which reads the b_ResetTwiner that ResetCard sets.
    UpdateCards();
    float delay = 0.2f;
    for (const Ref<UI_RewardCard>& c : m_RewardCards) {
        UI_RewardCard* card = c.get();
        if (!card)
            continue;
        if (card->b_ResetTwiner) {
            card->SetResetTwiner(delay, true);
            // Only a usable card moves the delay on, so greyed cards leave no gap: with the first
            // and third of three usable, they pop at 0.2 s and 0.5 s.
            delay += 0.3f;
        } else {
            card->SetResetTwiner(0, false);
        }
    }
}

}  // namespace horde
