#pragma once
// The compiled form of scenes and templates: object trees whose field values are already
// converted, so building a copy never touches JSON.
#include <string>
#include <vector>

#include "Registry.h"

namespace horde {

// A compiled tree outlives the load that made it (and its error list), and later loads copy it
// into their own trees: it keeps only the places (ContentPlace), and each load reports to its
// own errors.

struct CompiledComponent {
    const ComponentType* type = nullptr;
    std::vector<FieldApplier> values;  // applied first
    std::vector<FieldApplier> refs;    // applied once the whole tree exists
    struct RefUse {
        RefTarget target;
        ContentPlace where;
    };
    std::vector<RefUse> refUses;  // for the dangling-reference check
    ContentPlace where;           // where it was last given values (for validation errors)
};

struct CompiledNode {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    Vec3 position{0, 0, 0};
    Quat rotation = Identity();
    Vec3 scale{1, 1, 1};
    std::vector<CompiledComponent> components;
    std::vector<CompiledNode> children;
    ContentPlace where;  // where the object is written (a template's file for its children)
};

class CompiledTree : public Template {
  public:
    CompiledTree(std::string name, std::vector<CompiledNode> roots, size_t height, size_t depth,
                 size_t objects)
        : name_(std::move(name)),
          roots_(std::move(roots)),
          height_(height),
          depth_(depth),
          objects_(objects) {}
    const std::string& name() const override { return name_; }
    std::vector<Object*> Build(Scene& scene, Object* parent) const override;
    const std::vector<CompiledNode>& roots() const { return roots_; }
    // Levels of objects, a root alone counting 1.
    size_t height() const { return height_; }
    // Levels its compilation went down, through the templates it uses (ContentLibrary::
    // kMaxTemplateDepth).
    size_t depth() const { return depth_; }
    // Objects in all, its templates' objects included.
    size_t objects() const { return objects_; }

  private:
    std::string name_;
    std::vector<CompiledNode> roots_;
    size_t height_;
    size_t depth_;
    size_t objects_;
};

// Resolves content references in a scene: "" is the object itself, "/A/B" starts at the
// scene root, anything else is relative to the object ("..", "child/grandchild").
class SceneResolver : public RefResolver {
  public:
    explicit SceneResolver(Scene& s) : scene_(s) {}
    Object* Resolve(const RefTarget& target, Object& from) const override;

  private:
    Scene& scene_;
};

}  // namespace horde
