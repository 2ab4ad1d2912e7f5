/*
 * Checks ray, line and sphere queries against a small fixed layout: a trigger and two solids along
 * the z axis, and a body of two boxes off to the side at x = 10. No test here runs a step, so the
 * queries themselves must notice what was just built or changed. Calls go either to the world
 * directly or through the static Physics functions, which work on the current scene.
 */
#include "PhysicsFixture.h"

using namespace horde;
using namespace horde::test;

namespace {

class Queries : public PhysicsTest {
  protected:
    void SetUp() override {
        // Seen from the origin along z, Volume fills 1.5 to 2.5, Near 4 to 6 and Far 9 to 11. The
        // distances expected below follow from these spans.
        Box(Make("Near", {0, 0, 5}), {2, 2, 2});
        Sphere(Make("Far", {0, 0, 10}), 1);
        Box(Make("Volume", {0, 0, 2}), {2, 2, 1}, true);
        // A body of two colliders on two objects.
        Object& cart = Make("Cart", {10, 0, 0});
        Body(cart, true);
        Box(Make("Front", {10, 0, 1}, &cart), {1, 1, 1});
        Box(Make("Back", {10, 0, -1}, &cart), {1, 1, 1});
    }
    static std::string NameOf(const RaycastHit& h) {
        return h.collider.get() ? h.collider.get()->gameObject().name() : "";
    }
};

TEST_F(Queries, RaycastFindsTheNearestColliderWithPointNormalAndDistance) {
    RaycastHit hit;
    ASSERT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}, 100, &hit, QueryTriggers::Ignore));
    EXPECT_EQ(NameOf(hit), "Near");
    EXPECT_NEAR(hit.distance, 4, 1e-3f);
    EXPECT_NEAR(glm::length(hit.point - Vec3(0, 0, 4)), 0, 1e-3f);
    EXPECT_NEAR(glm::length(hit.normal - Vec3(0, 0, -1)), 0, 1e-3f);
    EXPECT_EQ(hit.rigidbody(), nullptr);

    // The direction has length 3 here: it need not be a unit vector.
    ASSERT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 3}, 100, &hit));  // triggers count by default
    EXPECT_EQ(NameOf(hit), "Volume");
    // Stops 0.1 short of Near's face at z = 4, and the trigger on the way is ignored.
    EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 1}, 3.9f, nullptr, QueryTriggers::Ignore));
    // A direction of zero length is a miss, not an error.
    EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 0}, 100));
    ASSERT_TRUE(world().Raycast({0, 0, 20}, {0, 0, -1}, 100, &hit));
    EXPECT_EQ(NameOf(hit), "Far");
    EXPECT_NEAR(hit.distance, 9, 1e-3f);
}

TEST_F(Queries, RaycastNamesTheColliderOfABodyThatItHits) {
    RaycastHit hit;
    ASSERT_TRUE(world().Raycast({10, 0, 10}, {0, 0, -1}, 100, &hit));
    EXPECT_EQ(NameOf(hit), "Front");
    // The hit names the child's collider, while its body is the one on the parent, Cart.
    EXPECT_EQ(hit.rigidbody(), scene.Find("Cart")->GetComponent<Rigidbody>());
    ASSERT_TRUE(world().Raycast({10, 0, -10}, {0, 0, 1}, 100, &hit));
    EXPECT_EQ(NameOf(hit), "Back");
}

TEST_F(Queries, LinecastHitsOnlyWhatLiesBetweenItsEnds) {
    RaycastHit hit;
    EXPECT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 20}, &hit, QueryTriggers::Ignore));
    EXPECT_EQ(NameOf(hit), "Near");
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 3.9f}, nullptr, QueryTriggers::Ignore));
    EXPECT_FALSE(Physics::Linecast({0, 3, 0}, {0, 3, 20}));  // passes above everything
    EXPECT_TRUE(Physics::Linecast({0, 0, 12}, {0, 0, 6}, &hit));
    EXPECT_EQ(NameOf(hit), "Far");
}

TEST_F(Queries, QueriesSeeTheWorldAsScriptsLeftItThisFrame) {
    Object& late = Make("Late", {0, 0, 3});  // made after the last step
    Sphere(late, 0.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, &hit, QueryTriggers::Ignore));
    EXPECT_EQ(NameOf(hit), "Late");
    // Late covered 2.5 to 3.5, in front of Near. Once disabled it must drop out of the very next
    // query, without a step.
    late.GetComponent<SphereCollider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, &hit, QueryTriggers::Ignore));
    EXPECT_EQ(NameOf(hit), "Near");
}

TEST_F(Queries, OverlapSphereListsTheCollidersItTouchesOldestFirst) {
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs)
            out.push_back(c->gameObject().name());
        return out;
    };
    using Names = std::vector<std::string>;
    // The sphere reaches from z = 2.4 to 4.6, so it dips 0.1 into Volume and 0.6 into Near. Near
    // comes first because it was made first, not because of its distance.
    EXPECT_EQ(names(world().OverlapSphere({0, 0, 3.5f}, 1.1f)), (Names{"Near", "Volume"}));
    EXPECT_EQ(names(world().OverlapSphere({0, 0, 3.5f}, 1.1f, QueryTriggers::Ignore)),
              Names{"Near"});
    EXPECT_EQ(names(world().OverlapSphere({0, 0, 7.5f}, 1.45f)), Names{});  // 0.05 short of both
    EXPECT_EQ(names(Physics::OverlapSphere({10, 0, 0}, 1)), (Names{"Front", "Back"}));
    // Near, Far, Volume, Front and Back; Cart has a body but no collider of its own.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 7.5f}, 20)).size(), 5u);
}

TEST(PhysicsWithoutScene, QueriesFindNothing) {
    // A plain TEST, since the fixture would bring a scene with it.
    ASSERT_EQ(Scene::Current(), nullptr);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 10).empty());
    EXPECT_EQ(Physics::gravity(), Vec3(0, -9.81f, 0));
}

}  // namespace
