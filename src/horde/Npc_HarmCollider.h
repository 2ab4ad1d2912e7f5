#pragma once
// A short-lived harm volume of a character (a bite): level data opens it for f_ActionTime
// seconds with SetActive; it closes when the time is up or at its first touch of a defender
// (tag "Player"), so each opening touches at most once. The touch harms nobody yet: it only
// closes the volume and writes a log line.
#include "platform/core/Core.h"

namespace horde {

class Collider;

class Npc_HarmCollider : public Component {
  public:
    float f_ActionTime = 0;          // seconds an opening lasts
    float f_CurentTime = 0;          // game time at which the open volume closes
    Ref<Collider> m_CyrentCollider;  // the trigger volume; the own collider when unset
    bool b_EnterTriger = false;      // a defender was touched during this opening
    bool b_Active = false;           // the volume is open
    float fDemage = 10;              // kept for the designer; no behaviour reads it

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& col) override;
    // Opens the volume for f_ActionTime seconds.
    void SetActive();

  private:
    void Close();
};

}  // namespace horde
