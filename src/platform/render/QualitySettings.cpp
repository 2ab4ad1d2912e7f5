/*
 * Holds one multisample count for the whole process, rounds requests to a supported value, and
 * registers a reset with ProcessState that returns it to 0.
 */
#include "QualitySettings.h"

#include "platform/core/ProcessState.h"

namespace horde {
namespace {
int gAntiAliasing = 0;
const bool kReset = ProcessState::RegisterReset([] { gAntiAliasing = 0; });
}  // namespace

int QualitySettings::antiAliasing() {
    return gAntiAliasing;
}

void QualitySettings::SetAntiAliasing(int samples) {
    if (samples <= 0)
        gAntiAliasing = 0;
    else if (samples <= 2)
        gAntiAliasing = 2;
    else if (samples <= 4)
        gAntiAliasing = 4;
    else
        gAntiAliasing = 8;
}

}  // namespace horde
