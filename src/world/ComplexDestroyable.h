#pragma once
// A structure of many parts that falls apart when a flying prop (tag "Ufo") touches it: every
// part goes free under gravity and stands in the world by itself. It pays from the complex
// breakable table and, for wood and metal only, plays one fixed crash; once.
#include <vector>

#include "CoinsReward.h"
#include "CrashSound.h"
#include "platform/core/Core.h"

namespace horde {

class Collider;

class ComplexDestroyable : public Component {
  public:
    // ---- designer values
    enum_CoinsReward en_CoinsReward = COINS_0;  // looked up in the complex breakable table
    bool b_EnterTriger = false;                 // set when it falls apart; later touches do nothing
    std::vector<Ref<Object>> m_ComplexObject;   // the parts let go
    enum_CrashSound en_CrashSound = CRASH_NONE;  // only CRASH_WOOD and CRASH_METAL sound

    // ---- kept for the designer; no behaviour reads them
    Ref<Object> m_HiSfx;

    void OnTriggerEnter(Collider& col) override;
    // Pays the reward from the complex breakable table (the HUD redraws at its next refresh).
    void CoinsReward();
};

}  // namespace horde
