#pragma once
// What a horde member strikes: a thing with life points that answers each strike with the
// damage the striker takes back (an obstacle its own damage points, a defender nothing).
//
// The kinds of target belong to the folders above the horde. Each kind registers how its
// target is found on an object, once, from the file that defines the target; the horde then
// strikes and watches its targets by kind through this file alone, without their types.
#include <cstdint>
#include <optional>

#include "platform/core/Core.h"
#include "platform/core/EnumTable.h"

namespace horde {

// What a member is hitting.
enum enum_TargetType : int32_t {
    TARGET_TYPE_OBSATCLE = 0,  // an object with an ObstacleHandler
    TARGET_TYPE_AI = 1,        // a defender with a GunTurret_AI
};
inline constexpr EnumMember<enum_TargetType> kTargetTypeMembers[] = {
    {"TARGET_TYPE_OBSATCLE", TARGET_TYPE_OBSATCLE},
    {"TARGET_TYPE_AI", TARGET_TYPE_AI},
};
static_assert(InValueOrder(kTargetTypeMembers));

class DamageTarget : public Component {
  public:
    ~DamageTarget() override;
    // One strike of `fDemage` life points; returns the damage the striker takes back.
    virtual float GetDemage(float fDemage) = 0;
    // Whether its life has run out (its bDead): the horde stops attacking it.
    virtual bool IsDead() const = 0;
};

// How the target of one kind is found on an object: null when the object carries none.
using FindDamageTarget = DamageTarget* (*)(const Object&);

// Installs the finder of `kind` (a later one replaces an earlier one; null removes it).
// Kinds outside enum_TargetType's range cannot be registered and stay unregistered.
void RegisterDamageTarget(enum_TargetType kind, FindDamageTarget find);

// Registers T as the target of `kind`; for a namespace-scope constant in T's own file, so
// that every program holding T has it registered before its first frame.
template <class T>
bool RegisterDamageTarget(enum_TargetType kind) {
    static_assert(std::is_base_of_v<DamageTarget, T>, "a target kind is a DamageTarget");
    RegisterDamageTarget(kind,
                         [](const Object& o) -> DamageTarget* { return o.GetComponent<T>(); });
    return true;
}

// The target of `kind` on the object, or null: the object is gone, the kind is not
// registered, or the object carries no target of that kind.
DamageTarget* FindTarget(const Ref<Object>& target, enum_TargetType kind);

// Strikes the target of `kind` with `damage`: the damage dealt back, or nothing when there
// is no target to strike (see FindTarget). A target whose life has run out still answers:
// what a late strike does is the target's own business.
std::optional<float> StrikeTarget(const Ref<Object>& target, enum_TargetType kind, float damage);

// Whether there is nothing left to fight: no target (see FindTarget), or one whose life has
// run out.
bool TargetDown(const Ref<Object>& target, enum_TargetType kind);

}  // namespace horde
