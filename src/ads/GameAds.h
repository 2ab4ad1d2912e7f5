#pragma once
// The game's advertising: the front to the ads service, the rewarded-video results button and
// the analytics names.
#include "AdsHandler.h"
#include "Analytics.h"
#include "UI_Rewarded.h"

namespace horde {

// Registers every type above with content, and the methods content may bind to.
void RegisterGameAdsTypes();

}  // namespace horde
