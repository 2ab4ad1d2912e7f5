/*
 * Exercises scenes, objects and components through their public calls: lifecycle hooks, deferred
 * destruction, references, lookups, systems, transforms, scene loading and warnings. Most tests
 * set up a small scene, advance it with Scene::Frame and a chosen time step, then check what
 * changed. Recorder components append their hooks to the vector that gTrace points at; the Traced
 * fixture points it at its own trace for one test, and recorders elsewhere stay silent. Two
 * templates build unborn objects, which the scene wakes once Build has returned them. RunWide
 * keeps its state in statics that outlive a scene, so a registered reset restores them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Core.h"

using namespace horde;

namespace {

// Null outside the Traced tests, which lets other tests use Recorder without collecting anything.
// It doesn't own the vector.
std::vector<std::string>* gTrace = nullptr;

// Records every hook it receives as "name:Hook".
class Recorder : public Component {
  public:
    // Set after AddComponent returns, so a hook that ran inside that call would be noted with an
    // empty name.
    std::string id;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    void Note(const char* hook) {
        if (gTrace)
            gTrace->push_back(id + ":" + hook);
    }
};

class Traced : public testing::Test {
  protected:
    void SetUp() override { gTrace = &trace; }
    // Runs before the fixture's members are destroyed, so a hook called while the scene is torn
    // down finds null and doesn't write to trace.
    void TearDown() override { gTrace = nullptr; }
    std::vector<std::string> trace;
    Scene scene;
};

// A template made in code: a root with one child, each with a Recorder.
class PairTemplate : public Template {
  public:
    explicit PairTemplate(std::string n) : name_(std::move(n)) {}
    const std::string& name() const override { return name_; }
    // The objects are made unborn so that each id is in place before Awake runs; the expected
    // "A:Awake" depends on that. Only the root is returned, as the child is reached through its
    // parent.
    std::vector<Object*> Build(Scene& s, Object* parent) const override {
        Object& root = s.CreateUnborn(name_, parent);
        root.AddComponent<Recorder>().id = name_;
        Object& child = s.CreateUnborn(name_ + "Child", &root);
        child.AddComponent<Recorder>().id = name_ + "Child";
        return {&root};
    }

  private:
    std::string name_;
};

// Each stage covers the whole tree, parent before child, before the next stage begins: both
// objects are awake before either is enabled. Start waits for the first Frame and runs once, so
// the second Frame shows updates alone.
TEST_F(Traced, LifecycleRunsInDocumentedOrder) {
    PairTemplate t("A");
    scene.Instantiate(t, {0, 0, 0}, Identity());
    EXPECT_EQ(trace, (std::vector<std::string>{"A:Awake", "AChild:Awake", "A:OnEnable",
                                               "AChild:OnEnable"}));
    trace.clear();
    scene.Frame(1 / 60.0f);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"A:Start", "AChild:Start", "A:Update", "AChild:Update",
                                        "A:LateUpdate", "AChild:LateUpdate"}));
    trace.clear();
    scene.Frame(1 / 60.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"A:Update", "AChild:Update", "A:LateUpdate",
                                               "AChild:LateUpdate"}));
    trace.clear();
    Object* a = scene.FindByPath("/A");
    ASSERT_NE(a, nullptr);
    scene.Destroy(*a);
    EXPECT_TRUE(trace.empty()) << "destruction waits for the end of the frame";
    scene.Frame(1 / 60.0f);
    // The doomed objects get no more updates in the frame of their destruction.
    EXPECT_EQ(trace, (std::vector<std::string>{"A:OnDisable", "AChild:OnDisable", "A:OnDestroy",
                                               "AChild:OnDestroy"}));
    // Destroying the root alone takes the child with it, so the count falls from 2 to 0.
    EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(Traced, InactiveObjectsWakeWhenActivated) {
    Object& o = scene.CreateObject("o");
    o.SetActive(false);
    // Added while the object is inactive, so no hook runs yet and the id below is set in time for
    // Awake.
    auto& r = o.AddComponent<Recorder>();
    r.id = "o";
    scene.Frame(0.1f);
    EXPECT_TRUE(trace.empty());
    o.SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"o:Awake", "o:OnEnable"}));
    o.SetActive(false);
    // Disabled while the object is inactive, so this adds no hook of its own. The last entry stays
    // the OnDisable from the SetActive(false) above, even after the object is active again.
    r.SetEnabled(false);
    o.SetActive(true);  // active but disabled: no OnEnable
    EXPECT_EQ(trace.back(), "o:OnDisable");
}

// Only the parent is destroyed, yet the references to the child's transform and to the child's
// component must turn null too. They hold until the delay has passed: 20 frames of 0.02 s stay
// short of 0.5 s, and 6 more go past it.
TEST_F(Traced, RefsTurnNullAfterDestroyAndDelaysAreHonoured) {
    Object& a = scene.CreateObject("a");
    Object& b = scene.CreateObject("b", &a);
    Ref<Object> refA(&a);
    Ref<Transform> refB(&b.transform());
    Ref<Recorder> rec(&b.AddComponent<Recorder>());
    scene.Destroy(a, 0.5f);
    for (int i = 0; i < 20; ++i)
        scene.Frame(0.02f);  // 0.4 s
    EXPECT_TRUE(refA && refB && rec);
    for (int i = 0; i < 6; ++i)
        scene.Frame(0.02f);  // 0.52 s
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refB);
    EXPECT_EQ(rec.get(), nullptr);
}

// Each object's updates stop in the frame its own delay runs out, whatever else waits to go.
TEST_F(Traced, DelayedDestructionsStopUpdatesEachAtItsOwnTime) {
    Object& soon = scene.CreateObject("soon");
    // The recorder sits on a child of the object to be destroyed, so the test also shows that a
    // parent's delay stops updates further down the tree.
    scene.CreateObject("child", &soon).AddComponent<Recorder>().id = "child";
    Object& late = scene.CreateObject("late");
    late.AddComponent<Recorder>().id = "late";
    // Takes game time to 0.1, so the delays below fall due at 0.1 + 0.35 = 0.45 and 0.1 + 0.15 =
    // 0.25. The later one is asked for first, so the order of the requests can't stand in for the
    // order of the due times.
    scene.Frame(0.1f);  // both start
    scene.Destroy(late, 0.35f);
    scene.Destroy(soon, 0.15f);
    // Each call runs exactly one frame and clears the trace first, so the count is for that frame
    // alone. The four calls below must keep their order, because each moves the clock by 0.1.
    auto updatesIn = [&](const std::string& id) {
        trace.clear();
        scene.Frame(0.1f);
        return std::count(trace.begin(), trace.end(), id + ":Update");
    };
    // Due at 0.25 and 0.45; game time after each frame: 0.2, 0.3, 0.4, 0.5.
    EXPECT_EQ(updatesIn("child"), 1);
    // Time reaches 0.3, past 0.25, so the child is already silent in this frame and not just from
    // the next.
    EXPECT_EQ(updatesIn("child"), 0);
    // At 0.4 the other object still has 0.05 s to go, and the earlier destruction must not have
    // taken it along.
    EXPECT_EQ(updatesIn("late"), 1);
    EXPECT_EQ(updatesIn("late"), 0);
    EXPECT_EQ(scene.objectCount(), 0u);
}

// Handles see a destruction at once and are not fooled when the slot is handed out again.
TEST(TransformHandleTest, TurnsNullWithItsObjectAndStaysNull) {
    Scene scene;
    Object& a = scene.CreateObject("a");
    TransformHandle h(&a.transform());
    EXPECT_EQ(h.get(), &a.transform());
    scene.Destroy(a);
    scene.Frame(0.02f);
    EXPECT_FALSE(h);
    std::vector<Object*> made;
    // Several objects are made to give the freed slot a chance to be used again; the old handle
    // must stay null while handles to the new objects resolve.
    for (int i = 0; i < 8; ++i)
        made.push_back(&scene.CreateObject("b"));
    EXPECT_FALSE(h) << "a new object in the freed slot";
    for (Object* o : made)
        EXPECT_EQ(TransformHandle(&o->transform()).get(), &o->transform());
}

TEST_F(Traced, DestroyingOneComponentKeepsTheObject) {
    Object& a = scene.CreateObject("a");
    Ref<Recorder> rec(&a.AddComponent<Recorder>());
    // Given a component, Destroy removes that component alone; its object can still be found after
    // the frame.
    scene.Destroy(*rec.get());
    scene.Frame(0.02f);
    EXPECT_FALSE(rec);
    EXPECT_EQ(a.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(scene.Find("a"), &a);
}

// Components destroyed on their own leave their object's list at the end of the frame, the
// rest in order, whatever else went in the same frame.
TEST(SceneDestruction, ComponentsDestroyedAloneLeaveTheirObjectsList) {
    struct Case {
        std::vector<int> destroy;  // of the object's components a, b, c
        bool destroyObject;
        bool destroyOther;  // another object, with a component of its own, goes too
        // The ids of the components that remain, in order. The "-" row destroys the whole object,
        // so there the text serves only as the trace label.
        std::string left;
    };
    const Case cases[] = {
        {{1}, false, false, "ac"}, {{0, 2}, false, false, "b"}, {{0, 1, 2}, false, false, ""},
        {{1}, false, true, "ac"},  {{}, false, true, "abc"},    {{2}, true, false, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        Scene scene;
        Object& o = scene.CreateObject("o");
        std::vector<Recorder*> parts;
        for (const char* id : {"a", "b", "c"}) {
            parts.push_back(&o.AddComponent<Recorder>());
            parts.back()->id = id;
        }
        Object& other = scene.CreateObject("other");
        other.AddComponent<Recorder>().id = "x";
        Object& still = scene.CreateObject("still");
        still.AddComponent<Recorder>().id = "y";
        // Lets all components live through one frame first, so the destructions below meet running
        // objects.
        scene.Frame(0.02f);
        for (int k : c.destroy)
            scene.Destroy(*parts[static_cast<size_t>(k)]);
        // The last row asks for a component and then for its owner in the same frame, so the
        // component is covered by both requests.
        if (c.destroyObject)
            scene.Destroy(o);
        if (c.destroyOther)
            scene.Destroy(other);
        scene.Frame(0.02f);
        if (c.destroyObject) {
            EXPECT_EQ(scene.Find("o"), nullptr);
        } else {
            std::string left;
            // The cast holds because this test adds nothing but Recorders to the object.
            for (const auto& comp : o.components())
                left += static_cast<const Recorder&>(*comp).id;
            EXPECT_EQ(left, c.left);
        }
        EXPECT_EQ(scene.Find("other") == nullptr, c.destroyOther);
        // This object is never asked to go, so it must keep its component in every row.
        EXPECT_EQ(still.components().size(), 1u);
    }
}

TEST(SceneLookups, FindSkipsInactiveObjectsAndPathsSeeThemAll) {
    Scene scene;
    Object& level = scene.CreateObject("Level");
    Object& horde = scene.CreateObject("Horde", &level);
    horde.SetTag("Enemy");
    Object& hidden = scene.CreateObject("Hidden", &level);
    hidden.SetTag("Enemy");
    hidden.SetActive(false);
    EXPECT_EQ(scene.FindWithTag("Enemy"), &horde);
    EXPECT_EQ(scene.FindGameObjectsWithTag("Enemy").size(), 1u);
    EXPECT_EQ(scene.Find("Hidden"), nullptr);
    EXPECT_EQ(scene.FindByPath("/Level/Hidden"), &hidden);
    EXPECT_EQ(scene.FindByPath("/Level/Horde"), &horde);
    EXPECT_EQ(scene.FindByPath("/Level/Nope"), nullptr);
    // A path is matched by object names; ".." doesn't step up to the parent.
    EXPECT_EQ(scene.FindByPath("/Level/.."), nullptr);
    EXPECT_EQ(horde.Path(), "/Level/Horde");
    // Tagging an older object later still finds it first: the answer is creation order.
    level.SetTag("Enemy");
    EXPECT_EQ(scene.FindWithTag("Enemy"), &level);
    // A new tag replaces the old one, so this object leaves the "Enemy" results. Hidden still has
    // that tag but is inactive, which leaves only Level.
    horde.SetTag("Player");
    EXPECT_EQ(scene.FindGameObjectsWithTag("Enemy"), std::vector<Object*>{&level});
    scene.Destroy(level);
    scene.Frame(0.02f);
    EXPECT_EQ(scene.FindWithTag("Enemy"), nullptr);
    // Horde went as a child of Level, so its own tag must find nothing either.
    EXPECT_EQ(scene.FindWithTag("Player"), nullptr);
}

// A system made while the systems run joins by its order; none runs twice in that pass.
struct Early : SceneSystem {
    int order() const override { return -10; }
    void BeginFrame() override { ++begun; }
    int begun = 0;
};
struct Late : SceneSystem {
    int order() const override { return 10; }
    void BeginFrame() override {
        ++begun;
        // The first call creates the system, later ones return the same one. Its order of -10 puts
        // it ahead of this system's 10 while the pass is under way, which moves this system one
        // place on; a pass that only counted positions would run it again.
        scene_->GetSystem<Early>();  // goes in ahead of this one
    }
    int begun = 0;
};

TEST(SceneSystems, OneMadeDuringAPassRunsFromTheNextAndNoneTwice) {
    Scene scene;
    Late& late = scene.GetSystem<Late>();
    scene.Frame(0.02f);
    EXPECT_EQ(late.begun, 1);
    Early* early = scene.FindSystem<Early>();
    ASSERT_NE(early, nullptr);
    // Its place in the order had already been passed when it was made, so it begins with the next
    // frame.
    EXPECT_EQ(early->begun, 0);
    scene.Frame(0.02f);
    EXPECT_EQ(late.begun, 2);
    EXPECT_EQ(early->begun, 1);
}

struct Marker : Component {};
struct Other : Component {};

TEST(SceneLookups, ComponentsInChildrenAndParents) {
    Scene scene;
    Object& root = scene.CreateObject("root");
    Object& mid = scene.CreateObject("mid", &root);
    Object& leaf = scene.CreateObject("leaf", &mid);
    auto& m = leaf.AddComponent<Marker>();
    auto& o = root.AddComponent<Other>();
    // The marker is two levels below the root, so the search has to go deeper than direct
    // children.
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &m);
    EXPECT_EQ(leaf.GetComponentInParent<Other>(), &o);
    EXPECT_EQ(mid.GetComponent<Marker>(), nullptr);
    // Switching off the middle object hides the leaf as well, although the leaf itself was never
    // switched off. Passing true includes such objects.
    mid.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &m);
}

TEST(TransformTest, WorldValuesFollowParents) {
    Scene scene;
    Object& p = scene.CreateObject("p");
    Object& c = scene.CreateObject("c", &p);
    p.transform().localPosition = {10, 0, 0};
    p.transform().localRotation = FromEuler({0, 90, 0});
    c.transform().localPosition = {0, 0, 1};
    // The parent's 90 degree turn about y takes the local offset (0, 0, 1) to (1, 0, 0); adding
    // the parent's (10, 0, 0) gives (11, 0, 0).
    const Vec3 w = c.transform().position();
    EXPECT_NEAR(w.x, 11, 1e-5);
    EXPECT_NEAR(w.z, 0, 1e-5);
    // With true, the world values survive the change of parent: x stays 11 and the yaw 90,
    // although the local values were (0, 0, 1) and no turn.
    c.transform().SetParent(nullptr, true);
    EXPECT_NEAR(c.transform().position().x, 11, 1e-5);
    EXPECT_NEAR(c.transform().eulerAngles().y, 90, 1e-3);
    const Vec3 e = ToEuler(FromEuler({30, 200, 10}));
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 200, 1e-3);
    EXPECT_NEAR(e.z, 10, 1e-3);
    const Quat look = LookRotation({1, 0, 0});
    EXPECT_NEAR((look * kForward).x, 1, 1e-5);
}

// A run-wide object: the first stays for the whole run, later copies remove themselves.
class RunWide : public Component {
  public:
    static inline RunWide* instance = nullptr;
    static inline bool created = false;
    // The first copy marks itself as created and asks to be kept across loads. A later copy
    // returns before touching the statics, so instance goes on pointing at the first, and the copy
    // goes when its deferred destruction runs.
    void Awake() override {
        if (created) {
            scene().Destroy(gameObject());
            return;
        }
        created = true;
        instance = this;
        scene().DontDestroyOnLoad(gameObject());
    }
};
// A namespace-scope constant, so that the registration runs during static initialisation, before
// any test. The reset only clears the statics; it destroys no object.
const bool kRunWideReset = ProcessState::RegisterReset([] {
    RunWide::instance = nullptr;
    RunWide::created = false;
});

class LevelTemplate : public Template {
  public:
    explicit LevelTemplate(std::string n) : name_(std::move(n)) {}
    const std::string& name() const override { return name_; }
    // The parent is ignored because both objects are roots, and so both are returned. Every load
    // builds a fresh RunWide, which is what produces the second copy.
    std::vector<Object*> Build(Scene& s, Object*) const override {
        Object& keeper = s.CreateUnborn("RunWide", nullptr);
        keeper.AddComponent<RunWide>();
        Object& local = s.CreateUnborn(name_ + "Stuff", nullptr);
        return {&keeper, &local};
    }

  private:
    std::string name_;
};

TEST(SceneLoading, LoadReplacesAllButKeptObjectsAndRunWideStaysSingle) {
    Scene scene;
    // Stands in for content on disk: "Broken" reports one error and yields no template, while any
    // other name yields a level whose local object is named after it, such as "OneStuff".
    scene.SetSceneSource(
        [](std::string_view name, std::vector<std::string>& errors) -> TemplateRef {
            if (name == "Broken") {
                errors.push_back("content/scenes/Broken.json: /objects/0: bad");
                return nullptr;
            }
            return std::make_shared<LevelTemplate>(std::string(name));
        });
    ASSERT_TRUE(scene.LoadNow("One"));
    RunWide* first = RunWide::instance;
    ASSERT_NE(first, nullptr);
    // The static pointer would compare equal even if its object were gone, so this reference is
    // what proves that the first copy survived the load.
    Ref<RunWide> firstRef(first);
    EXPECT_NE(scene.Find("OneStuff"), nullptr);

    EXPECT_TRUE(scene.RequestLoad("Two"));
    scene.Frame(0.02f);  // the load happens at the end of this frame
    EXPECT_EQ(scene.activeSceneName(), "Two");
    EXPECT_EQ(scene.Find("OneStuff"), nullptr);
    EXPECT_NE(scene.Find("TwoStuff"), nullptr);
    scene.Frame(0.02f);  // the second copy destroys itself
    EXPECT_EQ(scene.FindObjectsOfType<RunWide>().size(), 1u);
    EXPECT_EQ(RunWide::instance, first);
    EXPECT_TRUE(firstRef);

    // Must exist before the bad names are tried, since the check for the log message reads what it
    // caught.
    LogCapture log;
    std::vector<std::string> errors;
    EXPECT_FALSE(scene.LoadNow("Broken", &errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(scene.Find("TwoStuff"), nullptr) << "a broken scene never replaces the running one";
    // Separators of either kind, "..", and the empty name are refused at once, by the request as
    // well as by the name check.
    for (const char* bad : {"a/b", "..", "", "x\\y", "../Level_01"}) {
        EXPECT_FALSE(scene.RequestLoad(bad)) << bad;
        EXPECT_FALSE(Scene::IsSceneName(bad)) << bad;
    }
    EXPECT_TRUE(log.Contains("is not a scene name"));
    EXPECT_FALSE(SceneManager::LoadScene("x/y"));
}

// A script's warning says which script on which object, as a content error does: a designer
// finds the object without knowing the code.
TEST(ComponentWarnings, NameTheScriptAndItsObject) {
    Scene scene;
    Object& crate = scene.CreateObject("Crate", &scene.CreateObject("Yard"));
    // Only this overload is given a script name. The component added without one is reported as "a
    // script", but both warnings carry the object's path.
    Component& named = crate.AddComponent(std::make_unique<Recorder>(), kHookAll, "Recorder");
    Component& unnamed = crate.AddComponent<Recorder>();
    std::vector<std::string> lines;
    const int sink = Log::AddSink([&](std::string_view line) { lines.emplace_back(line); });
    named.Warn("no lid");
    unnamed.Warn("no lid");
    // The sink holds a reference to the local vector, so it has to be removed before that vector
    // goes out of scope.
    Log::RemoveSink(sink);
    EXPECT_EQ(lines, (std::vector<std::string>{"Recorder on /Yard/Crate: no lid",
                                               "a script on /Yard/Crate: no lid"}));
}

}  // namespace
