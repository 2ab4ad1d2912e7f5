#pragma once
// The game's interface, in one include: the HUD and menu controller, the panel buttons, the
// results and counters, the screen fader, the splash, the per-scene settings and what the
// window's keys and focus do.
#include "GameBarManager.h"
#include "LevelSettings.h"
#include "PanelButtons.h"
#include "Results.h"
#include "ScreenFader.h"
#include "SplashScreen.h"
#include "UiEnums.h"
#include "WindowKeys.h"

namespace horde {

// Registers every type above, its enums and the methods content may bind to, and the check
// that the shipped interface has every panel its scripts must find.
void RegisterInterfaceTypes();

}  // namespace horde
