#pragma once
// The flash of a gun: a tinted quad (and, when the object has one, a light) that blinks at
// each shot and fades out over a few frames. The turrets flash it at every shot.
//
// The tint is the material's colour property "_TintColor", whose alpha is the flash's
// opacity; the light follows at twice that opacity times its full intensity. Missing parts
// (light, renderer, material) are skipped.
#include <memory>

#include "platform/core/Core.h"

namespace horde {

class Light;
class Material;
class MeshRenderer;

class ef_MuzzleFlash : public Component {
  public:
    float m_FadeSpeed = 0.075f;    // opacity lost per 1/60 s
    Color m_Color{1, 1, 1, 0};     // r, g, b from the material at creation; a the opacity now
    bool b_Flash = false;          // a flash is fading
    Ref<Transform> m_Transform;    // turned about its z axis at each shot; the own transform
    Ref<Light> m_Light;            // the own light, if any
    float m_LightIntensity = 0;    // the light's full intensity, taken at creation
    Ref<MeshRenderer> m_Renderer;  // the own renderer, if any
    std::shared_ptr<Material> m_Material;  // the renderer's own copy of its material

    static constexpr const char* kTint = "_TintColor";

    void Awake() override;
    void Update() override;
    // Flashes (also in the middle of a fade, which starts again at full opacity).
    void Shoot();

  private:
    void ShootInternal();
};

}  // namespace horde
