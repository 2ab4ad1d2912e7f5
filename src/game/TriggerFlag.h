#pragma once
// A trigger that raises its flag once and keeps it raised: pieces that wait for something to
// happen in the level (buried members waiting for a defender to pass) watch the flag without
// knowing what raises it.
#include "platform/core/Core.h"

namespace horde {

class TriggerFlag : public Component {
  public:
    virtual bool TriggerOn() const = 0;
};

}  // namespace horde
