/*
 * Puts the shared clock back to its starting state, including normal speed.
 */
#include "Time.h"

namespace horde {

void Time::Reset() {
    time = deltaTime = unscaledTime = unscaledDeltaTime = fixedTime = 0;
    timeScale = 1;
    frameCount = 0;
    inFixedStep = false;
}

}  // namespace horde
