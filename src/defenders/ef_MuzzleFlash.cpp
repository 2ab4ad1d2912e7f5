/*
 * Fades a gun flash's tint and light to nothing after each shot. Awake collects the parts,
 * remembers the light's full intensity and starts with the flash invisible; Shoot raises the
 * opacity and switches the parts on; Update lowers it and switches them off at the end. Awake has
 * to run first, because Shoot restores the intensity saved there.
 */
#include "ef_MuzzleFlash.h"

#include <algorithm>

#include "platform/render/Render.h"

namespace horde {

namespace {
// The designer's fade speed is per step of 1/60 s.
constexpr float kFadeStepsPerSecond = 60;
}  // namespace

void ef_MuzzleFlash::Awake() {
    m_Transform = Ref<Transform>(&transform());
    if (Light* light = GetComponent<Light>()) {
        m_Light = Ref<Light>(light);
        light->SetEnabled(true);
        m_LightIntensity = light->intensity;
        light->intensity = 0;
    }
    if (MeshRenderer* renderer = GetComponent<MeshRenderer>()) {
        m_Renderer = Ref<MeshRenderer>(renderer);
        // material() is called before sharedMaterial is read, so that m_Material ends up holding
        // the renderer's own copy and tinting it leaves other renderers alone.
        Material& own = renderer->material();
        m_Material = renderer->sharedMaterial;
        own.enableInstancing = true;
        const Color tint = own.GetColor(kTint);
        m_Color = {tint.r, tint.g, tint.b, 0};
        own.SetColor(kTint, m_Color);
    }
}

void ef_MuzzleFlash::Shoot() {
    ShootInternal();
}

void ef_MuzzleFlash::ShootInternal() {
    b_Flash = true;
    // Full opacity is 0.5, which the doubling in Update turns into full light. At the default
    // 0.075 per 1/60 s it falls below 0.01 on the seventh step, after about 0.12 s.
    m_Color.a = 0.5f;
    // Consecutive flashes differ.
    if (Transform* t = m_Transform.get())
        t->Rotate({0, 0, static_cast<float>(Random::Range(0, 360))});
    if (MeshRenderer* renderer = m_Renderer.get())
        renderer->SetEnabled(true);
    if (Light* light = m_Light.get()) {
        light->SetEnabled(true);
        light->intensity = m_LightIntensity;
    }
}

void ef_MuzzleFlash::Update() {
    if (!b_Flash)
        return;
    Light* light = m_Light.get();
    if (m_Color.a > 0) {
        // The fade is set per 1/60 s, so it lasts as long at any frame rate.
        m_Color.a -= m_FadeSpeed * (Time::deltaTime * kFadeStepsPerSecond);
        if (light)
            light->intensity = m_LightIntensity * std::max(0.0f, m_Color.a * 2);
    }
    if (m_Material)
        m_Material->SetColor(kTint, m_Color);
    if (m_Color.a < 0.01f) {
        if (MeshRenderer* renderer = m_Renderer.get())
            renderer->SetEnabled(false);
        if (light)
            light->SetEnabled(false);
        b_Flash = false;
    }
}

}  // namespace horde
