#pragma once
// How a surface looks: a main colour and named colour properties ("_TintColor"), plus whether
// the window may draw every renderer that shares it in one instanced batch.
//
// Materials are shared by default: every renderer built from the same content shares one
// Material, so a horde of thousands draws in a handful of batches. A script that wants to
// recolour one renderer takes MeshRenderer::material(), which gives that renderer its own copy.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace horde {

class Material {
  public:
    // The main colour is also the colour property "_Color".
    static constexpr std::string_view kMainColor = "_Color";

    std::string name;
    Color color;
    bool enableInstancing = false;

    Material() = default;
    explicit Material(std::string n) : name(std::move(n)) {}

    bool HasColor(std::string_view property) const;
    // Transparent black for a property the material does not have.
    Color GetColor(std::string_view property) const;
    // Adds the property when it is missing.
    void SetColor(std::string_view property, Color value);

    // The named properties other than the main colour, in the order they were first set.
    const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }

    friend bool operator==(const Material&, const Material&) = default;

  private:
    // A material has a few properties: a flat list beats a map in size and speed.
    std::vector<std::pair<std::string, Color>> colors_;
};

}  // namespace horde
