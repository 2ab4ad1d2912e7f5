#include "DamageTarget.h"

#include <array>
#include <iterator>

namespace horde {

namespace {
// One finder per kind, by the kind's value. Constant-initialised, so the registrations that run
// while the program starts find it ready whatever the order of the files.
constinit std::array<FindDamageTarget, std::size(kTargetTypeMembers)> gFinders{};

FindDamageTarget* Slot(enum_TargetType kind) {
    const auto i = static_cast<size_t>(kind);
    return kind >= 0 && i < gFinders.size() ? &gFinders[i] : nullptr;
}
}  // namespace

DamageTarget::~DamageTarget() = default;

void RegisterDamageTarget(enum_TargetType kind, FindDamageTarget find) {
    if (FindDamageTarget* slot = Slot(kind))
        *slot = find;
}

DamageTarget* FindTarget(const Ref<Object>& target, enum_TargetType kind) {
    const Object* o = target.get();
    const FindDamageTarget* slot = Slot(kind);
    return o && slot && *slot ? (*slot)(*o) : nullptr;
}

std::optional<float> StrikeTarget(const Ref<Object>& target, enum_TargetType kind, float damage) {
    if (DamageTarget* t = FindTarget(target, kind))
        return t->GetDemage(damage);
    return std::nullopt;
}

bool TargetDown(const Ref<Object>& target, enum_TargetType kind) {
    const DamageTarget* t = FindTarget(target, kind);
    return !t || t->IsDead();
}

}  // namespace horde
