// Navigation with physics: ground from box colliders, and triggers that see agents move.
#include <gtest/gtest.h>

#include "NavTestScene.h"
#include "platform/physics/Physics.h"

namespace horde::test {
namespace {

// Ties navigation and physics together in both directions: box colliders give the navmesh its
// ground, and agents carry colliders through a trigger. Counter writes the trigger calls into one
// list in the order they come, so a test can check the sequence and not only the number. While its
// agent is enabled, the zombie's colliders, on itself and on a child object, are driven from
// outside.
class Counter : public Component {
  public:
    std::vector<std::string> log;
    void OnTriggerEnter(Collider& other) override {
        log.push_back("enter " + other.gameObject().name());
    }
    void OnTriggerExit(Collider& other) override {
        log.push_back("exit " + other.gameObject().name());
    }
};

using WithPhysics = NavTestScene;

TEST_F(WithPhysics, LandGivesItsSolidBoxColliders) {
    Object& land = scene.CreateObject("Road");
    land.SetTag("Land");
    land.transform().localPosition = {0, 0, 20};
    auto& ground = land.AddComponent<BoxCollider>();
    // Centred half its height down, the box has its top at y 0 and spans z 0 to 40. The point at z
    // 38 is on it, whereas a unit box would end at z 20.5.
    ground.center = {0, -0.5f, 0};
    ground.size = {10, 1, 40};
    auto& sensor = land.AddComponent<BoxCollider>();  // a trigger is no ground
    sensor.isTrigger = true;
    sensor.center = {30, -0.5f, 0};
    sensor.size = {10, 1, 10};
    Vec3 p;
    EXPECT_TRUE(nav().SamplePosition({0, 0, 38}, 0.1f, &p)) << "the collider's box, not a unit box";
    EXPECT_NEAR(p.y, 0, 1e-4f);
    // This is the very middle of the trigger's box, so it would be found at once if triggers
    // counted as ground.
    EXPECT_FALSE(nav().SamplePosition({30, 0, 20}, 0.5f, &p));
}

TEST_F(WithPhysics, TriggersReportZombiesMovedByAgents) {
    Ground(-5, 5, -5, 30);
    Object& gate = scene.CreateObject("Gate");
    gate.transform().localPosition = {0, 1, 12};
    auto& box = gate.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {10, 2, 1};
    auto& seen = gate.AddComponent<Counter>();

    NavMeshAgent& zombie = Agent({0, 0, 0});
    zombie.gameObject().SetName("Zombie");
    auto& body = zombie.gameObject().AddComponent<CapsuleCollider>();
    body.center = {0, 1, 0};
    Object& hitBox = scene.CreateObject("Head", &zombie.gameObject());
    auto& head = hitBox.AddComponent<SphereCollider>();
    head.center = {0, 1.7f, 0};
    head.radius = 0.2f;
    // Colliders that arrive with the object (a template) are found when the agent starts.
    zombie.SetEnabled(false);
    zombie.SetEnabled(true);
    EXPECT_TRUE(body.drivenExternally());
    EXPECT_TRUE(head.drivenExternally()) << "a part moves with the object";

    ASSERT_TRUE(zombie.SetDestination({0, 0, 25}));
    Run(10);
    // The enters and exits nest: the small head, 0.2 m in radius, comes in after the body and is
    // out before it.
    EXPECT_EQ(seen.log,
              (std::vector<std::string>{"enter Zombie", "enter Head", "exit Head", "exit Zombie"}));

    zombie.SetEnabled(false);
    EXPECT_FALSE(body.drivenExternally()) << "a disabled agent moves nothing";
}

}  // namespace
}  // namespace horde::test
