#pragma once
// What a played level paid besides its distance, counted from its pieces the way each pays:
// broken obstacles, collapsed walls and structures from their tables, lit jackpots and the coin
// bags taken. A bag is gone once taken, so the bags are noted when the level loads.
#include <vector>

#include "platform/core/Core.h"
#include "world/World.h"

namespace horde::test {

class WorldPayouts {
  public:
    // Notes the bags of the loaded level (call before its first frame).
    void Loaded(const Scene& scene) {
        bags_.clear();
        for (BonusLoot* bag : scene.FindObjectsOfType<BonusLoot>())
            bags_.push_back({Ref<BonusLoot>(bag), LootAmount(bag->en_LootType)});
    }
    // The coins paid so far by everything but the distance.
    int Total(const Scene& scene) const {
        int coins = 0;
        for (const ObstacleHandler* o : scene.FindObjectsOfType<ObstacleHandler>())
            if (o->bDead && o->en_CoinsReward != COINS_0)
                coins += CoinsAmount(CoinTable::Obstacle, o->en_CoinsReward);
        for (const WallTrigers* w : scene.FindObjectsOfType<WallTrigers>())
            if (w->b_EnterTriger && w->en_CoinsReward != COINS_0)
                coins += CoinsAmount(CoinTable::Wall, w->en_CoinsReward);
        for (const ComplexDestroyable* c : scene.FindObjectsOfType<ComplexDestroyable>())
            if (c->b_EnterTriger && c->en_CoinsReward != COINS_0)
                coins += CoinsAmount(CoinTable::ComplexBreakable, c->en_CoinsReward);
        for (const BonusJackPod* j : scene.FindObjectsOfType<BonusJackPod>())
            if (j->b_EnterTriger)
                coins += JackPodAmount(j->en_JackPodType);
        for (const Bag& b : bags_)
            if (!b.bag)
                coins += b.coins;
        return coins;
    }
    // Bags taken so far.
    int BagsTaken() const {
        int n = 0;
        for (const Bag& b : bags_)
            n += !b.bag;
        return n;
    }

  private:
    struct Bag {
        Ref<BonusLoot> bag;
        int coins = 0;
    };
    std::vector<Bag> bags_;
};

}  // namespace horde::test
