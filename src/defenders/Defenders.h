#pragma once
// The level's defenders, in one include.
#include "Ballistic.h"
#include "GunTurret_AI.h"
#include "Npc_EnemyBullet.h"
#include "PlayerHandler.h"
#include "ef_MuzzleFlash.h"

namespace horde {

// Registers GunTurret_AI, Npc_EnemyBullet, ef_MuzzleFlash, PlayerHandler and their enums with
// the content registry.
void RegisterDefendersTypes();

}  // namespace horde
