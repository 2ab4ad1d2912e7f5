#include "NavMeshArea.h"

#include "NavMeshWorld.h"

namespace horde {

// Areas make themselves known to the scene's navigation, which builds from those enabled.

void NavMeshArea::OnEnable() {
    scene().GetSystem<NavMeshWorld>().Register(*this);
}

void NavMeshArea::OnDisable() {
    if (world_)
        world_->Unregister(*this);
}

}  // namespace horde
