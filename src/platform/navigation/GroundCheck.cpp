#include "GroundCheck.h"

#include "NavMesh.h"
#include "NavMeshArea.h"
#include "NavMeshBuilder.h"
#include "platform/content/Compiled.h"
#include "platform/physics/Collider.h"

namespace horde {
namespace {

struct Ground {
    WalkableBox box;
    std::string pointer;  // the component that gives it, or its object
};

// The ground NavMeshWorld::CollectWalkable finds in the built scene, found in its compiled
// form: enabled NavMeshAreas and the solid box colliders of active objects tagged "Land" (a
// unit box for one without any box collider).
class GroundFinder {
  public:
    explicit GroundFinder(const std::string& file) : file_(file) {}

    void Walk(const CompiledNode& n, const Mat4& parent, const std::string& parentPointer) {
        if (!n.active)
            return;
        // The children of a template's instance are written in the template: name the instance.
        const std::string at = n.where.file == file_ ? n.where.pointer : parentPointer;
        const Mat4 toWorld = parent * glm::translate(Mat4(1), n.position) *
                             glm::mat4_cast(n.rotation) * glm::scale(Mat4(1), n.scale);
        const bool land = n.tag == "Land";
        bool hasBoxCollider = false;
        for (const CompiledComponent& cc : n.components) {
            if (!land && cc.type->type != typeid(NavMeshArea))
                continue;
            const std::unique_ptr<Component> c = Values(cc);
            const std::string where = cc.where.file == file_ ? cc.where.pointer : at;
            if (const auto* area = dynamic_cast<const NavMeshArea*>(c.get())) {
                if (area->enabled())
                    found.push_back({{toWorld, area->center, area->size}, where});
            } else if (const auto* box = dynamic_cast<const BoxCollider*>(c.get())) {
                hasBoxCollider = true;
                if (box->enabled() && !box->isTrigger)
                    found.push_back({{toWorld, box->center, box->size}, where});
            }
        }
        if (land && !hasBoxCollider)
            found.push_back({{toWorld, Vec3(0), Vec3(1)}, at});
        for (const CompiledNode& child : n.children)
            Walk(child, toWorld, at);
    }

    std::vector<Ground> found;

  private:
    // A scratch component holding the compiled values (references are not needed here).
    static std::unique_ptr<Component> Values(const CompiledComponent& cc) {
        struct NoRefs : RefResolver {
            Object* Resolve(const RefTarget&, Object&) const override { return nullptr; }
        } none;
        auto c = cc.type->create();
        for (const FieldApplier& apply : cc.values)
            apply(*c, none);
        return c;
    }

    const std::string& file_;
};

}  // namespace

void CheckSceneGround(const std::vector<CompiledNode>& roots, const CompileContext& scene) {
    GroundFinder finder(scene.file);
    for (const CompiledNode& r : roots)
        finder.Walk(r, Mat4(1), scene.pointer);
    if (finder.found.empty())
        return;  // a menu, or a scene whose ground comes later
    const auto at = [&](const std::string& pointer) {
        return CompileContext{scene.library, scene.file, pointer, scene.errors};
    };
    bool refused = false;
    std::vector<WalkableBox> boxes;
    for (const Ground& g : finder.found) {
        if (std::string why = GroundBoxProblem(g.box); !why.empty()) {
            at(g.pointer).Error(why);
            refused = true;
        }
        boxes.push_back(g.box);
    }
    if (refused)
        return;
    // Within the bounds the build is quick; it finds ground too narrow or too broken up to
    // leave anything to walk on once agents keep clear of its edges.
    std::string why;
    if (!BuildNavMesh(boxes, NavMeshBuildSettings{}, &why))
        at(finder.found.front().pointer).Error("the navmesh cannot be built: " + why);
}

}  // namespace horde
