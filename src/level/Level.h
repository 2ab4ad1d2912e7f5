#pragma once
// The level flow, in one include.
#include "Formation.h"
#include "LevelHandler.h"
#include "ProximityGrid.h"

namespace horde {

// Registers LevelHandler and enumLevelHandlerState with the content registry.
void RegisterLevelTypes();

}  // namespace horde
