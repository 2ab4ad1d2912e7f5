/*
 * Lists the renderer in its scene's RenderWorld while enabled, and gives it a private material on
 * request.
 */
#include "MeshRenderer.h"

#include "RenderWorld.h"
#include "platform/core/Scene.h"

namespace horde {

Material& MeshRenderer::material() {
    if (!hasOwnMaterial()) {
        instance_ = sharedMaterial ? std::make_shared<Material>(*sharedMaterial)
                                   : std::make_shared<Material>();
        instance_->name += " (Instance)";
        // From here hasOwnMaterial() holds, so the next call returns this copy instead of making
        // another.
        sharedMaterial = instance_;
    }
    return *instance_;
}

void MeshRenderer::OnEnable() {
    scene().GetSystem<RenderWorld>().Add(*this);
}

void MeshRenderer::OnDisable() {
    if (auto* w = scene().FindSystem<RenderWorld>())
        w->Remove(*this);
}

}  // namespace horde
