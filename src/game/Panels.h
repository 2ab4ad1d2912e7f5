#pragma once
// Panels are objects shown and hidden whole: the interface and the rewarded button below it
// both close panels they hold by reference.
#include "platform/core/Core.h"

namespace horde {

// Shows or hides a panel with its children; nothing for an empty reference.
inline void ShowPanel(const Ref<Object>& panel, bool show) {
    if (Object* o = panel.get())
        o->SetActive(show);
}

}  // namespace horde
