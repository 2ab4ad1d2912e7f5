#pragma once
// The horde, in one include:
//   HordeEnums.h         enum_NpcAiState, enum_CurrentTarget, enum_TargetType, Npc_Type
//   Npc_AI.h             a member's state machine: movement, targeting, attacks, damage, death
//   Npc_EnemyManager.h   its animation and sound state, with the completion hand-shake
//   Npc_EnemyAudioFX.h   its sound families
//   Waypoint.h           patrol paths (Waypoint_Union, Waypoint_Node)
//   WaypointPath.h       the loop and back-and-forth rules walkers advance by
//   Npc_EnemyAnimator.h  a richer animation state for figures that level data drives
//   Npc_EnemyHitBoxes.h  body parts whose damage may burst the member
//   Npc_HarmCollider.h   a short-lived bite volume
//   Npc_ToObstacle.h     a contact flag about obstacles
//   RagdollHandler.h     rag dolls set free at death, with landing sounds
#include "HordeEnums.h"
#include "Npc_AI.h"
#include "Npc_EnemyAnimator.h"
#include "Npc_EnemyAudioFX.h"
#include "Npc_EnemyHitBoxes.h"
#include "Npc_EnemyManager.h"
#include "Npc_HarmCollider.h"
#include "Npc_ToObstacle.h"
#include "RagdollHandler.h"
#include "Waypoint.h"
#include "WaypointPath.h"

namespace horde {

// Makes the horde's components and enums known to content by their names and designer fields.
void RegisterHordeTypes();

}  // namespace horde
