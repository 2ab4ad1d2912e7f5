#pragma once
// A body part of a horde member (its body, head or a leg): damage dealt to the part is scaled
// by the part's factor and, on the member's main-body box, may burst the whole member in a
// core explosion once it passes the member's fCoreExplosion (half as much once the member is
// dead). A burst clones the member's explosion template where the box is and removes the
// member, counting a living one as dead.
//
// The box never lowers life points (Npc_AI.GetDamage does that). Level data calls GetDamage;
// a box without a member above it, or not the main body, ignores damage.
#include <cstdint>

#include "platform/core/Core.h"
#include "platform/core/EnumTable.h"

namespace horde {

class Npc_AI;

enum enum_EnemyHitBoxesType : int32_t {
    ENEMY_BOODY = 0,
    ENEMY_HEAD = 1,
    ENEMY_LEG = 2,
};
inline constexpr EnumMember<enum_EnemyHitBoxesType> kEnemyHitBoxesTypeMembers[] = {
    {"ENEMY_BOODY", ENEMY_BOODY},
    {"ENEMY_HEAD", ENEMY_HEAD},
    {"ENEMY_LEG", ENEMY_LEG},
};
static_assert(InValueOrder(kEnemyHitBoxesTypeMembers));

class Npc_EnemyHitBoxes : public Component {
  public:
    enum_EnemyHitBoxesType en_EnemyHitBoxesType = ENEMY_BOODY;
    float fBoodyFactor = 1;
    float fHeadFactor = 1.5f;
    float fLegFactor = 0.5f;
    Ref<Npc_AI> m_Npc_AI;      // the member on this object or above, found at start
    float fCoreExplosion = 0;  // kept for the designer; the member's own threshold counts
    bool bMainBody = false;    // only the main body's box acts
    float fScaleFactor = 1;    // uniform scale of the explosion effect

    // Seconds the explosion effect stays before it is removed.
    static constexpr float kEffectLifetime = 3;

    void Start() override;
    // One hit of fDamage on this part. With b_UseDemageSum the unscaled damage adds to the
    // member's sum of this frame and the sum decides; without, the scaled damage alone does.
    void GetDamage(float fDamage, bool b_UseDemageSum);
    // The damage after this part's factor.
    float Scaled(float fDamage) const;

  private:
    void Burst(Npc_AI& npc);
};

}  // namespace horde
