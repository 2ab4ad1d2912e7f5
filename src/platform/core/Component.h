#pragma once
// A behaviour or a piece of data on an object. Scripts override the hooks they need; the scene
// calls only the hooks a type overrides (found when the component is added).
//
// Order of the hooks:
//   Awake      once, when the object is first active (for a whole scene or template: every
//              Awake of the new objects, in file order, before any OnEnable)
//   OnEnable   each time it becomes active and enabled
//   Start      once, before its first Update (the frame after it was created), and before
//              any trigger or collision message reaches it or anything else
//   FixedUpdate, then trigger and collision messages, each physics step
//   Update     each frame; LateUpdate after the scene systems (navigation, animation) ran
//   OnDisable  each time it stops being active and enabled (also before destruction)
//   OnDestroy  once, when the object or component is destroyed at the end of a frame
// Objects waiting for their destruction get no Start, Update or physics calls.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "Ref.h"
#include "Slab.h"

namespace horde {

class Object;
class Transform;
class Scene;
class Collider;    // physics
struct Collision;  // physics

enum HookBits : uint32_t {
    kHookAwake = 1 << 0,
    kHookOnEnable = 1 << 1,
    kHookStart = 1 << 2,
    kHookUpdate = 1 << 3,
    kHookLateUpdate = 1 << 4,
    kHookFixedUpdate = 1 << 5,
    kHookOnDisable = 1 << 6,
    kHookOnDestroy = 1 << 7,
    kHookOnClick = 1 << 8,  // never scheduled: for the checks of what a click can do
    kHookAll = 0xffffffff,
};

class Component {
  public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    HORDE_SLAB_ALLOCATED

    Object& gameObject() const { return *object_; }
    // Null only for a component not yet added to an object (content checks build such).
    Object* owner() const { return object_; }
    Transform& transform() const;  // inline, in Object.h
    Scene& scene() const;
    // The registered type name ("Npc_AI"); empty for types added in code and not registered.
    const std::string& typeName() const { return typeName_; }
    // Writes a line to the log that names the script and its object first, as content errors
    // do: "GameBarManager on /Interface: no results panel".
    void Warn(std::string_view message) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool destroyed() const { return dead_; }

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnClick() {}
    virtual void OnPress(bool) {}

    // Look-ups on the own object, its children or its parents.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Scheduled calls on game time that end with this component (see Scheduler).
    void Invoke(std::function<void()> fn, float delay);
    void InvokeRepeating(std::function<void()> fn, float delay, float interval);
    // A routine: `step` runs after `delay` and returns the seconds until its next run, or a
    // negative number to end. It also ends when the object is deactivated.
    void StartRoutine(std::function<float()> step, float delay = 0);
    void CancelInvokes();

    const std::shared_ptr<detail::Life>& life() const { return life_; }

  private:
    friend class Object;
    friend class Scene;
    Object* object_ = nullptr;
    Transform* transform_ = nullptr;  // the object's, kept here for the per-frame reads
    std::shared_ptr<detail::Life> life_ = detail::NewLife();
    std::string typeName_;
    uint32_t hooks_ = kHookAll;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool pendingDestroy_ = false;
    // Copies kept here so the per-frame checks read only the component itself: the object's
    // activeInHierarchy, and whether the life record is clear (also before it is attached).
    bool objectActive_ = false;
    bool dead_ = true;
};

// Which hooks T overrides: an inherited hook's member pointer still has Component's type.
template <class T>
constexpr uint32_t DetectHooks() {
    uint32_t m = 0;
    if (!std::is_same_v<decltype(&T::Awake), void (Component::*)()>)
        m |= kHookAwake;
    if (!std::is_same_v<decltype(&T::OnEnable), void (Component::*)()>)
        m |= kHookOnEnable;
    if (!std::is_same_v<decltype(&T::Start), void (Component::*)()>)
        m |= kHookStart;
    if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
        m |= kHookUpdate;
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        m |= kHookLateUpdate;
    if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        m |= kHookFixedUpdate;
    if (!std::is_same_v<decltype(&T::OnDisable), void (Component::*)()>)
        m |= kHookOnDisable;
    if (!std::is_same_v<decltype(&T::OnDestroy), void (Component::*)()>)
        m |= kHookOnDestroy;
    if (!std::is_same_v<decltype(&T::OnClick), void (Component::*)()>)
        m |= kHookOnClick;
    return m;
}

}  // namespace horde
