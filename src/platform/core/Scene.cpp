/*
 * Owns the objects and systems of a running scene and drives them through frames. A new object is
 * built without hooks, then Birth makes it live and runs Awake and OnEnable; Awaken also enters
 * components in the lists that Frame walks for Start, FixedUpdate, Update and LateUpdate. Destroy
 * merely queues: the last hooks run and Refs turn null in DestroyNow and DestroyComponentNow, and
 * memory is freed later in Compact, so the lists can hold raw pointers. A load asked for inside a
 * frame is put off to its end.
 */
#include "Scene.h"

#include <algorithm>
#include <limits>

#include "Log.h"
#include "Prefetch.h"
#include "ProcessState.h"
#include "Time.h"

namespace horde {
namespace {
Scene* gCurrent = nullptr;
const bool kReset = ProcessState::RegisterReset([] { gCurrent = nullptr; });
constexpr int kMaxFixedStepsPerFrame = 8;  // beyond this a slow frame drops physics time

// With thousands of characters their components are out of the caches; the update loop asks
// for the next ones' first lines (the component's own fields and, by convention, the fields
// a behaviour reads every frame) while the current one runs.
constexpr size_t kPrefetchAhead = 4;

// Visits o, then its subtree, parents before children. The child list is copied after f(o), so
// children that f adds to o are visited too, while those added to o later in the walk are not.
template <class F>
void PreOrder(Object& o, F&& f) {
    f(o);
    // Copy: hooks may add children while we walk.
    auto children = o.transform().children();
    for (Transform* c : children)
        PreOrder(c->gameObject(), f);
}
}  // namespace

Scene::Scene() : previousCurrent_(gCurrent) {
    gCurrent = this;
}

Scene::~Scene() {
    auto roots = roots_;
    for (Object* r : roots)
        if (!r->destroyed())
            DestroyNow(*r);
    Compact();
    // Objects go before the systems, and both while the scene's own members still exist: ~Object
    // hands its transform back to transforms_.
    objects_.clear();
    systems_.clear();
    if (gCurrent == this)
        gCurrent = previousCurrent_;
}

Scene* Scene::Current() {
    return gCurrent;
}

// ---------------------------------------------------------------- objects

Object& Scene::CreateUnborn(std::string name, Object* parent) {
    objects_.push_back(std::unique_ptr<Object>(new Object(*this, nextId_++, std::move(name))));
    Object& o = *objects_.back();
    Tag(o);
    if (parent) {
        o.transform_->parent_ = parent->transform_;
        parent->childTransforms_.push_back(o.transform_);
        o.SetActiveInHierarchy(parent->activeInHierarchy_);
    } else {
        roots_.push_back(&o);
    }
    return o;
}

Object& Scene::CreateObject(std::string name, Object* parent) {
    Object& o = CreateUnborn(std::move(name), parent);
    Birth({&o});
    return o;
}

// Works in whole passes over all roots: flags and live_ first, then Awake, then OnEnable through
// SyncHooks. An Awake can therefore reach the other objects of the group with their flags already
// settled.
void Scene::Birth(const std::vector<Object*>& roots) {
    for (Object* r : roots) {
        const Object* p = r->parent();
        r->RefreshActive(p ? p->activeInHierarchy_ : true);
        PreOrder(*r, [](Object& o) { o.live_ = true; });
    }
    for (Object* r : roots)
        PreOrder(*r, [this](Object& o) {
            // Indexed, with the size read anew each turn, because an Awake may add components and
            // move the vector's storage. The active test is repeated too: an Awake that switches
            // its object off keeps the remaining components asleep.
            for (size_t i = 0; i < o.components_.size(); ++i)
                if (o.activeInHierarchy_)
                    Awaken(*o.components_[i]);
        });
    for (Object* r : roots)
        SyncHooks(*r);
}

Object* Scene::Instantiate(const Template& t, Vec3 position, Quat rotation, Object* parent) {
    std::vector<Object*> roots = t.Build(*this, parent);
    if (roots.empty())
        return nullptr;
    Object* root = roots.front();
    // Placed before Birth, so Awake already sees the final position. If the template has several
    // roots, only the first is placed and returned.
    root->transform_->SetPosition(position);
    root->transform_->SetRotation(rotation);
    Birth(roots);
    return root;
}

void Scene::Reparent(Object& o, Object* parent) {
    Transform& t = *o.transform_;
    if (t.parent_) {
        std::erase(t.parent_->object_->childTransforms_, &t);
    } else {
        std::erase(roots_, &o);
    }
    t.parent_ = parent ? parent->transform_ : nullptr;
    if (parent)
        parent->childTransforms_.push_back(&t);
    else
        roots_.push_back(&o);
    o.RefreshActive(parent ? parent->activeInHierarchy_ : true);
    if (o.live_)
        SyncHooks(o);
}

// The earliest request wins: asked twice at game time 10, with delay 5 and then with delay 1, the
// object goes at 11, and it is queued once. A negative delay counts as 0.
void Scene::Destroy(Object& o, float delay) {
    if (o.destroyed())
        return;
    const double at = gameTime_ + std::max(0.0f, delay);
    if (o.destroyAt_ < 0)
        pendingDestroys_.emplace_back(&o);
    if (o.destroyAt_ < 0 || at < o.destroyAt_)
        o.destroyAt_ = at;
    nextDestroyAt_ = std::min(nextDestroyAt_, at);
}

void Scene::Destroy(Component& c) {
    if (c.pendingDestroy_ || c.destroyed())
        return;
    // From here on GetComponent passes the component over and Awaken refuses it, though it lives
    // on until RunDestroys.
    c.pendingDestroy_ = true;
    pendingComponentDestroys_.push_back(&c);
}

void Scene::DontDestroyOnLoad(Object& o) {
    o.transform_->root().gameObject().keepOnLoad_ = true;
}

Object* Scene::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyed() && o->name_ == name)
            return o.get();
    return nullptr;
}

void Scene::Tag(Object& o) {
    auto& list = tagged_[o.tag_];
    // Ids grow with creation, so appending keeps the order unless the tag was set later.
    auto at = std::upper_bound(list.begin(), list.end(), o.id_,
                               [](uint64_t id, const Object* e) { return id < e->id_; });
    // With ids 3, 8 and 12 listed, an object with id 5 goes in between 3 and 8.
    list.insert(at, &o);
}

void Scene::Untag(Object& o) {
    auto it = tagged_.find(o.tag_);
    if (it == tagged_.end())
        return;
    // The lists are in id order: a search, not a scan, since every object starts in the
    // "Untagged" list and a spawned horde retags thousands of them.
    auto& list = it->second;
    auto at = std::lower_bound(list.begin(), list.end(), o.id_,
                               [](const Object* e, uint64_t id) { return e->id_ < id; });
    if (at != list.end() && *at == &o)
        list.erase(at);
}

Object* Scene::FindWithTag(std::string_view tag) const {
    auto it = tagged_.find(std::string(tag));
    if (it == tagged_.end())
        return nullptr;
    for (Object* o : it->second)
        if (o->activeInHierarchy_ && !o->destroyed())
            return o;
    return nullptr;
}

std::vector<Object*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    auto it = tagged_.find(std::string(tag));
    if (it == tagged_.end())
        return out;
    for (Object* o : it->second)
        if (o->activeInHierarchy_ && !o->destroyed())
            out.push_back(o);
    return out;
}

Object* Scene::FindByPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    if (first.empty())
        return nullptr;
    // Roots may share a name, so a miss below one goes on to the next. For "/Root/Child/Name",
    // first is "Root" and "Child/Name" is left for Transform::Find.
    for (Object* r : roots_) {
        if (r->destroyed() || r->name_ != first)
            continue;
        if (slash == std::string_view::npos)
            return r;
        if (Transform* t = r->transform_->Find(path.substr(slash + 1))) {
            // Find treats "." and ".." as steps; a path from the root never climbs above it.
            if (t->IsChildOf(*r->transform_))
                return &t->gameObject();
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- hooks

void Scene::Awaken(Component& c) {
    if (c.awoken_ || c.pendingDestroy_)
        return;
    c.awoken_ = true;
    // Components without a Start join this list as well: StartPending is what sets started_, and
    // the update loops skip whatever lacks it.
    if (c.hooks_ & (kHookStart | kHookUpdate | kHookLateUpdate | kHookFixedUpdate))
        starting_.push_back(&c);
    if (c.hooks_ & kHookUpdate)
        updaters_.push_back(&c);
    if (c.hooks_ & kHookLateUpdate)
        lateUpdaters_.push_back(&c);
    if (c.hooks_ & kHookFixedUpdate)
        fixedUpdaters_.push_back(&c);
    if (c.hooks_ & kHookAwake)
        c.Awake();
}

void Scene::SyncEnabled(Component& c) {
    if (c.destroyed() || !c.awoken_)
        return;
    // enabledCalled_ remembers which hook was due last, so OnEnable and OnDisable alternate. It
    // changes before the hook runs, so a hook that toggles its object again compares against the
    // new state.
    const bool should = c.isActiveAndEnabled();
    if (should && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        if (c.hooks_ & kHookOnEnable)
            c.OnEnable();
    } else if (!should && c.enabledCalled_) {
        c.enabledCalled_ = false;
        if (c.hooks_ & kHookOnDisable)
            c.OnDisable();
    }
}

void Scene::SyncHooks(Object& root) {
    if (!root.live_)
        return;
    // Two walks, so the active part of the subtree is awake before this starts on OnEnable. The
    // second also visits inactive objects, since those may be owed an OnDisable.
    PreOrder(root, [this](Object& o) {
        if (!o.activeInHierarchy_)
            return;
        for (size_t i = 0; i < o.components_.size(); ++i)
            Awaken(*o.components_[i]);
    });
    PreOrder(root, [this](Object& o) {
        for (size_t i = 0; i < o.components_.size(); ++i)
            SyncEnabled(*o.components_[i]);
    });
}

void Scene::SyncHooks(Component& c) {
    if (c.object_->activeInHierarchy_)
        Awaken(c);
    SyncEnabled(c);
}

// ---------------------------------------------------------------- frame

void Scene::AddSystem(std::type_index type, std::unique_ptr<SceneSystem> s) {
    s->scene_ = this;
    const int order = s->order();
    auto at = std::find_if(systems_.begin(), systems_.end(),
                           [order](const SystemEntry& e) { return e.system->order() > order; });
    systems_.insert(at, SystemEntry{type, std::move(s)});
}

template <class F>
void Scene::EachSystem(F&& call) {
    // The size is read each turn: a system added behind the current one is still reached in this
    // pass. s stays valid while the vector grows, since the entry owns the system by pointer.
    for (size_t i = 0; i < systems_.size(); ++i) {
        SceneSystem* s = systems_[i].system.get();
        call(*s);
        // A system made during the call went in by its order: if that was ahead of this one,
        // this one moved up the list, so step to it again rather than call it twice. The new
        // one waits for the next pass.
        while (systems_[i].system.get() != s)
            ++i;
    }
}

bool Scene::Runs(const Component* c) const {
    if (c->destroyed() || !c->isActiveAndEnabled())
        return false;
    if (nextDestroyAt_ > gameTime_)
        return true;  // nothing goes this frame: no need to walk up the parents
    // Destroy marks the object it was given and not its children, so a child learns from its
    // ancestors that it goes.
    for (const Object* o = &c->gameObject(); o; o = o->parent())
        if (o->destroyAt_ >= 0 && o->destroyAt_ <= gameTime_)
            return false;  // goes this frame
    return true;
}

void Scene::RunFixedStep() {
    // Indexes, not iterators: a hook may add components (they wait for the next frame).
    for (size_t i = 0, n = fixedUpdaters_.size(); i < n; ++i) {
        Component* c = fixedUpdaters_[i];
        if (c->started_ && Runs(c))
            c->FixedUpdate();
    }
    EachSystem([](SceneSystem& s) { s.FixedStep(Time::fixedDeltaTime); });
}

void Scene::StartPending() {
    // A Start that leads back here would otherwise erase from the list under the running loop and
    // shift its indexes.
    if (starting_now_)
        return;
    starting_now_ = true;
    const size_t starting = starting_.size();
    for (size_t i = 0; i < starting; ++i) {
        Component* c = starting_[i];
        if (!c->started_ && Runs(c)) {
            c->started_ = true;
            if (c->hooks_ & kHookStart)
                c->Start();
        }
    }
    // Those that started leave the list; those woken by a Start stay for the next call.
    std::erase_if(starting_, [](const Component* c) { return c->started_; });
    starting_now_ = false;
}

// Keeps one order for the frame: Start, Update, the systems' Update, LateUpdate. A component woken
// by an Update may already be in the late list, but started_ holds it back until a later
// StartPending.
void Scene::RunUpdates() {
    StartPending();
    for (size_t i = 0, n = updaters_.size(); i < n; ++i) {
        if (i + kPrefetchAhead < n)
            Prefetch(updaters_[i + kPrefetchAhead], 4);
        Component* c = updaters_[i];
        if (c->started_ && Runs(c))
            c->Update();
    }
    EachSystem([](SceneSystem& s) { s.Update(Time::deltaTime); });
    for (size_t i = 0, n = lateUpdaters_.size(); i < n; ++i) {
        Component* c = lateUpdaters_[i];
        if (c->started_ && Runs(c))
            c->LateUpdate();
    }
}

void Scene::Frame(float dt) {
    inFrame_ = true;
    dt = std::max(0.0f, dt);
    realTime_ += dt;
    Time::unscaledDeltaTime = dt;
    Time::unscaledTime = static_cast<float>(realTime_);
    Time::deltaTime = dt * std::max(0.0f, Time::timeScale);
    gameTime_ += Time::deltaTime;
    Time::time = static_cast<float>(gameTime_);
    ++Time::frameCount;

    EachSystem([](SceneSystem& s) { s.BeginFrame(); });

    fixedAccumulator_ += Time::deltaTime;
    const float frameDelta = Time::deltaTime;
    int steps = 0;
    // The small tolerance keeps rounding from delaying a step that is just due. Time is taken off
    // before the cap is tested, so the excess is dropped rather than saved: with steps of 0.02, a
    // frame of 0.25 from an empty accumulator takes off 12 steps, runs 8 and leaves 0.01.
    while (fixedAccumulator_ >= Time::fixedDeltaTime - 1e-7) {
        fixedAccumulator_ -= Time::fixedDeltaTime;
        if (steps++ >= kMaxFixedStepsPerFrame)
            continue;
        Time::fixedTime += Time::fixedDeltaTime;
        Time::deltaTime = Time::fixedDeltaTime;
        Time::inFixedStep = true;
        RunFixedStep();
        Time::inFixedStep = false;
    }
    Time::deltaTime = frameDelta;

    RunUpdates();
    scheduler_.RunDue();
    RunDestroys();
    inFrame_ = false;
    // inFrame_ is already false here; otherwise LoadNow would merely queue the request again.
    if (hasPendingLoad_) {
        hasPendingLoad_ = false;
        std::vector<std::string> errors;
        if (LoadNow(pendingLoad_, &errors)) {
            failedLoadErrors_.clear();
            failedLoadName_.clear();
        } else {
            failedLoadName_ = pendingLoad_;
            failedLoadErrors_ =
                errors.empty()
                    ? std::vector<std::string>{"the scene " + pendingLoad_ + " does not load"}
                    : std::move(errors);
        }
    }
    EachSystem([](SceneSystem& s) { s.EndFrame(); });
}

// ---------------------------------------------------------------- destruction

void Scene::DestroyNow(Object& root) {
    needsCompact_ = true;
    std::vector<Object*> doomed;
    PreOrder(root, [&](Object& o) {
        if (!o.destroyed())
            doomed.push_back(&o);
    });
    for (Object* o : doomed)
        for (auto& c : o->components_)
            if (c->enabledCalled_ && !c->destroyed()) {
                c->enabledCalled_ = false;
                if (c->hooks_ & kHookOnDisable)
                    c->OnDisable();
            }
    for (Object* o : doomed)
        for (auto& c : o->components_)
            if (c->awoken_ && !c->destroyed() && (c->hooks_ & kHookOnDestroy))
                c->OnDestroy();
    for (Object* o : doomed) {
        for (auto& c : o->components_) {
            c->life_->component = nullptr;
            c->dead_ = true;
            c->life_->object = nullptr;
        }
        o->life_->object = nullptr;
        o->dead_ = true;
        TransformPool::Retire(*o->transform_);
    }
    // A destroyed root leaves the root list at the next Compact, in one pass for all of them:
    // erasing each from a list of thousands would make a frame with many deaths quadratic.
    if (root.transform_->parent_)
        std::erase(root.transform_->parent_->object_->childTransforms_, root.transform_);
    // Only the top of the subtree is unlinked: the objects below keep their links to each other
    // until Compact deletes them all.
    root.transform_->parent_ = nullptr;
}

// The same sequence as DestroyNow for a single component. Its owner is noted in lostComponents_,
// so Compact searches those objects instead of all of them.
void Scene::DestroyComponentNow(Component& c) {
    if (c.destroyed())
        return;
    needsCompact_ = true;
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        if (c.hooks_ & kHookOnDisable)
            c.OnDisable();
    }
    if (c.awoken_ && (c.hooks_ & kHookOnDestroy))
        c.OnDestroy();
    c.life_->component = nullptr;
    c.dead_ = true;
    c.life_->object = nullptr;
    if (c.object_)
        lostComponents_.push_back(c.object_);
}

// Works in rounds: if A's OnDestroy destroys object B without delay, A goes in one round and B in
// the next. After 16 rounds the rest waits for the next frame.
void Scene::RunDestroys() {
    // Destroying may ask for more destruction (OnDestroy handlers); settle it all this frame.
    for (int round = 0;
         round < 16 && (!pendingComponentDestroys_.empty() || !pendingDestroys_.empty()); ++round) {
        auto comps = std::move(pendingComponentDestroys_);
        pendingComponentDestroys_.clear();
        for (Component* c : comps)
            DestroyComponentNow(*c);
        std::vector<Object*> due;
        // Collected first and destroyed afterwards, because hooks run by DestroyNow may add to
        // pendingDestroys_. A null Ref means the object already went, for instance along with its
        // parent.
        std::erase_if(pendingDestroys_, [&](const Ref<Object>& r) {
            Object* o = r.get();
            if (!o)
                return true;
            if (o->destroyAt_ > gameTime_ + 1e-9)
                return false;
            due.push_back(o);
            return true;
        });
        for (Object* o : due)
            if (!o->destroyed())
                DestroyNow(*o);
        if (due.empty() && comps.empty())
            break;
    }
    // Destroy can only lower this time, so it is worked out anew from what is left; with nothing
    // left it is infinite and Runs takes its short way.
    nextDestroyAt_ = std::numeric_limits<double>::infinity();
    for (const Ref<Object>& r : pendingDestroys_)
        if (const Object* o = r.get())
            nextDestroyAt_ = std::min(nextDestroyAt_, o->destroyAt_);
    if (needsCompact_)
        Compact();
}

void Scene::Compact() {
    needsCompact_ = false;
    // These lists hold raw pointers and the tests read through them, so they are swept before the
    // components and objects themselves are deleted.
    for (auto* list : {&starting_, &updaters_, &lateUpdaters_, &fixedUpdaters_})
        std::erase_if(*list, [](const Component* c) { return c->destroyed(); });
    std::erase_if(roots_, [](const Object* o) { return o->destroyed(); });
    // Objects are deleted only here, so every one listed still exists; one destroyed whole
    // goes with its components below.
    for (Object* o : lostComponents_) {
        if (o->destroyed())
            continue;
        std::erase_if(o->components_,
                      [](const std::unique_ptr<Component>& c) { return c->destroyed(); });
    }
    lostComponents_.clear();
    // One pass per tag list: removing the dead one by one would rescan a long list (every
    // untagged part of a big horde) for each of them.
    for (auto& [tag, list] : tagged_)
        std::erase_if(list, [](const Object* o) { return o->destroyed(); });
    std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return o->destroyed(); });
}

// ---------------------------------------------------------------- scene loading

bool Scene::IsSceneName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find_first_of("/\\") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

bool Scene::RequestLoad(std::string_view name) {
    if (!IsSceneName(name)) {
        Log::Writef("LoadScene: \"{}\" is not a scene name (a plain name, no path)", name);
        return false;
    }
    pendingLoad_ = std::string(name);
    hasPendingLoad_ = true;
    return true;
}

// Gets the new scene before touching the old, so a load that fails leaves the running one as it
// was. Inside a frame, true means only that the request was accepted, and errorsOut is not filled.
bool Scene::LoadNow(std::string_view name, std::vector<std::string>* errorsOut) {
    std::vector<std::string> errors;
    auto fail = [&] {
        for (auto& e : errors)
            Log::Write(e);
        if (errorsOut)
            *errorsOut = std::move(errors);
        return false;
    };
    if (inFrame_) {  // never tear the world down under a running hook
        return RequestLoad(name);
    }
    if (!IsSceneName(name)) {
        errors.push_back(
            fmt::format("LoadScene: \"{}\" is not a scene name (a plain name, no path)", name));
        return fail();
    }
    if (!source_) {
        errors.push_back(fmt::format("LoadScene: no scene source to load \"{}\" from", name));
        return fail();
    }
    TemplateRef scene = source_(name, errors);
    if (!scene || !errors.empty())
        return fail();

    auto roots = roots_;
    for (Object* r : roots)
        if (!r->keepOnLoad_ && !r->destroyed())
            DestroyNow(*r);
    // Deletes the old objects for good before the systems hear of the unload; the trees marked by
    // DontDestroyOnLoad remain.
    Compact();
    EachSystem([](SceneSystem& s) { s.OnSceneUnloaded(); });
    sceneName_ = std::string(name);
    // Build makes the whole scene before Birth wakes it, so an Awake can already find objects that
    // come later in the scene.
    Birth(scene->Build(*this, nullptr));
    EachSystem([](SceneSystem& s) { s.OnSceneLoaded(); });
    return true;
}

}  // namespace horde
