#pragma once
// The game's sound effects, in one include.
#include "SoundManager.h"
#include "SoundTypes.h"

namespace horde {

// Registers SoundManager and enumSoundType with the content registry.
void RegisterSfxTypes();

}  // namespace horde
