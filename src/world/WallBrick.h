#pragma once
// One brick of a wall, as the designer marks it. What a brick should do when a ball hits it is
// not settled yet, so it only remembers the designer's values.
#include "platform/core/Core.h"

namespace horde {

class WallBrick : public Component {
  public:
    // ---- kept for the designer; no behaviour reads them
    bool b_EnterTriger = false;
    TemplateRef m_ExplosionSfx;
};

}  // namespace horde
