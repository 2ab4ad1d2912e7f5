#pragma once
// Restarting a tween, as the interface scripts do it: back to its beginning, then enabled, so
// it plays once more from the start.
#include <vector>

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

// Every tween on `o` and below it, inactive ones too.
inline std::vector<Tween*> TweensIn(const Object& o) {
    std::vector<Tween*> tweens;
    o.GetComponentsInChildren(tweens, true);
    return tweens;
}

// Every tween on `o` and below it played again from its start.
inline void RestartTweensIn(const Object& o) {
    for (Tween* t : TweensIn(o))
        RestartTween(t);
}

}  // namespace horde
