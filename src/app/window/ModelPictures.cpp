#include "ModelPictures.h"

#include <algorithm>
#include <cmath>

#include "SceneRenderer.h"
#include "platform/core/Core.h"
#include "platform/render/Render.h"

namespace horde {

namespace {
constexpr float kSpacing = 500;  // metres between two models: one never shows in another's view
constexpr float kFieldOfView = 30;
}  // namespace

const ModelPictures::Model& ModelPictures::Get(const TemplateRef& t) {
    if (auto it = models_.find(t.get()); it != models_.end())
        return it->second.second;
    Model m;
    const Vec3 at{kSpacing * static_cast<float>(models_.size() + 1), 0, 0};
    Vec3 lo{1e9f}, hi{-1e9f};
    for (Object* root : t->Build(aside_, nullptr)) {
        root->transform().localPosition = at;
        std::vector<MeshRenderer*> renderers;
        root->GetComponentsInChildren(renderers);
        for (MeshRenderer* r : renderers) {
            // Only the renderers come to life: they join the aside scene's render world.
            r->OnEnable();
            const Vec3 p = r->transform().position();
            const Vec3 half = glm::abs(r->transform().lossyScale()) * 0.5f;
            lo = glm::min(lo, p - half);
            hi = glm::max(hi, p + half);
        }
    }
    if (lo.x <= hi.x) {
        m.centre = (lo + hi) * 0.5f;
        m.extent = hi - lo;
    } else {
        m.centre = at;
    }
    return models_.emplace(t.get(), std::make_pair(t, m)).first->second.second;
}

void ModelPictures::Paint(const UiRenderer::ModelSlot& slot, SceneRenderer& renderer) {
    if (!slot.model || slot.pixels.w < 2 || slot.pixels.h < 2)
        return;
    const Model& m = Get(slot.model);
    const float aspect = slot.pixels.w / slot.pixels.h;
    const float half = glm::radians(kFieldOfView) * 0.5f;
    const float yaw = glm::radians(slot.yaw);
    // Turned by the yaw, a long model shows some of its length across the picture too.
    const float across =
        m.extent.x * std::abs(std::cos(yaw)) + m.extent.z * std::abs(std::sin(yaw));
    const float size = std::max({m.extent.y, across, 0.2f});
    // Far enough that the model's size fits the narrower side of the picture.
    const float distance = size * 0.55f / (std::tan(half) * std::min(aspect, 1.0f));
    const Vec3 eye = m.centre + Vec3{std::sin(yaw), 0.3f, std::cos(yaw)} * distance;
    ViewSetup view;
    view.view = glm::lookAtLH(eye, m.centre, kUp);
    view.projection =
        glm::perspectiveLH_NO(glm::radians(kFieldOfView), aspect, 0.1f, distance + 3 * size);
    view.position = eye;
    view.farClip = distance + 3 * size;
    builder_.Build(aside_, view, lists_);
    renderer.DrawPicture(lists_, view, static_cast<int>(slot.pixels.x),
                         static_cast<int>(slot.pixels.y), static_cast<int>(slot.pixels.w),
                         static_cast<int>(slot.pixels.h));
}

}  // namespace horde
