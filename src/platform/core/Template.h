#pragma once
// Something that builds object trees: a parsed template (prefab) or a parsed scene. The
// content module implements it; the core only asks for the new roots.
#include <memory>
#include <string>
#include <vector>

namespace horde {

class Object;
class Scene;

class Template {
  public:
    virtual ~Template() = default;
    virtual const std::string& name() const = 0;
    // Builds the objects under `parent` (null: as scene roots) without running any hook and
    // returns the new roots. References inside the tree point at the new copies.
    virtual std::vector<Object*> Build(Scene& scene, Object* parent) const = 0;
};

using TemplateRef = std::shared_ptr<const Template>;

}  // namespace horde
