#pragma once
// Restarting a tween, as the interface scripts do it: back to its beginning, then enabled, so
// it plays once more from the start.
#include "platform/ui/Tween.h"

namespace horde {

// False, doing nothing, for no tween.
inline bool RestartTween(Tween* t) {
    if (!t)
        return false;
    t->Rewind();
    t->SetEnabled(true);
    return true;
}

}  // namespace horde
