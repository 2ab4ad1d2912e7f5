#pragma once
// A one-shot invisible trigger: the first defender (tag "Player") that walks into it raises
// its flag and switches an object on. Buried horde members watch the flag to dig themselves
// out. Every defender that enters is written to the log, the later ones too.
#include "game/TriggerFlag.h"

namespace horde {

class Collider;

class Npc_Enemy_Trigger : public TriggerFlag {
  public:
    bool b_TriggerOn = false;       // raised once, by the first defender
    Ref<Object> m_ObjectInfluence;  // switched on when the flag rises

    bool TriggerOn() const override { return b_TriggerOn; }
    void Start() override;
    void OnTriggerEnter(Collider& col) override;
};

}  // namespace horde
