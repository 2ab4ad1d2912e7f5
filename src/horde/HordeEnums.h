#pragma once
// The horde's shared enumerations. Plain (unscoped) enums with a fixed width: content and
// other subsystems name the members directly (NPC_AI_HUNT_RUN), and the values are the ones
// stored and compared as integers elsewhere (the kind index orders the horde counts of the
// profile, the level's member templates and the horde cards).
#include <cstdint>
#include <iterator>

#include "game/DamageTarget.h"
#include "platform/core/EnumTable.h"

namespace horde {

// A member's state; the turrets reuse it to ask the animation state for an action.
enum enum_NpcAiState : int32_t {
    NPC_AI_DEFAULT = 0,          // before start-up
    NPC_AI_PATROL = 1,           // walking the waypoint path
    NPC_AI_WAIT = 2,             // standing idle until sent somewhere
    NPC_AI_DIG_OUT = 3,          // climbing out of the ground
    NPC_AI_HUNT_WALK = 4,        // walking after the second target, may fire far attacks
    NPC_AI_HUNT_RUN = 5,         // running at the current target, scanning for defenders
    NPC_AI_ATTACK = 6,           // hitting an obstacle or defender in contact
    NPC_AI_FAR_ATTACK = 7,       // standing and firing one shot at the second target
    NPC_AI_OBSTACLE_ATTACK = 8,  // never entered
    NPC_AI_AFTER_ATTACK = 9,     // between two hits
    NPC_AI_TOMB_TRIGGER = 10,    // buried, waiting to dig out
    NPC_AI_GET_DAMAGE = 11,      // playing a hit reaction
    NPC_AI_DEATH = 12,           // died this frame; the death completes on the next
    NPC_AI_DISABLE = 13,         // final: dead, or home after the task ended
    NPC_AI_DISAPPEAR = 14,       // sinking into the ground, then removed
    NPC_AI_WIN = 15,             // walking back to the start after the task ended
};
inline constexpr EnumMember<enum_NpcAiState> kNpcAiStateMembers[] = {
    {"NPC_AI_DEFAULT", NPC_AI_DEFAULT},
    {"NPC_AI_PATROL", NPC_AI_PATROL},
    {"NPC_AI_WAIT", NPC_AI_WAIT},
    {"NPC_AI_DIG_OUT", NPC_AI_DIG_OUT},
    {"NPC_AI_HUNT_WALK", NPC_AI_HUNT_WALK},
    {"NPC_AI_HUNT_RUN", NPC_AI_HUNT_RUN},
    {"NPC_AI_ATTACK", NPC_AI_ATTACK},
    {"NPC_AI_FAR_ATTACK", NPC_AI_FAR_ATTACK},
    {"NPC_AI_OBSTACLE_ATTACK", NPC_AI_OBSTACLE_ATTACK},
    {"NPC_AI_AFTER_ATTACK", NPC_AI_AFTER_ATTACK},
    {"NPC_AI_TOMB_TRIGGER", NPC_AI_TOMB_TRIGGER},
    {"NPC_AI_GET_DAMAGE", NPC_AI_GET_DAMAGE},
    {"NPC_AI_DEATH", NPC_AI_DEATH},
    {"NPC_AI_DISABLE", NPC_AI_DISABLE},
    {"NPC_AI_DISAPPEAR", NPC_AI_DISAPPEAR},
    {"NPC_AI_WIN", NPC_AI_WIN},
};
static_assert(InValueOrder(kNpcAiStateMembers));

// Which of its two targets a member heads for.
enum enum_CurrentTarget : int32_t {
    TARGET_MAIN = 0,    // the object tagged "MainTarget"
    TARGET_SECOND = 1,  // a defender found by the scan
};
inline constexpr EnumMember<enum_CurrentTarget> kCurrentTargetMembers[] = {
    {"TARGET_MAIN", TARGET_MAIN},
    {"TARGET_SECOND", TARGET_SECOND},
};
static_assert(InValueOrder(kCurrentTargetMembers));

// What a member is hitting, enum_TargetType, is the key of the damage contract: it lives with
// it, in game/DamageTarget.h.

// The member kinds, in kind-index order. No behaviour branches on the kind: kinds differ only
// by their templates and designer values.
enum Npc_Type : int32_t {
    NPC_ZOMBIE_DRINKER = 0,
    NPC_ZOMBIE_MEDIC = 1,
    NPC_ZOMBIE_SOLDIER = 2,
    NPC_ZOMBIE_CHICKEN = 3,
    NPC_ZOMBIE_MASK = 4,
    NPC_ZOMBIE_FAT = 5,
    NPC_ZOMBIE_MONSTER = 6,
    NPC_ZOMBIE_GUNNER = 7,
    NPC_ZOMBIE_TANK = 8,
};
inline constexpr EnumMember<Npc_Type> kNpcTypeMembers[] = {
    {"NPC_ZOMBIE_DRINKER", NPC_ZOMBIE_DRINKER}, {"NPC_ZOMBIE_MEDIC", NPC_ZOMBIE_MEDIC},
    {"NPC_ZOMBIE_SOLDIER", NPC_ZOMBIE_SOLDIER}, {"NPC_ZOMBIE_CHICKEN", NPC_ZOMBIE_CHICKEN},
    {"NPC_ZOMBIE_MASK", NPC_ZOMBIE_MASK},       {"NPC_ZOMBIE_FAT", NPC_ZOMBIE_FAT},
    {"NPC_ZOMBIE_MONSTER", NPC_ZOMBIE_MONSTER}, {"NPC_ZOMBIE_GUNNER", NPC_ZOMBIE_GUNNER},
    {"NPC_ZOMBIE_TANK", NPC_ZOMBIE_TANK},
};
static_assert(InValueOrder(kNpcTypeMembers));
inline constexpr int32_t kNpcTypeCount = std::size(kNpcTypeMembers);

}  // namespace horde
