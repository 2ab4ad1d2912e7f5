#pragma once
// Navigation for scripts, in one include: agents, explicit walkable areas and the scene's
// navigation system.
//
//   NavMeshAgent   component: destination, speed, stopping, warp, velocity, remaining distance
//   NavMeshArea    component: a box of walkable ground (besides the objects tagged "Land")
//   NavMeshWorld   scene.GetSystem<NavMeshWorld>(): the navmesh, the crowd, SamplePosition
#include "NavMeshAgent.h"
#include "NavMeshArea.h"
#include "NavMeshWorld.h"

namespace horde {

// Makes NavMeshAgent and NavMeshArea known to content by their type names.
void RegisterNavigationTypes();

}  // namespace horde
