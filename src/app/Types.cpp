#include "Types.h"

namespace horde {

void RegisterAllTypes() {
    static const bool done = [] {
        // Each module registers its own types; the list grows as modules arrive.
        return true;
    }();
    (void)done;
}

}  // namespace horde
