#pragma once
// The level's defenders, in one include.
#include "Ballistic.h"
#include "GunTurret_AI.h"
#include "Npc_EnemyBullet.h"
#include "Npc_EnemyCutScenes.h"
#include "Npc_Enemy_Generator.h"
#include "Npc_Enemy_Trigger.h"
#include "PlayerHandler.h"
#include "ef_MuzzleFlash.h"

namespace horde {

// Registers GunTurret_AI, Npc_EnemyBullet, ef_MuzzleFlash, PlayerHandler and their enums with
// the content registry.
void RegisterDefendersTypes();
// Registers the generators with their spawn areas, the one-shot triggers and the cut scenes
// (called by RegisterDefendersTypes).
void RegisterGeneratorTypes();

}  // namespace horde
