/*
 * Enters an Environment in its scene's RenderWorld when enabled; disabling removes it if that
 * world exists.
 */
#include "Environment.h"

#include "RenderWorld.h"
#include "platform/core/Scene.h"

namespace horde {

void Environment::OnEnable() {
    scene().GetSystem<RenderWorld>().Add(*this);
}

void Environment::OnDisable() {
    if (auto* w = scene().FindSystem<RenderWorld>())
        w->Remove(*this);
}

}  // namespace horde
