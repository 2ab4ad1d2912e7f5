// Navigation in content: designer fields by name, checks of their values, a scene that loads
// with its navmesh built.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/content/Library.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"

namespace horde::test {
namespace {

// Runs navigation content through ContentLibrary from real JSON files. Each test writes scenes or
// prefabs under a temporary directory, opens a library on it, and then either loads a scene or
// collects content errors. Two kinds of fault come out at different places: SceneByName refuses
// bad field values, while ground that cannot carry a navmesh passes there and is reported by
// CheckAll. The fixture registers the component types before a library is opened. Expected errors
// are compared as a JSON pointer followed by the message.
class NavContent : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterNavigationTypes();
        RegisterPhysicsTypes();
        // The process id keeps test programs running side by side apart and the counter keeps the
        // tests of one process apart, so TearDown removes only this test's files.
        static int n = 0;
        dir = std::filesystem::temp_directory_path() /
              ("horde-navigation-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        // Write does not create directories, and a stream that fails to open drops its text
        // silently, so both must exist before a test writes.
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "prefabs");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& rel, const std::string& text) const {
        std::ofstream(dir / rel) << text;
    }
    std::filesystem::path dir;
};

TEST_F(NavContent, SceneWithGroundAndAgentsLoadsReadyToWalk) {
    // Road has no collider, so its Land tag makes it a unit box: scaled by 10 x 1 x 100 around z
    // 50 it spans x -5 to 5 and z 0 to 100, with its top at y 0. Yard adds x 15 to 25 and z -5 to
    // 5 at the same height, with a 10 m gap between the two.
    Write("scenes/Road.json", R"({"objects": [
        {"name": "Road", "tag": "Land", "position": [0, -0.5, 50], "scale": [10, 1, 100]},
        {"name": "Yard", "position": [20, 0, 0],
         "components": [{"type": "NavMeshArea", "center": [0, -0.5, 0], "size": [10, 1, 10]}]},
        {"name": "Zombie", "position": [0, 0, 2],
         "components": [{"type": "NavMeshAgent", "speed": 10, "angularSpeed": 360, "acceleration": 100,
                         "stoppingDistance": 0.5, "radius": 0.4, "height": 1.8, "updatePosition": true,
                         "updateRotation": false, "isStopped": true}]}]})");
    ContentLibrary lib(dir);
    Scene scene;
    scene.SetSceneSource(lib.SceneSource());
    std::vector<std::string> errors;
    ASSERT_TRUE(scene.LoadNow("Road", &errors)) << (errors.empty() ? "" : errors.front());

    auto* agent = scene.Find("Zombie")->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->speed, 10);
    EXPECT_EQ(agent->angularSpeed, 360);
    EXPECT_EQ(agent->acceleration, 100);
    // Exact comparison holds the loader to the nearest float: 0.4 and 1.8 below have no exact
    // binary form, yet must equal 0.4f and 1.8f.
    EXPECT_EQ(agent->stoppingDistance, 0.5f);
    EXPECT_EQ(agent->radius, 0.4f);
    EXPECT_EQ(agent->height, 1.8f);
    EXPECT_FALSE(agent->updateRotation);
    EXPECT_TRUE(agent->isStopped);
    EXPECT_TRUE(agent->isOnNavMesh()) << "the navmesh is built when the scene has loaded";

    NavMeshWorld& nav = scene.GetSystem<NavMeshWorld>();
    Vec3 p;
    // z 95 lies 5 m inside the far end of the road, and (22, 2) lies 3 m inside the yard's edges,
    // so a reach of 0.1 m is enough for both.
    EXPECT_TRUE(nav.SamplePosition({0, 0, 95}, 0.1f, &p)) << "the Land ground";
    EXPECT_TRUE(nav.SamplePosition({22, 0, 2}, 0.1f, &p)) << "the explicit area";

    // The agent was loaded stopped. It takes a destination in that state, and lifting the stop
    // afterwards is enough to set it going.
    ASSERT_TRUE(agent->SetDestination({0, 0, 60}));
    agent->SetStopped(false);
    // Eight seconds of frames: about 58 m at 10 m/s take 5.8 s, and reaching full speed at 100
    // m/s² takes only 0.1 s, so the agent has arrived well before the end.
    for (int i = 0; i < 60 * 8; ++i)
        scene.Frame(1 / 60.0f);
    // The agent rests its stoppingDistance short of the goal: 60 - 0.5 = 59.5.
    EXPECT_NEAR(agent->transform().position().z, 59.5f, 0.06f);
}

TEST_F(NavContent, NegativeValuesAreContentErrors) {
    // One negative element is enough to fault a size, and its pointer stops at the field, not at
    // the element. Three faults in two components must all be reported by one reading.
    Write("scenes/Bad.json", R"({"objects": [{"name": "Zombie",
        "components": [{"type": "NavMeshAgent", "speed": -1, "radius": -0.5},
                       {"type": "NavMeshArea", "size": [1, -1, 1]}]}]})");
    ContentLibrary lib(dir);
    ContentErrors errors;
    EXPECT_EQ(lib.SceneByName("Bad", errors), nullptr);
    std::vector<std::string> messages;
    for (const ContentError& e : errors)
        messages.push_back(e.pointer + ": " + e.message);
    EXPECT_THAT(messages, ::testing::UnorderedElementsAre(
                              "/objects/0/components/0/speed: must not be negative",
                              "/objects/0/components/0/radius: must not be negative",
                              "/objects/0/components/1/size: must not be negative"));
}

TEST_F(NavContent, GroundTheNavMeshCannotBeBuiltOnIsAContentError) {
    // Each scene: a road of ground and, where the fault is, the pointer and the reason.
    Write("prefabs/road.json", R"({"children": [{"name": "Top", "tag": "Land",
        "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]}]})");
    // Some cases rest on float arithmetic: 10000000 - 7 = 9999993 prints with six digits as
    // 9.99999e+06, and 3e38 scaled by 10 overflows to infinity. Ground 1 m wide is finite and has
    // area, but nothing is left after the margin at its edges. A mirrored scale is sound. In the
    // last case the inactive object, the trigger and the disabled collider are skipped, so their
    // zero sizes do no harm.
    const struct {
        const char* objects;
        const char* error;  // "" when the scene is sound
    } cases[] = {
        {R"({"name": "Land", "tag": "Land", "position": [10000000, -0.5, 0], "scale": [14, 1, 40],
             "components": [{"type": "BoxCollider"}]})",
         "/objects/0/components/0: ground reaches (9.99999e+06, -1, -20), beyond the 4096 m"},
        {R"({"name": "Land", "tag": "Land", "scale": [0, 1, 40]})",
         "/objects/0: ground covers no area seen from above (a size or scale of 0 on x or z)"},
        {R"({"name": "Land", "tag": "Land", "scale": [14, 1, 40],
             "components": [{"type": "BoxCollider", "size": [1, 1, 0]}]})",
         "/objects/0/components/0: ground covers no area"},
        {R"({"name": "Yard", "scale": [1, 10, 1],
             "components": [{"type": "NavMeshArea", "size": [10, 3e38, 10]}]})",
         "/objects/0/components/0: ground is not finite"},
        {R"({"name": "Level", "children": [{"prefab": "road", "scale": [14, 1, 10000]}]})",
         "/objects/0/children/0: ground reaches"},
        {R"({"name": "Land", "tag": "Land", "scale": [1, 1, 40]})",
         "/objects/0: the navmesh cannot be built: no walkable area left"},
        {R"({"name": "Land", "tag": "Land", "scale": [-14, -1, -40]})", ""},
        {R"({"name": "Off", "tag": "Land", "active": false, "scale": [0, 1, 40]},
            {"name": "Sensor", "tag": "Land", "scale": [14, 1, 40], "components": [
             {"type": "BoxCollider", "isTrigger": true, "size": [0, 0, 0]},
             {"type": "BoxCollider", "enabled": false, "size": [0, 1, 1]},
             {"type": "BoxCollider"}]})",
         ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.objects);
        const std::string name = "Ground" + std::to_string(n++);
        const std::string file = "scenes/" + name + ".json";
        Write(file, std::string(R"({"objects": [)") + c.objects + "]}");
        ContentLibrary lib(dir);
        // The ground rule is the content check's: loading to play leaves it to the builder.
        ContentErrors loadErrors;
        EXPECT_NE(lib.SceneByName(name, loadErrors), nullptr);
        EXPECT_TRUE(loadErrors.empty());
        const ContentErrors errors = lib.CheckAll();
        // CheckAll looks at the whole library, so a faulty scene left in place would add its error
        // to the next case's count.
        std::filesystem::remove(dir / file);
        if (!*c.error) {
            // gtest evaluates the streamed message only when the expectation fails, so front() is
            // reached only with an error to show.
            EXPECT_TRUE(errors.empty()) << errors.front().ToString();
            continue;
        }
        // An ASSERT, because the lines below index the first error.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, lib.DisplayPath(file));
        EXPECT_THAT(errors[0].pointer + ": " + errors[0].message, ::testing::StartsWith(c.error));
    }
}

}  // namespace
}  // namespace horde::test
