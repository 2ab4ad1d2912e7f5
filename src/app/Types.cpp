/*
 * Runs the modules' registration functions once per process, the platform's before the game's.
 */
#include "Types.h"

#include "defenders/Defenders.h"
#include "horde/Horde.h"
#include "level/Level.h"
#include "platform/animation/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderContent.h"
#include "platform/services/Ads.h"
#include "platform/ui/Ui.h"
#include "profile/Profile.h"
#include "sfx/Sfx.h"
#include "ui/Interface.h"
#include "world/World.h"

namespace horde {

void RegisterAllTypes() {
    // The initialiser of a function-local static runs on the first call, and C++ makes threads
    // that arrive meanwhile wait for it. If a registration throws, the static stays unset and the
    // next call starts the list again.
    static const bool done = [] {
        // Each module registers its own types; the list grows as modules arrive.
        RegisterAnimationTypes();
        RegisterRenderTypes();
        RegisterPhysicsTypes();
        RegisterAudioTypes();
        RegisterNavigationTypes();
        RegisterUiTypes();
        RegisterAdsTypes();
        RegisterProfileTypes();
        RegisterSfxTypes();
        RegisterHordeTypes();
        RegisterLevelTypes();
        RegisterDefendersTypes();
        RegisterWorldTypes();
        RegisterInterfaceTypes();
        return true;
    }();
    (void)done;
}

}  // namespace horde
