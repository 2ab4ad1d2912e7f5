#pragma once
// The coins of a payout flying from its floating number up into the HUD's coin counter. A
// ring of coin widgets, as the floating numbers are: each payout restarts the next one with
// every tween on it and below it; a coin that has arrived hides and swells the counter's icon.
// The counter's figure itself waits for the flight (the TickingNumber on it), and is the true
// balance in its text all along: the flight is only what is drawn.
#include <vector>

#include "platform/core/Core.h"

namespace horde {

class UI_CoinFlight : public Component {
  public:
    std::vector<Ref<Object>> m_Coins;  // each with the tweens of its way (on it or its children)
    Ref<Object> m_Counter;             // the counter's icon, swelled by its tweens at a landing
    int i_NextCoin = 0;                // the coin the next payout sends

    // One coin on its way (the oldest one starts again when all are flying).
    void Launch();
    // Coins in the air now.
    int Flying() const;
    // Every coin out of sight at once (the results cover the HUD).
    void Clear();
    void Update() override;
};

}  // namespace horde
