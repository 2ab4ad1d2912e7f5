#pragma once
// A light source for the window's shading.
#include <cstddef>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include "platform/core/EnumTable.h"

namespace horde {

// Directional lights shine along their object's forward from infinitely far; point lights
// shine from their position up to `range`; spot lights shine along forward in a cone of
// `spotAngle` degrees (full angle), also up to `range`.
enum class LightType { Directional, Point, Spot };
inline constexpr EnumMember<LightType> kLightTypeMembers[] = {
    {"Directional", LightType::Directional},
    {"Point", LightType::Point},
    {"Spot", LightType::Spot},
};
static_assert(InValueOrder(kLightTypeMembers));

class Light : public Component {
  public:
    LightType lightType = LightType::Point;  // ("type" names the component in content)
    Color color;
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderWorld;
    size_t slot_ = static_cast<size_t>(-1);
};

}  // namespace horde
