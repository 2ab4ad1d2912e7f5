/*
 * Uses a reward key's value as the index into one of three amount tables and adds the result to
 * the level's coins. The amount is returned even when there is no GameParameter to add it to, so
 * the number shown does not depend on the payment.
 */
#include "CoinsReward.h"

#include <array>

#include "game/GameEvents.h"
#include "profile/GameParameter.h"

namespace horde {
namespace {

// A further key needs this count raised and a row in each table; until then it fails the range
// check and pays 0.
constexpr int kKeys = 12;
// One column per table, one row per key; "no amount" is 0.
constexpr std::array<int, kKeys> kObstacle{0, 5, 10, 15, 25, 50, 75, 100, 150, 200, 250, 300};
constexpr std::array<int, kKeys> kWall{0, 0, 10, 0, 25, 50, 75, 100, 150, 200, 250, 300};
constexpr std::array<int, kKeys> kComplex{0, 0, 10, 0, 25, 50, 75, 100, 150, 0, 0, 0};

}  // namespace

int CoinsAmount(CoinTable table, enum_CoinsReward key) {
    const int k = static_cast<int>(key);
    if (k < 0 || k >= kKeys)
        return 0;
    switch (table) {
        case CoinTable::Obstacle:
            return kObstacle[k];
        case CoinTable::Wall:
            return kWall[k];
        case CoinTable::ComplexBreakable:
            return kComplex[k];
    }
    return 0;
}

void ShowPopUpNumber(Scene& scene, int amount) {
    GameEvents::Of(scene).Post(PopUpNumber{amount});
}

int PayCoinsReward(Scene& scene, CoinTable table, enum_CoinsReward key) {
    const int amount = CoinsAmount(table, key);
    if (GameParameter* gp = GameParameter::instace.get()) {
        gp->iCurentCoins += amount;
        if (table == CoinTable::Obstacle)
            GameEvents::Of(scene).Post(HudRefresh{});
    }
    return amount;
}

}  // namespace horde
