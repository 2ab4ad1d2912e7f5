#pragma once
// The level flow, in one include.
#include "CameraHandler.h"
#include "CameraTarget.h"
#include "FlyCamera.h"
#include "Formation.h"
#include "LandScapeHandler.h"
#include "LevelEvents.h"
#include "LevelHandler.h"
#include "MouseTarget.h"
#include "NextLevel.h"
#include "ProximityGrid.h"
#include "SetToPoint.h"

namespace horde {

// Registers the level handler, the finish line, the landscape and the cameras, with their
// enums, with the content registry.
void RegisterLevelTypes();

}  // namespace horde
