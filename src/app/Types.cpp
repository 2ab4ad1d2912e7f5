#include "Types.h"

#include "platform/animation/Animation.h"

namespace horde {

void RegisterAllTypes() {
    static const bool done = [] {
        // Each module registers its own types; the list grows as modules arrive.
        RegisterAnimationTypes();
        return true;
    }();
    (void)done;
}

}  // namespace horde
