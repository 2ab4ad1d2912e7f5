#pragma once
// The live world: every object of the loaded scene and the ones kept across loads, the frame
// loop that drives their components, the scheduler and the per-scene systems.
//
// One frame (Frame):
//   1. time advances (scaled by Time::timeScale)
//   2. systems' BeginFrame (input, service callbacks)
//   3. each physics step due: FixedUpdate, then systems' FixedStep (physics, triggers)
//   4. Start of components not yet started, then Update of all
//   5. systems' Update (navigation, animation, audio), then LateUpdate of all
//   6. scheduled calls due
//   7. destruction of objects whose destroy time has come
//   8. the requested scene load, if any
//   9. systems' EndFrame
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Object.h"
#include "SceneSystem.h"
#include "Scheduler.h"
#include "Template.h"
#include "TransformPool.h"

namespace horde {

class Scene {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene the frame loop runs (the last one constructed that is still alive).
    static Scene* Current();

    // ---- objects
    // A new, live, active object (a root when parent is null).
    Object& CreateObject(std::string name, Object* parent = nullptr);
    // Builds a template at a world position and rotation and brings it to life.
    Object* Instantiate(const Template& t, Vec3 position, Quat rotation, Object* parent = nullptr);
    // The end of the frame at least `delay` game seconds from now destroys the object and its
    // children (OnDisable, OnDestroy, then every Ref to them reads null).
    void Destroy(Object& o, float delay = 0);
    void Destroy(Component& c);
    // Marks a root object (or the root of the given one) to survive scene loads.
    void DontDestroyOnLoad(Object& o);

    // Look-ups among active objects, in creation order.
    Object* Find(std::string_view name) const;
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType() const {
        for (auto& o : objects_)
            if (o->activeInHierarchy_ && !o->destroyed())
                if (auto* t = o->GetComponent<T>())
                    return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (o->activeInHierarchy_ && !o->destroyed())
                o->GetComponents(out);
        return out;
    }
    // "/Root/Child" from the scene root, inactive objects included; null when absent.
    Object* FindByPath(std::string_view path) const;
    const std::vector<Object*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }

    // ---- frame
    void Frame(float dt);
    // Runs Start now for every component still waiting for it, in the order they woke; those
    // woken by one of these Starts wait for the next call. The frame calls it before Update,
    // and physics before it sends a step's messages: a Start that ran after a contact would
    // undo what the contact's handlers did. Does nothing when called from within a Start.
    void StartPending();
    Scheduler& scheduler() { return scheduler_; }

    // ---- scene loading
    // Resolves a scene name to its parsed content; errors are written to `errors`.
    using SceneSource =
        std::function<TemplateRef(std::string_view name, std::vector<std::string>& errors)>;
    void SetSceneSource(SceneSource source) { source_ = std::move(source); }
    // Asks for a load at the end of this frame. A name with a path separator, a dot-dot or
    // nothing in it is refused (false, with a log line) and changes nothing.
    bool RequestLoad(std::string_view name);
    // Loads now: destroys every object not kept and builds the scene. A scene whose content
    // has errors is not started; the current objects stay. Returns false with the errors.
    bool LoadNow(std::string_view name, std::vector<std::string>* errors = nullptr);
    const std::string& activeSceneName() const { return sceneName_; }
    // The errors of the last load asked for with RequestLoad that failed (the current objects
    // stayed), and its name; empty until one fails. The next successful load clears them.
    const std::vector<std::string>& failedLoadErrors() const { return failedLoadErrors_; }
    const std::string& failedLoadName() const { return failedLoadName_; }
    static bool IsSceneName(std::string_view name);

    // ---- systems
    template <class S>
    S& GetSystem() {
        for (auto& e : systems_)
            if (e.type == typeid(S))
                return static_cast<S&>(*e.system);
        auto s = std::make_unique<S>();
        S& ref = *s;
        AddSystem(typeid(S), std::move(s));
        return ref;
    }
    template <class S>
    S* FindSystem() const {
        for (auto& e : systems_)
            if (e.type == typeid(S))
                return static_cast<S*>(e.system.get());
        return nullptr;
    }

    // Brings objects built by a Template (or created unborn) to life: Awake for all, then
    // OnEnable for all, in pre-order.
    void Birth(const std::vector<Object*>& roots);
    // An object that is not yet live: content builders add components, then call Birth.
    Object& CreateUnborn(std::string name, Object* parent);

  private:
    friend class Object;
    friend class Component;
    friend class Transform;
    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<SceneSystem> system;
    };
    void AddSystem(std::type_index type, std::unique_ptr<SceneSystem> s);
    // Calls every system once, in order, even when a call makes a new system.
    template <class F>
    void EachSystem(F&& call);
    void Reparent(Object& o, Object* parent);
    // The tag index keeps each tag's objects in creation order, so a horde of thousands asking
    // for the one "MainTarget" does not scan every object.
    void Tag(Object& o);
    void Untag(Object& o);
    void Register(Component& c);
    // Runs the Awake, OnEnable and OnDisable calls that the current active and enabled flags
    // call for: Awake for every newly active component of the subtree first, then the rest.
    void SyncHooks(Object& root);
    void SyncHooks(Component& c);
    void Awaken(Component& c);
    void SyncEnabled(Component& c);
    // A component the frame may call: alive, awake, active and enabled, and not about to go.
    bool Runs(const Component* c) const;
    void RunFixedStep();
    void RunUpdates();
    void RunDestroys();
    void DestroyNow(Object& o);
    void DestroyComponentNow(Component& c);
    void Compact();

    TransformPool transforms_;  // before objects_: objects give their transforms back to it
    std::vector<std::unique_ptr<Object>> objects_;  // creation order
    std::vector<Object*> roots_;
    std::unordered_map<std::string, std::vector<Object*>> tagged_;
    // Live components by the per-frame hook they override, each list in the order they woke;
    // `starting_` holds those that have not had their Start yet.
    std::vector<Component*> starting_, updaters_, lateUpdaters_, fixedUpdaters_;
    std::vector<Component*> pendingComponentDestroys_;
    // Live objects that lost a component since the last Compact: only their lists are swept
    // (sweeping every object's list would read every component of a horde of thousands).
    std::vector<Object*> lostComponents_;
    std::vector<Ref<Object>> pendingDestroys_;  // objects with a destroy time, in request order
    double nextDestroyAt_ = std::numeric_limits<double>::infinity();  // the soonest of their times
    bool needsCompact_ = false;
    std::vector<SystemEntry> systems_;
    Scheduler scheduler_;
    SceneSource source_;
    std::string sceneName_;
    std::string pendingLoad_;
    bool hasPendingLoad_ = false;
    std::vector<std::string> failedLoadErrors_;
    std::string failedLoadName_;
    bool inFrame_ = false;
    bool starting_now_ = false;  // StartPending is running
    double gameTime_ = 0, realTime_ = 0;
    double fixedAccumulator_ = 0;
    uint64_t nextId_ = 1;
    Scene* previousCurrent_ = nullptr;
};

}  // namespace horde
