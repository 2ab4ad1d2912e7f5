/*
 * Builds live objects from a compiled tree and finds the objects that reference paths name. Build
 * first creates every object and component, noting each component with its compiled form, and only
 * then applies values and references.
 */
#include "Compiled.h"

namespace horde {

Object* SceneResolver::Resolve(const RefTarget& target, Object& from) const {
    if (target.path.empty())
        return &from;
    if (target.path.front() == '/')
        return scene_.FindByPath(target.path);
    // The path is walked from the referring object's own transform; a path that leads nowhere
    // gives null.
    Transform* t = from.transform().Find(target.path);
    return t ? &t->gameObject() : nullptr;
}

namespace {
using Made = std::vector<std::pair<Component*, const CompiledComponent*>>;

// Works depth first, parents before children. The pointers put in made point into the compiled
// tree, which must stay unchanged until Build ends.
Object& BuildNode(Scene& scene, const CompiledNode& node, Object* parent, Made& made) {
    Object& o = scene.CreateUnborn(node.name, parent);
    o.SetTag(node.tag);
    if (!node.active)
        o.SetActive(false);
    Transform& t = o.transform();
    t.localPosition = node.position;
    t.localRotation = node.rotation;
    t.localScale = node.scale;
    for (const CompiledComponent& cc : node.components) {
        Component& c = o.AddComponent(cc.type->create(), cc.type->hooks, cc.type->name);
        made.emplace_back(&c, &cc);
    }
    for (const CompiledNode& child : node.children)
        BuildNode(scene, child, &o, made);
    return o;
}
}  // namespace

std::vector<Object*> CompiledTree::Build(Scene& scene, Object* parent) const {
    Made made;
    std::vector<Object*> roots;
    roots.reserve(roots_.size());
    for (const CompiledNode& n : roots_)
        roots.push_back(&BuildNode(scene, n, parent, made));
    const SceneResolver resolver(scene);
    for (auto& [c, cc] : made)
        for (const FieldApplier& apply : cc->values)
            apply(*c, resolver);
    // A second full pass, so a reference to a later sibling finds it built, with its values set.
    for (auto& [c, cc] : made)
        for (const FieldApplier& apply : cc->refs)
            apply(*c, resolver);
    return roots;
}

}  // namespace horde
