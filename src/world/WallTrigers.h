#pragma once
// A wall, a fence or a stack that collapses at the first touch of a zombie or of a flying rag
// doll: no life points, no fight. A simple wall lets its pieces fall and loses its intact
// model; a complex wall lets its parts go, each standing in the world on its own. Either way
// it pays from the wall table and crashes, once. A wall may also slide through the level, and
// keeps sliding after it collapsed. A collapsed wall switches its own trigger volumes off.
#include <vector>

#include "CoinsReward.h"
#include "CrashSound.h"
#include "Pieces.h"
#include "platform/core/Core.h"

namespace horde {

class Collider;
class Rigidbody;

class WallTrigers : public Component {
  public:
    // ---- designer values
    enum_CoinsReward en_CoinsReward = COINS_0;  // looked up in the wall table
    bool b_EnterTriger = false;                 // set when it collapses; later touches do nothing
    std::vector<Ref<Rigidbody>> m_Rigidbody;    // a simple wall's pieces, kinematic until then
    Ref<Object> m_DeleteObject;                 // removed when a simple wall collapses
    enum_CrashSound en_CrashSound = CRASH_NONE;
    bool b_ComplexObject = false;              // collapse by letting m_ComplexObject go instead
    std::vector<Ref<Object>> m_ComplexObject;  // a complex wall's parts
    bool b_Movable = false;                    // slides at v_MovableDirect
    Vec3 v_MovableDirect{0, 0, 0};             // m/s, world axes

    // ---- kept for the designer; no behaviour reads them
    float fExplosionPower = 1;
    float fExplosionRadius = 1;  // m
    Ref<Object> m_HiSfx;
    TemplateRef m_BreakFx;  // cosmetic: the dust and splinters of the collapse
    float f_AddImpusl = 1.2f;

    void Update() override;
    void OnTriggerEnter(Collider& col) override;
    // Pays the wall's reward from the wall table (the HUD redraws at its next refresh).
    void CoinsReward();

  private:
    void Collapse();
};

}  // namespace horde
