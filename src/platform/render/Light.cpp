/*
 * Keeps a light listed in its scene's RenderWorld for as long as it is enabled.
 */
#include "Light.h"

#include "RenderWorld.h"
#include "platform/core/Scene.h"

namespace horde {

void Light::OnEnable() {
    scene().GetSystem<RenderWorld>().Add(*this);
}

void Light::OnDisable() {
    if (auto* w = scene().FindSystem<RenderWorld>())
        w->Remove(*this);
}

}  // namespace horde
