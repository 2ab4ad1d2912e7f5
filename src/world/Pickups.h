#pragma once
// Things the level's props pick up: a coin bag remembered across launches of the game, a
// jackpot that lights up when a ball hits it and a nitro can. Each reacts to one tag, works
// once and rings the coin sound.
#include <cstdint>

#include "platform/core/Core.h"
#include "platform/core/EnumTable.h"

namespace horde {

class Collider;

enum enumLootType : int32_t {
    LOOT_COIN_1000 = 0,
    LOOT_COIN_1500 = 1,
    LOOT_COIN_500 = 2,
    LOOT_COIN_2000 = 3,
};
inline constexpr EnumMember<enumLootType> kLootTypeMembers[] = {
    {"LOOT_COIN_1000", LOOT_COIN_1000},
    {"LOOT_COIN_1500", LOOT_COIN_1500},
    {"LOOT_COIN_500", LOOT_COIN_500},
    {"LOOT_COIN_2000", LOOT_COIN_2000},
};
static_assert(InValueOrder(kLootTypeMembers));
// The coins of a bag; 0 outside the enumeration.
int LootAmount(enumLootType type);

enum enumJackPodType : int32_t {
    JACK_POD_100 = 0,
    JACK_POD_50 = 1,
    JACK_POD_25 = 2,
};
inline constexpr EnumMember<enumJackPodType> kJackPodTypeMembers[] = {
    {"JACK_POD_100", JACK_POD_100},
    {"JACK_POD_50", JACK_POD_50},
    {"JACK_POD_25", JACK_POD_25},
};
static_assert(InValueOrder(kJackPodTypeMembers));
// The coins of a jackpot; 0 outside the enumeration.
int JackPodAmount(enumJackPodType type);

// A coin bag that a defender's body (tag "Player") takes. The results that bank its coins mark
// its save index in the profile's iQuestState (GameParameter::iLootTaken until then), so the
// bag is gone from every later play of the level once it has paid.
class BonusLoot : public Component {
  public:
    // The first index a bag may use: 0 to 8 hold the horde counts, and a mark there would
    // change a horde size (content refuses lower indices). An index from NUM_QUEST_RECORD on
    // is never remembered: such a bag pays at every play.
    static constexpr int32_t kFirstSaveIndex = 9;

    // ---- designer values
    bool b_EnterTriger = false;  // taken in this level
    enumLootType en_LootType = LOOT_COIN_1000;
    int32_t i_SaveCounter = 0;  // entry of ProFile.iQuestState that remembers the taking

    void Start() override;
    void OnTriggerEnter(Collider& col) override;
    // Marks the bag taken, pays it with a refresh of the HUD and removes it.
    void SetDestroy();

    // Whether `index` is an entry of iQuestState (negative ones and those past the end are not).
    static bool IsSaveIndex(int32_t index);
};

// A jackpot that a ball (tag "Ball") lights: it pays once and stays lit.
class BonusJackPod : public Component {
  public:
    // ---- designer values
    bool b_EnterTriger = false;  // taken
    enumJackPodType en_JackPodType = JACK_POD_25;
    Ref<Object> m_JackPod_Off;  // its look before
    Ref<Object> m_JackPod_On;   // its look after

    // ---- kept for the designer; no behaviour reads them
    bool b_BallDestory = true;

    void Start() override;
    void OnTriggerEnter(Collider& col) override;
};

// A nitro can that the player's bounds (tag "PlayerBound") take: a pulse, the coin sound and
// it is gone. It pays nothing.
class LootNitro : public Component {
  public:
    // ---- designer values
    bool b_EnterTriger = false;  // taken

    void OnTriggerEnter(Collider& col) override;
    // The same taking without a touch, for events bound in the level's content.
    void InstantStart();
};

}  // namespace horde
