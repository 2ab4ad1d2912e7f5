#pragma once
// The horde cards. A zombie card sells one more member of its kind for coins, for good: the
// count lives in the profile and the standing horde is rebuilt at once. The video card pays
// coins for a rewarded video watched to its end. The panel refreshes every card when it
// opens and pops the usable ones one after another.
//
// A card listens to the ads service from its creation to its destruction and pays only for
// the end of a rewarded video it asked for itself, once per request: an interstitial or
// another listener's video pays nothing here, and a second click while one plays asks for
// no second one.
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/core/EnumTable.h"
#include "platform/services/Ads.h"

namespace horde {

class Label;
class ModelView;
class TweenScale;
class UI_CardsPanel;

// The most members a horde may count: what the spawner's grid can stand (nine columns of
// its deepest formation). A card that would raise the horde past it stays greyed.
int64_t MaxHordeMembers();

class UI_RewardCard : public Component, public AdsListener {
  public:
    enum enum_CardType : int32_t {
        ZOMBIE_DRINKER = 0,
        ZOMBIE_MEDIC = 1,
        ZOMBIE_SOLDIER = 2,
        ZOMBIE_CHICKEN = 3,
        ZOMBIE_MASK = 4,
        ZOMBIE_FAT = 5,
        ZOMBIE_MONSTER = 6,
        ZOMBIE_GUNNER = 7,
        ZOMBIE_TANK = 8,
        VIDEO_REWARD = 9,
    };

    // ---- designer settings
    enum_CardType en_CardType = ZOMBIE_DRINKER;
    int i_CardCost = 75;              // coins: the price, or what the video card pays
    std::string s_CardName = "CARD";  // localisation key of the title
    Ref<Object> m_CoinsCost;          // price plate, always shown
    Ref<Object> m_Gray;               // grey cover while the card cannot be bought
    Ref<UI_CardsPanel> m_CardsPanel;  // refreshed after a purchase or a reward; may be empty
    Ref<Label> l_CardName;
    Ref<Label> l_CoinsCost;
    Ref<Label> l_Buy;  // drawn only while the card can be bought
    // What the card sells, shown from the level's member template of its kind: the model, its
    // life and damage, and how many the horde has; "+1" floats up at each purchase.
    Ref<ModelView> m_Picture;
    Ref<Label> l_Stats;
    Ref<Label> l_Owned;
    Ref<Object> m_PlusOne;

    // ---- state
    bool b_Reward = false;       // does not sell for coins (set in the scene on the video card)
    bool b_ResetTwiner = false;  // takes part in the opening pop

    bool isVideoCard() const { return en_CardType == VIDEO_REWARD; }
    // A coins card the profile could buy now: its price below the coins held, and room for
    // one more member of its kind and in the horde.
    bool Sellable() const;

    // Recomputes affordability and the look from the profile's coins.
    void ResetCard();
    // The pop tween (a TweenScale on this object): start delay, rewound, enabled or not.
    void SetResetTwiner(float f_Delay, bool b_Enable);
    // Pays the video card's reward for one finished video (the ads listener calls it).
    void PayVideoReward();

    bool videoRequested() const { return videoRequested_; }
    // A rewarded video the service could play now.
    bool VideoReady() const;

    void Awake() override;
    void Start() override;
    void OnClick() override;
    void OnDestroy() override;

    void OnAdsReady(const std::string& placement) override;
    void OnAdsFinished(const std::string& placement, AdsResult result) override;

  private:
    void Buy();
    void RequestVideo();
    void ShowKind();
    bool videoRequested_ = false;
    const Template* statsOf_ = nullptr;  // the template l_Stats was read from
};

class UI_CardsPanel : public Component {
  public:
    std::vector<Ref<UI_RewardCard>> m_RewardCards;  // entries may be empty

    // ResetCard on every card, without the pop.
    void UpdateCards();

    // Every card refreshed; the usable ones pop at 0.2 s, then every 0.3 s.
    void OnEnable() override;
};

inline constexpr EnumMember<UI_RewardCard::enum_CardType> kCardTypeMembers[] = {
    {"ZOMBIE_DRINKER", UI_RewardCard::ZOMBIE_DRINKER},
    {"ZOMBIE_MEDIC", UI_RewardCard::ZOMBIE_MEDIC},
    {"ZOMBIE_SOLDIER", UI_RewardCard::ZOMBIE_SOLDIER},
    {"ZOMBIE_CHICKEN", UI_RewardCard::ZOMBIE_CHICKEN},
    {"ZOMBIE_MASK", UI_RewardCard::ZOMBIE_MASK},
    {"ZOMBIE_FAT", UI_RewardCard::ZOMBIE_FAT},
    {"ZOMBIE_MONSTER", UI_RewardCard::ZOMBIE_MONSTER},
    {"ZOMBIE_GUNNER", UI_RewardCard::ZOMBIE_GUNNER},
    {"ZOMBIE_TANK", UI_RewardCard::ZOMBIE_TANK},
    {"VIDEO_REWARD", UI_RewardCard::VIDEO_REWARD}};
static_assert(InValueOrder(kCardTypeMembers));

}  // namespace horde
