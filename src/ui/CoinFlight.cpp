/*
 * Sends coin widgets out in a ring and hides each one when its tweens are done. Launch activates a
 * coin and restarts its tweens; Update looks for active coins that have arrived. A coin's active
 * flag is the only record that it is flying.
 */
#include "CoinFlight.h"

#include "Tweens.h"
#include "platform/ui/Tween.h"

namespace horde {
namespace {

// A disabled tween counts as done, so a coin without running tweens arrives at the next Update.
bool Arrived(const Object& coin) {
    for (Tween* t : TweensIn(coin))
        if (t->enabled() && !t->finished())
            return false;
    return true;
}

}  // namespace

void UI_CoinFlight::Launch() {
    if (m_Coins.empty())
        return;
    // The index is public and the list can change size, so a stale value starts over at 0.
    if (i_NextCoin < 0 || i_NextCoin >= static_cast<int>(m_Coins.size()))
        i_NextCoin = 0;
    if (Object* coin = m_Coins[static_cast<size_t>(i_NextCoin)].get()) {
        coin->SetActive(true);
        RestartTweensIn(*coin);
    }
    // Moves on past an empty entry too; with three coins, index 2 wraps to 0.
    i_NextCoin = (i_NextCoin + 1) % static_cast<int>(m_Coins.size());
}

int UI_CoinFlight::Flying() const {
    int n = 0;
    for (const Ref<Object>& c : m_Coins)
        if (const Object* coin = c.get(); coin && coin->activeSelf())
            ++n;
    return n;
}

void UI_CoinFlight::Clear() {
    for (const Ref<Object>& c : m_Coins)
        if (Object* coin = c.get())
            coin->SetActive(false);
}

void UI_CoinFlight::Update() {
    for (const Ref<Object>& c : m_Coins) {
        Object* coin = c.get();
        if (!coin || !coin->activeSelf() || !Arrived(*coin))
            continue;
        // Hiding the coin makes later updates skip it, so each landing swells the counter once.
        coin->SetActive(false);
        if (const Object* counter = m_Counter.get())
            RestartTweensIn(*counter);
    }
}

}  // namespace horde
