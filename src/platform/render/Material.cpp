/*
 * Reads and writes colours by property name: "_Color" goes to the `color` field, other names to a
 * linear search of `colors_`.
 */
#include "Material.h"

#include <algorithm>

namespace horde {

bool Material::HasColor(std::string_view property) const {
    if (property == kMainColor)
        return true;
    return std::any_of(colors_.begin(), colors_.end(),
                       [&](const auto& p) { return p.first == property; });
}

Color Material::GetColor(std::string_view property) const {
    if (property == kMainColor)
        return color;
    for (const auto& [n, c] : colors_)
        if (n == property)
            return c;
    return Color{0, 0, 0, 0};
}

void Material::SetColor(std::string_view property, Color value) {
    // Keeps "_Color" out of `colors_`, so the main colour is stored once and colors() does not
    // list it.
    if (property == kMainColor) {
        color = value;
        return;
    }
    for (auto& [n, c] : colors_)
        if (n == property) {
            c = value;
            return;
        }
    colors_.emplace_back(std::string(property), value);
}

}  // namespace horde
