#pragma once
// Destructibles and their rewards, in one include.
#include "CoinsReward.h"
#include "ComplexDestroyable.h"
#include "CrashSound.h"
#include "Destroyable.h"
#include "LaunchProps.h"
#include "MotionProps.h"
#include "ObstacleHandler.h"
#include "ParticleList.h"
#include "Pickups.h"
#include "WallBrick.h"
#include "WallTrigers.h"

namespace horde {

// Registers the obstacles, walls, breakables, pickups and props of this folder and their
// enumerations with the content registry.
void RegisterWorldTypes();

}  // namespace horde
