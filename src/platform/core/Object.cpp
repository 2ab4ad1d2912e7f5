/*
 * Keeps an object's own state in step with its scene's indexes and its components. Activity is
 * worked out from the parent downwards: an object is active in the hierarchy when its own flag and
 * its parent's result are both on, and its components hold a copy. Changes to a live object end in
 * Scene::SyncHooks, which runs the hooks; while live_ is false, only the flags move.
 */
#include "Object.h"

#include "Scene.h"

namespace horde {

Object::Object(Scene& scene, uint64_t id, std::string name)
    : transform_(&scene.transforms_.Acquire(*this)),
      scene_(&scene),
      id_(id),
      name_(std::move(name)) {
    life_->object = this;
}

Object::~Object() {
    life_->object = nullptr;
    dead_ = true;
    scene_->transforms_.Release(*transform_);
}

void Object::SetTag(std::string t) {
    if (t == tag_)
        return;
    // Untag looks the object up under its current tag_, so it must run before the new tag is
    // stored, and Tag after.
    scene_->Untag(*this);
    tag_ = std::move(t);
    scene_->Tag(*this);
}

Object* Object::parent() const {
    return transform_->parent_ ? &transform_->parent_->gameObject() : nullptr;
}

void Object::SetActive(bool on) {
    if (activeSelf_ == on)
        return;
    activeSelf_ = on;
    const Object* p = parent();
    // Settles the flags of the whole subtree before SyncHooks runs the first hook. A root counts
    // as having an active parent.
    RefreshActive(p ? p->activeInHierarchy_ : true);
    if (live_)
        scene_->SyncHooks(*this);
}

void Object::SetActiveInHierarchy(bool on) {
    activeInHierarchy_ = on;
    for (auto& c : components_)
        c->objectActive_ = on;
}

void Object::RefreshActive(bool parentActive) {
    SetActiveInHierarchy(parentActive && activeSelf_);
    for (Transform* c : childTransforms_)
        c->gameObject().RefreshActive(activeInHierarchy_);
}

std::string Object::Path() const {
    std::string path;
    for (const Object* o = this; o; o = o->parent())
        path.insert(0, "/" + o->name_);
    return path;
}

Component* Object::GetComponentByTypeName(std::string_view typeName) const {
    for (auto& c : components_)
        if (c->typeName_ == typeName && !c->pendingDestroy_)
            return c.get();
    return nullptr;
}

Component& Object::AddComponent(std::unique_ptr<Component> c, uint32_t hooks,
                                std::string typeName) {
    Component& ref = *c;
    Attach(std::move(c), hooks, std::move(typeName));
    return ref;
}

void Object::Attach(std::unique_ptr<Component> c, uint32_t hooks, std::string typeName) {
    c->object_ = this;
    c->transform_ = transform_;
    c->objectActive_ = activeInHierarchy_;
    c->life_->object = this;
    c->life_->component = c.get();
    c->dead_ = false;
    c->hooks_ = hooks;
    if (!typeName.empty())
        c->typeName_ = std::move(typeName);
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (live_)
        scene_->SyncHooks(ref);
}

}  // namespace horde
