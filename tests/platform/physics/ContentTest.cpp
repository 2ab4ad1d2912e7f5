/*
 * Writes small JSON scenes into a temporary folder, loads them through the content library and
 * checks what the physics components make of them. Each Load puts a new scene file on disk and has
 * the fixture's scene read it at once. The tests then look at the loaded fields, at the trigger
 * messages of a few steps, or at the error texts of a load that must fail. The component types
 * have to be registered before a scene can name them, which the fixture does ahead of every test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "PhysicsFixture.h"
#include "platform/content/Library.h"

using namespace horde;
using namespace horde::test;

namespace {

class PhysicsContent : public PhysicsTest {
  protected:
    // The process id keeps test programs running side by side apart, and the counter does the same
    // for the tests within one process: the first folder ends in -0, the next in -1.
    static std::filesystem::path MakeDir() {
        static int n = 0;
        auto dir = std::filesystem::temp_directory_path() /
                   ("horde-physics-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::create_directories(dir / "scenes");
        return dir;
    }
    // Runs once per test, so registering the same types again in one process has to be harmless.
    void SetUp() override { RegisterPhysicsTypes(); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The library parses a scene once, so every load writes a scene of its own.
    bool Load(const std::string& objects, std::vector<std::string>* errors = nullptr) {
        const std::string name = "Test" + std::to_string(loads_++);
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // on disk before LoadNow reads it.
        std::ofstream(dir / "scenes" / (name + ".json")) << R"({"objects": [)" + objects + "]}";
        scene.SetSceneSource(lib.SceneSource());
        return scene.LoadNow(name, errors);
    }

    // Must stay above lib: members are initialised in the order of declaration, and lib is built
    // from this path.
    std::filesystem::path dir = MakeDir();
    ContentLibrary lib{dir};
    int loads_ = 0;
};

TEST_F(PhysicsContent, EveryComponentLoadsItsDesignerFields) {
    ASSERT_TRUE(Load(R"(
        {"name": "Settings", "components": [{"type": "PhysicsSettings", "gravity": [0, -20, 0]}]},
        {"name": "Wall", "components": [
            {"type": "BoxCollider", "size": [4, 3, 0.5], "isTrigger": true, "center": [0, 1.5, 0]}]},
        {"name": "Ball", "components": [
            {"type": "SphereCollider", "radius": 0.25, "enabled": false},
            {"type": "Rigidbody", "mass": 0.3, "drag": 0.2, "angularDrag": 0.5, "useGravity": false,
             "isKinematic": true, "detectCollisions": false},
            {"type": "ConstantForce", "force": [0, 1, 0], "relativeForce": [0, 0, 5]}]},
        {"name": "Zombie", "components": [
            {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "direction": 2, "center": [0, 0.9, 0]}]}
    )"));
    auto* box = scene.Find("Wall")->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, Vec3(4, 3, 0.5f));
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->center, Vec3(0, 1.5f, 0));

    Object* ball = scene.Find("Ball");
    auto* sphere = ball->GetComponent<SphereCollider>();
    EXPECT_FLOAT_EQ(sphere->radius, 0.25f);
    EXPECT_FALSE(sphere->enabled());
    EXPECT_FALSE(sphere->inPhysicsWorld());
    auto* rb = ball->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb->mass, 0.3f);
    EXPECT_FLOAT_EQ(rb->drag, 0.2f);
    EXPECT_FLOAT_EQ(rb->angularDrag, 0.5f);
    EXPECT_FALSE(rb->useGravity);
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_FALSE(rb->detectCollisions);
    auto* thrust = ball->GetComponent<ConstantForce>();
    EXPECT_EQ(thrust->force, Vec3(0, 1, 0));
    EXPECT_EQ(thrust->relativeForce, Vec3(0, 0, 5));

    auto* capsule = scene.Find("Zombie")->GetComponent<CapsuleCollider>();
    EXPECT_FLOAT_EQ(capsule->radius, 0.4f);
    EXPECT_FLOAT_EQ(capsule->height, 1.8f);
    EXPECT_EQ(capsule->direction, 2);
    EXPECT_EQ(capsule->center, Vec3(0, 0.9f, 0));
    // No step has run, so loading the scene is enough to apply the gravity of its PhysicsSettings.
    EXPECT_EQ(world().gravity(), Vec3(0, -20, 0));
}

TEST_F(PhysicsContent, ALoadedSceneReportsItsTriggers) {
    ASSERT_TRUE(Load(R"(
        {"name": "Finish", "position": [0, 0, 30], "components": [
            {"type": "BoxCollider", "size": [10, 2, 1], "isTrigger": true}]},
        {"name": "Zombie", "position": [0, 0, 25], "components": [
            {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8},
            {"type": "Rigidbody", "isKinematic": true}]}
    )"));
    Listen(*scene.Find("Finish"));
    Step();
    EXPECT_TRUE(log.empty());
    // The trigger's front face is at z = 30 - 0.5 = 29.5. At 25 the capsule reached only 25.4; at
    // 29.8 it spans 29.4 to 30.2 and overlaps.
    scene.Find("Zombie")->transform().SetPosition({0, 0, 29.8f});
    Step();
    EXPECT_EQ(log, std::vector<std::string>{"Finish enter Zombie"});
}

TEST_F(PhysicsContent, ImpossibleValuesAreErrorsThatSayWhere) {
    struct Case {
        const char* component;
        const char* pointer;
    };
    // Each case breaks a single field, so exactly one error is due. The pointer leads through the
    // first object and its first component to that field. Direction takes 2, as the Zombie above
    // shows, but not 3, and a number is no substitute for a boolean.
    const Case cases[] = {
        {R"({"type": "SphereCollider", "radius": -1})", "/objects/0/components/0/radius"},
        {R"({"type": "BoxCollider", "size": [1, -1, 1]})", "/objects/0/components/0/size"},
        {R"({"type": "CapsuleCollider", "direction": 3})", "/objects/0/components/0/direction"},
        {R"({"type": "CapsuleCollider", "height": -2})", "/objects/0/components/0/height"},
        {R"({"type": "Rigidbody", "mass": 0})", "/objects/0/components/0/mass"},
        {R"({"type": "Rigidbody", "drag": -0.5})", "/objects/0/components/0/drag"},
        {R"({"type": "BoxCollider", "isTrigger": 1})", "/objects/0/components/0/isTrigger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        std::vector<std::string> errors;
        EXPECT_FALSE(
            Load(std::string(R"({"name": "O", "components": [)") + c.component + "]}", &errors));
        // Fatal on purpose: without exactly one entry, reading errors[0] below could run past the
        // end.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.pointer), std::string::npos) << errors[0];
    }
}

}  // namespace
