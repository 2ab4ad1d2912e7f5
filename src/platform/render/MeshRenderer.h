#pragma once
// Draws one primitive mesh with one material at its object's transform (the window does the
// drawing; this is the data it reads).
#include <cstddef>
#include <memory>

#include "Material.h"
#include "platform/core/Component.h"

#include "platform/core/EnumTable.h"

namespace horde {

// Unit-sized shapes centred on the object: cube 1x1x1, sphere of diameter 1, capsule and
// cylinder 2 high and 1 wide along y, plane 10x10 in xz facing +y, quad 1x1 in xy facing -z.
enum class PrimitiveMesh { Cube, Sphere, Capsule, Cylinder, Plane, Quad };
inline constexpr EnumMember<PrimitiveMesh> kPrimitiveMeshMembers[] = {
    {"Cube", PrimitiveMesh::Cube},       {"Sphere", PrimitiveMesh::Sphere},
    {"Capsule", PrimitiveMesh::Capsule}, {"Cylinder", PrimitiveMesh::Cylinder},
    {"Plane", PrimitiveMesh::Plane},     {"Quad", PrimitiveMesh::Quad},
};
static_assert(InValueOrder(kPrimitiveMeshMembers));

class MeshRenderer : public Component {
  public:
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    // The material this renderer draws with, shared with every renderer built from the same
    // content (changing it changes them all). Null draws with the default white material.
    std::shared_ptr<Material> sharedMaterial;

    // This renderer's own material: the first call copies the shared one (named
    // "<name> (Instance)") and makes the copy this renderer's sharedMaterial, so later changes
    // touch this renderer only. Assigning another sharedMaterial ends the instance.
    Material& material();
    bool hasOwnMaterial() const { return instance_ && instance_ == sharedMaterial; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderWorld;
    std::shared_ptr<Material> instance_;
    size_t slot_ = static_cast<size_t>(-1);
};

}  // namespace horde
