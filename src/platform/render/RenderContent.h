#pragma once
// Render components in content, and the codecs of their field types that the registry lacks.
//
// A material inside a renderer is either a colour, [r, g, b] or [r, g, b, a], or an object:
//   "material": {"name": "Flash", "color": [1, 1, 1], "colors": {"_TintColor": [1, 0.8, 0.3, 0.5]},
//                "enableInstancing": true}
// every key optional. One material is made per place it is written, and every copy of a
// template shares it. Bursts of a particle system are {"time": 0.1, "count": 30}.
#include <memory>

#include "Material.h"
#include "ParticleSystem.h"
#include "platform/content/Registry.h"

namespace horde {

// Registers MeshRenderer, Light, Camera and ParticleSystem with their enums.
void RegisterRenderTypes();

template <>
struct Codec<std::shared_ptr<Material>> {
    static Setter<std::shared_ptr<Material>> Compile(const Json& j, const CompileContext& ctx);
    static Json Write(const std::shared_ptr<Material>& v);
};

template <>
struct Codec<ParticleBurst> {
    static Setter<ParticleBurst> Compile(const Json& j, const CompileContext& ctx);
    static Json Write(const ParticleBurst& v);
};

}  // namespace horde
