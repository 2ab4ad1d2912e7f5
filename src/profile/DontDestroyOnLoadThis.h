#pragma once
// Keeps its object alive across scene loads, once for the whole run: the first object that
// carries it survives, and every later one (in the same scene or a later one) removes itself
// at creation. One flag serves all objects that carry it.
#include "platform/core/Core.h"

namespace horde {

class DontDestroyOnLoadThis : public Component {
  public:
    static inline bool b_GlobalObject = false;  // never cleared
    void Awake() override;
};

}  // namespace horde
