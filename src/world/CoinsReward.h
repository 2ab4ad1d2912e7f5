#pragma once
// Coin rewards of breakable things: the reward keys, the three tables that turn a key into
// coins (obstacles, walls, complex breakables) and the payout that brings them to the level's
// coin counter.
#include <cstdint>

#include "platform/core/EnumTable.h"

namespace horde {

class Scene;

enum enum_CoinsReward : int32_t {
    COINS_0 = 0,  // pays nothing: the payout does not run at all
    COINS_5 = 1,
    COINS_10 = 2,
    COINS_15 = 3,
    COINS_25 = 4,
    COINS_50 = 5,
    COINS_75 = 6,
    COINS_100 = 7,
    COINS_150 = 8,
    COINS_200 = 9,
    COINS_250 = 10,
    COINS_300 = 11,
};
inline constexpr EnumMember<enum_CoinsReward> kCoinsRewardMembers[] = {
    {"COINS_0", COINS_0},     {"COINS_5", COINS_5},     {"COINS_10", COINS_10},
    {"COINS_15", COINS_15},   {"COINS_25", COINS_25},   {"COINS_50", COINS_50},
    {"COINS_75", COINS_75},   {"COINS_100", COINS_100}, {"COINS_150", COINS_150},
    {"COINS_200", COINS_200}, {"COINS_250", COINS_250}, {"COINS_300", COINS_300},
};
static_assert(InValueOrder(kCoinsRewardMembers));

// Which table a key is read from.
enum class CoinTable { Obstacle, Wall, ComplexBreakable };

// The coins a key pays in a table. A key the table has no amount for (a wall's COINS_5, a
// complex breakable's COINS_200...) and a key outside the enumeration pay 0.
int CoinsAmount(CoinTable table, enum_CoinsReward key);

// Pays a key: adds its amount to the level's coins and returns it. Obstacles also ask the HUD
// to redraw its counters on its next frame (a HudRefresh to the scene's game events); walls
// and breakables leave that to the next refresh. Callers skip the payout altogether for
// COINS_0, and show the amount (ShowPopUpNumber).
int PayCoinsReward(Scene& scene, CoinTable table, enum_CoinsReward key);

// The floating "+amount" of a payout on the HUD (every payout shows one, 0 included): a
// PopUpNumber to the scene's game events, which the HUD hears; nothing without an interface.
void ShowPopUpNumber(Scene& scene, int amount);

}  // namespace horde
