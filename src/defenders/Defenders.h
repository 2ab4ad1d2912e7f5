#pragma once
// The level's defenders, in one include.
#include "GunTurret_AI.h"

namespace horde {

// Registers GunTurret_AI and enum_GunTurretState with the content registry.
void RegisterDefendersTypes();

}  // namespace horde
