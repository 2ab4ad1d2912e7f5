/*
 * Keeps the first object to awake across scene loads and destroys later ones, until a
 * process-state reset clears the flag.
 */
#include "DontDestroyOnLoadThis.h"

namespace horde {
namespace {
const bool kReset =
    ProcessState::RegisterReset([] { DontDestroyOnLoadThis::b_GlobalObject = false; });
}  // namespace

void DontDestroyOnLoadThis::Awake() {
    if (b_GlobalObject) {
        scene().Destroy(gameObject());
        return;
    }
    scene().DontDestroyOnLoad(gameObject());
    b_GlobalObject = true;
}

}  // namespace horde
