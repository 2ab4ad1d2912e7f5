#pragma once
// The level's defenders, in one include.
#include "GunTurret_AI.h"
#include "Npc_EnemyCutScenes.h"
#include "Npc_Enemy_Generator.h"
#include "Npc_Enemy_Trigger.h"

namespace horde {

// Registers GunTurret_AI and enum_GunTurretState with the content registry.
void RegisterDefendersTypes();
// Registers the generators with their spawn areas, the one-shot triggers and the cut scenes
// (called by RegisterDefendersTypes).
void RegisterGeneratorTypes();

}  // namespace horde
