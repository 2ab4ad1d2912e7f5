#include "Types.h"

#include "platform/animation/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderContent.h"
#include "profile/ProfileTypes.h"

namespace horde {

void RegisterAllTypes() {
    static const bool done = [] {
        // Each module registers its own types; the list grows as modules arrive.
        RegisterAnimationTypes();
        RegisterRenderTypes();
        RegisterPhysicsTypes();
        RegisterAudioTypes();
        RegisterNavigationTypes();
        RegisterProfileTypes();
        return true;
    }();
    (void)done;
}

}  // namespace horde
