#pragma once
// A scene object: name, tag, active flag, transform and components. Objects belong to a Scene
// and are created and destroyed through it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Component.h"
#include "Ref.h"
#include "Transform.h"

namespace horde {

class Scene;

class Object {
  public:
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    HORDE_SLAB_ALLOCATED

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t);
    bool CompareTag(std::string_view t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }
    Object* parent() const;
    uint64_t id() const { return id_; }
    // "/Root/Child/Name" from the scene root.
    std::string Path() const;
    // Destroy was asked for (it takes effect at the end of the frame).
    bool destroyRequested() const { return destroyAt_ >= 0; }
    bool destroyed() const { return dead_; }
    const std::shared_ptr<detail::Life>& life() const { return life_; }

    // Adds a component; on a live, active object Awake and OnEnable run at once.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        Attach(std::move(c), DetectHooks<T>(), {});
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> c, uint32_t hooks, std::string typeName);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pendingDestroy_)
                return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pendingDestroy_)
                out.push_back(t);
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return nullptr;
        if (auto* t = GetComponent<T>())
            return t;
        for (Transform* c : transform_->children())
            if (auto* t = c->gameObject().GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return;
        GetComponents(out);
        for (Transform* c : transform_->children())
            c->gameObject().GetComponentsInChildren(out, includeInactive);
    }
    // This object first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parent())
            if (auto* t = o->GetComponent<T>())
                return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* GetComponentByTypeName(std::string_view typeName) const;

  private:
    friend class Scene;
    friend class Component;
    friend class Transform;
    Object(Scene& scene, uint64_t id, std::string name);
    void Attach(std::unique_ptr<Component> c, uint32_t hooks, std::string typeName);
    void RefreshActive(bool parentActive);
    void SetActiveInHierarchy(bool on);  // and tells the components

    // What the frame reads first (one cache line), names and the hierarchy after.
    Transform* transform_;  // in the scene's TransformPool
    Scene* scene_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<detail::Life> life_ = detail::NewLife();
    double destroyAt_ = -1;  // game time of the requested destruction; -1: none
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool live_ = false;  // hooks run (false while a template or scene is being built)
    bool keepOnLoad_ = false;
    // A copy of "the life record is clear", so the sweeps over every object read only it.
    bool dead_ = false;
    uint64_t id_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<Transform*> childTransforms_;
};

// Every frame asks for these, so they live here where Object is complete.
inline Transform& Component::transform() const {
    return *transform_;
}
inline Scene& Component::scene() const {
    return object_->scene();
}

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return object_->GetComponentInParent<T>();
}

// Ref<T> needs the complete types.
template <class T>
Ref<T>::Ref(T* target) {
    if (!target)
        return;
    if constexpr (std::is_same_v<T, Transform>)
        life_ = target->gameObject().life();
    else
        life_ = target->life();
}

template <class T>
T* Ref<T>::get() const {
    if (!life_)
        return nullptr;
    if constexpr (std::is_same_v<T, Object>) {
        return life_->object;
    } else if constexpr (std::is_same_v<T, Transform>) {
        return life_->object ? &life_->object->transform() : nullptr;
    } else {
        static_assert(std::is_base_of_v<Component, T>,
                      "Ref<T>: T is an Object, a Transform or a Component");
        return static_cast<T*>(life_->component);
    }
}

}  // namespace horde
