/*
 * Polls the obstacle each frame and turns its remaining life into the fill's width, position and
 * colour, touching the renderers' enabled state only when visibility changes.
 */
#include "LifeBar.h"

#include <algorithm>

#include "ObstacleHandler.h"
#include "platform/render/MeshRenderer.h"

namespace horde {

void LifeBar::Start() {
    if (!m_Obstacle.get())
        m_Obstacle = Ref<ObstacleHandler>(gameObject().GetComponentInParent<ObstacleHandler>());
    if (MeshRenderer* fill = m_Fill.get())
        width_ = fill->transform().localScale.x;
    Show(false);
}

void LifeBar::Update() {
    const ObstacleHandler* o = m_Obstacle.get();
    MeshRenderer* fill = m_Fill.get();
    if (!o || !fill)
        return;
    // The floor keeps the division valid when the starting life is 0.
    const float start = std::max(o->fStartLifePoints, 1e-3f);
    fraction_ = std::clamp(o->fLifePoints / start, 0.0f, 1.0f);
    Show(!o->bDead && fraction_ < 1);
    if (!shown_)
        return;
    Transform& t = fill->transform();
    // With width 2 and a quarter of the life left, the scale is 0.5 and x is -0.75; a centred mesh
    // one unit wide then still starts at -1.
    t.localScale.x = std::max(width_ * fraction_, 1e-3f);
    // Anchored at its left end: the fill shrinks towards it.
    t.localPosition.x = -width_ * (1 - fraction_) * 0.5f;
    // At half life both ramps peak, giving yellow.
    fill->material().color = Color{std::min(1.0f, 2 * (1 - fraction_)) * 0.9f + 0.1f,
                                   std::min(1.0f, 2 * fraction_) * 0.75f + 0.1f, 0.15f, 1};
}

void LifeBar::Show(bool on) {
    if (on == shown_)
        return;
    shown_ = on;
    if (MeshRenderer* r = m_Back.get())
        r->SetEnabled(on);
    if (MeshRenderer* r = m_Fill.get())
        r->SetEnabled(on);
}

}  // namespace horde
