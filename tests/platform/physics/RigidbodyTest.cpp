#include "PhysicsFixture.h"

using namespace horde;
using namespace horde::test;

namespace {

using Log = std::vector<std::string>;

class Bodies : public PhysicsTest {
  protected:
    Object& Ground() {
        Object& g = Make("Ground", {0, -0.5f, 0});  // top face at y = 0
        Box(g, {20, 1, 20});
        return g;
    }
};

TEST_F(Bodies, AFallingBoxLandsOnTheGroundAndReportsOneCollisionWithAnUpwardNormal) {
    Object& ground = Ground();
    Listener& groundHears = Listen(ground);
    Object& crate = Make("Crate", {0, 3, 0});
    Box(crate, {1, 1, 1});
    Body(crate);
    Listener& crateHears = Listen(crate);

    Step(25);  // 0.5 s of free fall: y = 3 - g t^2 / 2, up to the integrator's step error
    EXPECT_NEAR(crate.transform().position().y, 3 - 0.5f * 9.81f * 0.25f, 0.06f);
    EXPECT_EQ(log, Log{});
    Step(125);
    EXPECT_EQ(log, (Log{"Ground hit Crate", "Crate hit Ground"}));
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(crate.GetComponent<Rigidbody>()->velocity().y, 0, 0.05f);

    ASSERT_EQ(crateHears.collisions.size(), 1u);
    const Collision& c = crateHears.collisions[0];
    EXPECT_EQ(c.collider.get(), ground.GetComponent<BoxCollider>());
    EXPECT_EQ(c.rigidbody.get(), nullptr);
    ASSERT_FALSE(c.contacts.empty());
    for (const ContactPoint& p : c.contacts) {
        EXPECT_NEAR(p.normal.y, 1, 1e-3f);
        // Halfway into the overlap, which is up to one step of the fall deep.
        EXPECT_LT(p.separation, 0);
        EXPECT_NEAR(p.point.y, 0, -0.5f * p.separation + 0.01f);
        EXPECT_EQ(p.thisCollider.get(), crate.GetComponent<BoxCollider>());
    }
    // The ground came at the falling crate from below at about the speed of a 2.5 m fall.
    EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2 * 9.81f * 2.5f), 0.4f);
    ASSERT_EQ(groundHears.collisions.size(), 1u);
    EXPECT_NEAR(groundHears.collisions[0].contacts[0].normal.y, -1, 1e-3f);
    EXPECT_EQ(groundHears.collisions[0].rigidbody.get(), crate.GetComponent<Rigidbody>());
}

TEST_F(Bodies, AnExplosionPushesNearerBodiesHarderAndUpwards) {
    std::vector<Rigidbody*> bodies;
    for (float x : {1.0f, 2.0f, 3.0f, 5.0f}) {
        Object& o = Make("Piece", {x, 0, 0});
        Sphere(o, 0.25f);
        Rigidbody& rb = Body(o);
        rb.useGravity = false;
        bodies.push_back(&rb);
    }
    Step();
    for (Rigidbody* rb : bodies)
        rb->AddExplosionForce(10, {0, 0, 0}, 4, 1, ForceMode::Impulse);
    Step();
    float last = 1e9f;
    for (int i = 0; i < 3; ++i) {
        const Vec3 v = bodies[i]->velocity();
        SCOPED_TRACE(i);
        EXPECT_GT(v.x, 0);
        EXPECT_GT(v.y, 0);  // the centre lowered by 1 throws them up
        EXPECT_LT(glm::length(v), last);
        last = glm::length(v);
    }
    // Linear fall-off to the nearest point of the body: 1 - 0.75 / 4 of the full push.
    EXPECT_NEAR(glm::length(bodies[0]->velocity()), 10 * (1 - 0.75f / 4), 0.05f);
    EXPECT_EQ(bodies[3]->velocity(), Vec3(0));  // beyond the radius
}

TEST_F(Bodies, ForceModesScaleWithMassAsTheyShould) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one 0.02 s step, mass 2, push 10
    };
    const Case cases[] = {
        {ForceMode::Force, 10 / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10 * 0.02f},
        {ForceMode::Impulse, 10 / 2.0f},
        {ForceMode::VelocityChange, 10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.mode));
        Object& o = Make("Puck", {0, 0, 0});
        Sphere(o, 0.5f);
        Rigidbody& rb = Body(o);
        rb.mass = 2;
        rb.useGravity = false;
        rb.AddForce({10, 0, 0}, k.mode);
        Step();
        EXPECT_NEAR(rb.velocity().x, k.expectedSpeed, 1e-3f);
        scene.Destroy(o);
        Step();
    }
}

TEST_F(Bodies, KinematicBodiesFollowTheirTransformAndPushDynamicOnes) {
    Object& pusher = Make("Pusher", {-3, 0.5f, 0});
    Box(pusher, {1, 1, 1});
    Rigidbody& kin = Body(pusher, true);
    Object& ball = Make("Ball", {0, 0.5f, 0});
    Sphere(ball, 0.5f);
    Rigidbody& rb = Body(ball);
    rb.useGravity = false;
    for (int i = 1; i <= 40; ++i) {
        pusher.transform().SetPosition({-3 + 0.1f * i, 0.5f, 0});
        Step();
    }
    EXPECT_NEAR(pusher.transform().position().x, 1, 1e-5f);  // physics left it where it was put
    EXPECT_NEAR(kin.velocity().x, 5, 1e-3f);                 // 0.1 per 0.02 s step
    EXPECT_GT(ball.transform().position().x, 1.5f);          // pushed ahead
}

TEST_F(Bodies, ARagdollPartThrownInTheFrameItIsReleasedFlies) {
    Object& part = Make("Arm", {0, 10, 0});
    Box(part, {0.2f, 0.6f, 0.2f});
    Rigidbody& rb = Body(part, true);
    Step(3);
    EXPECT_EQ(part.transform().position().y, 10);
    // Released and thrown between two steps, in this order.
    rb.isKinematic = false;
    rb.mass = 0.3f;
    rb.drag = 0.2f;
    rb.useGravity = false;
    rb.SetVelocity({0, 0, -4});
    EXPECT_EQ(rb.velocity(), Vec3(0, 0, -4));
    Step(50);
    // One second at 4 m/s, slowed by drag 0.2: 4 / (1 + 0.2 * 0.02) per step.
    const float expected = 4 * (1 - std::pow(1 / (1 + 0.2f * 0.02f), 50.0f)) /
                           (1 - 1 / (1 + 0.2f * 0.02f)) * 0.02f / (1 + 0.2f * 0.02f);
    EXPECT_NEAR(part.transform().position().z, -expected, 0.02f);
    EXPECT_NEAR(rb.velocity().z, -4 * std::pow(1 / (1 + 0.2f * 0.02f), 50.0f), 1e-3f);
}

TEST_F(Bodies, SleepingBodiesStayPutUntilWoken) {
    Object& o = Make("Crate", {0, 5, 0});
    Box(o, {1, 1, 1});
    Rigidbody& rb = Body(o);
    Step();
    rb.Sleep();
    EXPECT_TRUE(rb.IsSleeping());
    const float y = o.transform().position().y;
    Step(10);
    EXPECT_EQ(o.transform().position().y, y);
    rb.WakeUp();
    EXPECT_FALSE(rb.IsSleeping());
    Step(10);
    EXPECT_LT(o.transform().position().y, y - 0.1f);
}

// A plank at rest falls asleep although a crate slides past 5 cm from it the whole time: bodies
// sleep together only when they touch, not when their padded bounds overlap.
TEST_F(Bodies, ABodyAtRestSleepsBesideOneThatKeepsMovingWithoutTouchingIt) {
    Ground();
    Object& plank = Make("Plank", {0, 0.5f, 0});
    Box(plank, {1, 1, 10});
    Rigidbody& resting = Body(plank);
    Object& crate = Make("Crate", {0.8f, 0.25f, -4});  // its near face 5 cm from the plank's
    Box(crate, {0.5f, 0.5f, 0.5f});
    Rigidbody& sliding = Body(crate);
    int asleepAt = -1;
    for (int i = 0; i < 300 && asleepAt < 0; ++i) {  // 6 s; the crate covers 3 m of the plank
        sliding.SetVelocity({0, 0, 0.5f});
        Step();
        if (resting.IsSleeping())
            asleepAt = i;
    }
    EXPECT_FALSE(sliding.IsSleeping());
    ASSERT_GE(asleepAt, 0) << "the plank never slept";
    EXPECT_LT(asleepAt, 150);  // Bullet's 2 s at rest, and a little to settle
    EXPECT_NEAR(plank.transform().position().x, 0, 1e-3f);  // never touched
}

TEST_F(Bodies, ADynamicBodyMovedByAScriptIsMovedThere) {
    Object& o = Make("Crate", {0, 5, 0});
    Box(o, {1, 1, 1});
    Rigidbody& rb = Body(o);
    rb.useGravity = false;
    Step();
    rb.SetPosition({3, 2, 1});
    rb.SetRotation(LookRotation(kUp, -kForward));
    Step();
    EXPECT_NEAR(glm::length(o.transform().position() - Vec3(3, 2, 1)), 0, 1e-4f);
    EXPECT_LT(Angle(o.transform().rotation(), LookRotation(kUp, -kForward)), 0.1f);
}

TEST_F(Bodies, ConstantForceAcceleratesAlongWorldAndLocalAxes) {
    Object& o = Make("Rocket", {0, 0, 0});
    o.transform().SetRotation(FromEuler({0, 90, 0}));  // local forward is world +x
    Sphere(o, 0.5f);
    Rigidbody& rb = Body(o);
    rb.useGravity = false;
    rb.angularDrag = 0;
    auto& thrust = o.AddComponent<ConstantForce>();
    thrust.relativeForce = {0, 0, 2};
    thrust.force = {0, 1, 0};
    Step(50);
    EXPECT_NEAR(rb.velocity().x, 2, 0.01f);  // 2 N on 1 kg for 1 s
    EXPECT_NEAR(rb.velocity().y, 1, 0.01f);
    EXPECT_NEAR(rb.velocity().z, 0, 0.01f);
}

TEST_F(Bodies, WithoutCollisionDetectionABodyFallsThroughTheGround) {
    Ground();
    Object& o = Make("Piece", {0, 1, 0});
    Box(o, {0.5f, 0.5f, 0.5f});
    Rigidbody& rb = Body(o);
    rb.detectCollisions = false;
    Step(50);
    EXPECT_LT(o.transform().position().y, -1);
    EXPECT_FALSE(o.GetComponent<BoxCollider>()->inPhysicsWorld());
    EXPECT_EQ(log, Log{});
    rb.detectCollisions = true;
    rb.SetVelocity({0, 0, 0});
    o.transform().SetPosition({0, 1, 0});
    Step(50);
    EXPECT_NEAR(o.transform().position().y, 0.25f, 0.02f);
}

TEST_F(Bodies, GravityIsTheScenesAndContentMaySetIt) {
    EXPECT_EQ(world().gravity(), Vec3(0, -9.81f, 0));
    EXPECT_EQ(Physics::gravity(), Vec3(0, -9.81f, 0));
    Object& o = Make("Ball", {0, 0, 0});
    Sphere(o, 0.5f);
    Rigidbody& rb = Body(o);
    Step();
    rb.Sleep();  // asleep while the gravity changes, still gets the new one
    Make("Settings", {0, 0, 0}).AddComponent<PhysicsSettings>().gravity = {0, 0, 0};
    Physics::SetGravity({0, 0, 4});
    EXPECT_EQ(Physics::gravity(), Vec3(0, 0, 4));
    rb.SetVelocity({0, 0, 0});
    Step(50);
    EXPECT_NEAR(rb.velocity().z, 4, 0.01f);
    EXPECT_NEAR(rb.velocity().y, 0, 1e-4f);
}

TEST_F(Bodies, SeveralCollidersMakeOneBodyAroundTheirCentreOfMass) {
    Ground();
    Object& dumbbell = Make("Dumbbell", {0, 3, 0});
    Rigidbody& rb = Body(dumbbell);
    Object& left = Make("Left", {-1, 3, 0}, &dumbbell);
    Sphere(left, 0.5f);
    Object& right = Make("Right", {2, 3, 0}, &dumbbell);
    Sphere(right, 0.5f);
    Step();
    EXPECT_NEAR(
        glm::length(rb.worldCenterOfMass() - dumbbell.transform().position() - Vec3(0.5f, 0, 0)), 0,
        1e-4f);
    Step(150);
    // Both balls rest on the ground: the body fell as one and did not spin over.
    EXPECT_NEAR(left.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(right.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(glm::distance(left.transform().position(), right.transform().position()), 3, 1e-3f);
}

TEST_F(Bodies, NestedBodiesEachFallOnceNotWithTheirParentToo) {
    // A rag doll: every part has its own body and is a child of the part above it.
    Object& pelvis = Make("Pelvis", {0, 10, 0});
    Box(pelvis, {0.4f, 0.3f, 0.3f});
    Body(pelvis);
    Object& thigh = Make("Thigh", {0, 9, 0}, &pelvis);
    Box(thigh, {0.2f, 0.5f, 0.2f});
    Body(thigh);
    Object& shin = Make("Shin", {0, 8, 0}, &thigh);
    Box(shin, {0.2f, 0.5f, 0.2f});
    Body(shin);
    Step(25);
    const float fall = 10 - pelvis.transform().position().y;
    EXPECT_NEAR(fall, 0.5f * 9.81f * 0.25f, 0.06f);
    EXPECT_NEAR(9 - thigh.transform().position().y, fall, 1e-3f);
    EXPECT_NEAR(8 - shin.transform().position().y, fall, 1e-3f);
}

TEST_F(Bodies, AnExplosionWithoutRadiusPushesAtFullStrengthEverywhere) {
    Object& far = Make("Far", {100, 0, 0});
    Sphere(far, 0.5f);
    Rigidbody& rb = Body(far);
    rb.useGravity = false;
    Step();
    rb.AddExplosionForce(3, {0, 0, 0}, 0, 0, ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(rb.velocity().x, 3, 1e-4f);
}

// A shell that bursts at its first physical contact, pushing every body around it, and goes.
class Shell : public Component {
  public:
    void OnCollisionEnter(const Collision&) override {
        const Vec3 at = transform().position();
        for (Collider* c : Physics::OverlapSphere(at, 3))
            if (Rigidbody* rb = c->attachedRigidbody(); rb && rb != GetComponent<Rigidbody>())
                rb->AddExplosionForce(5, at, 3, 3, ForceMode::Impulse);
        GetComponent<Collider>()->SetEnabled(false);
        scene().Destroy(gameObject());
    }
};

TEST_F(Bodies, AShellBurstingInItsCollisionMessageThrowsItsNeighboursUp) {
    Ground();
    Object& crate = Make("Crate", {1.5f, 0.5f, 0});
    Box(crate, {1, 1, 1});
    Rigidbody& crateBody = Body(crate);
    Object& shell = Make("Shell", {0, 2, 0});
    Sphere(shell, 0.1f);
    Body(shell).SetVelocity({0, -8, 0});
    shell.AddComponent<Shell>();
    Step(20);
    EXPECT_EQ(scene.Find("Shell"), nullptr);
    EXPECT_GT(crate.transform().position().y, 0.6f);  // thrown up and away
    EXPECT_GT(crate.transform().position().x, 1.5f);
    EXPECT_GT(glm::length(crateBody.velocity()), 0.5f);
    Step(200);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);  // and back on the ground
}

}  // namespace
