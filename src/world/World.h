#pragma once
// Destructibles and their rewards, in one include.
#include "CoinsReward.h"
#include "CrashSound.h"
#include "ObstacleHandler.h"

namespace horde {

// Registers ObstacleHandler, enum_CoinsReward and enum_CrashSound with the content registry.
void RegisterWorldTypes();

}  // namespace horde
