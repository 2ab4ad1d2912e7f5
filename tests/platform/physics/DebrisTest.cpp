// Debris (pieces of broken things left lying for the rest of a level), crowd bodies, and still
// kinematic bodies: what sleeps, what wakes it and what passes through.
#include "PhysicsFixture.h"

using namespace horde;
using namespace horde::test;

namespace {

constexpr float kStep = 0.02f;

class Debris : public PhysicsTest {
  protected:
    void SetUp() override {
        Object& g = Make("Ground", {0, -0.5f, 0});  // top face at y = 0
        Box(g, {40, 1, 40});
    }
    // A crate standing on the ground at the origin.
    Rigidbody& Crate() {
        Object& o = Make("Crate", {0, 0.5f, 0});
        Box(o, {1, 1, 1});
        return Body(o);
    }
    // A character's capsule, kinematic, 3 m behind the crate on z.
    Object& Walker(bool crowd) {
        Object& o = Make("Walker", {0, 1, -3});
        Capsule(o, 0.4f, 2);
        Body(o, true).crowd = crowd;
        return o;
    }
    // Walks it through the crate's place, 6 m at 5 m/s.
    void WalkThrough(Object& walker) {
        for (int i = 1; i <= 60; ++i) {
            walker.transform().SetPosition({0, 1, -3 + 0.1f * i});
            Step();
        }
    }
    static int Steps(float seconds) { return static_cast<int>(seconds / kStep + 0.5f); }
};

// A crowd scatters debris just set free, and walks through debris that has lain for longer
// than its fresh seconds, without waking it; any other body still pushes it.
TEST_F(Debris, ACrowdPushesFreshDebrisAndPassesThroughSettledDebris) {
    struct Case {
        const char* name;
        bool debris;
        float lainSeconds;  // from release to the walker's start
        bool crowd;
        bool pushed;
    };
    const Case cases[] = {
        {"fresh debris, a crowd body", true, 0.2f, true, true},
        {"settled debris, a crowd body", true, 3, true, false},
        {"settled debris, another kinematic body", true, 3, false, true},
        {"no debris, a crowd body", false, 3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody& crate = Crate();
        if (c.debris)
            crate.MakeDebris();
        Object& walker = Walker(c.crowd);
        Step(Steps(c.lainSeconds));
        const Vec3 before = crate.position();
        WalkThrough(walker);
        EXPECT_EQ(glm::length(crate.position() - before) > 0.3f, c.pushed)
            << "moved " << glm::length(crate.position() - before);
        if (c.debris && !c.pushed) {
            EXPECT_TRUE(crate.IsSleeping()) << "a crowd body woke it";
        }
        scene.Destroy(crate.gameObject());
        scene.Destroy(walker);
        Step();
    }
}

// Debris at rest sleeps after half a second, other bodies after Bullet's two; settled debris
// is still woken by a body that is not of the crowd.
TEST_F(Debris, DebrisAtRestSleepsSoonAndABodyThatIsNoCrowdWakesIt) {
    struct Case {
        bool debris;
        float earliest, latest;  // seconds at rest before it sleeps
    };
    for (const Case& c : {Case{true, 0.45f, 0.7f}, Case{false, 1.9f, 2.3f}}) {
        SCOPED_TRACE(c.debris ? "debris" : "a plain body");
        Rigidbody& crate = Crate();
        if (c.debris)
            crate.MakeDebris();
        int asleepAt = -1;
        for (int i = 1; i <= Steps(3) && asleepAt < 0; ++i) {
            Step();
            if (crate.IsSleeping())
                asleepAt = i;
        }
        ASSERT_GT(asleepAt, 0) << "never slept";
        EXPECT_GE(asleepAt, Steps(c.earliest));
        EXPECT_LE(asleepAt, Steps(c.latest));
        scene.Destroy(crate.gameObject());
        Step();
    }

    Rigidbody& crate = Crate();
    crate.MakeDebris();
    Step(Steps(3));
    ASSERT_TRUE(crate.IsSleeping());
    Object& dropped = Make("Dropped", {0.4f, 2, 0});
    Box(dropped, {0.5f, 0.5f, 0.5f});
    Body(dropped).mass = 50;
    bool woken = false;
    for (int i = 0; i < 50 && !woken; ++i) {
        Step();
        woken = !crate.IsSleeping();
    }
    EXPECT_TRUE(woken);
}

// A kinematic body that stops sleeps with no speed of its own, still blocks what runs into it,
// and pushes again as soon as it moves.
TEST_F(Debris, AStillKinematicBodyBlocksWithoutSpeedAndPushesAgainWhenMoved) {
    Object& pusher = Make("Pusher", {0, 0.5f, -3});
    Box(pusher, {1, 1, 1});
    Rigidbody& kin = Body(pusher, true);
    for (int i = 1; i <= 10; ++i) {  // 1 m at 5 m/s, then it stands
        pusher.transform().SetPosition({0, 0.5f, -3 + 0.1f * i});
        Step();
    }
    Step(Steps(1));
    EXPECT_EQ(kin.velocity(), Vec3(0));

    // A ball rolled into its back stops there instead of being thrown by a stale speed.
    Object& ball = Make("Ball", {0, 0.5f, -4});
    Sphere(ball, 0.4f);
    Rigidbody& rolled = Body(ball);
    rolled.useGravity = false;
    rolled.SetVelocity({0, 0, 2});
    Step(Steps(1));
    EXPECT_LT(ball.transform().position().z, -2.5f) << "went through or past the pusher";
    EXPECT_LT(rolled.velocity().z, 0.5f);

    // A crate asleep ahead of it is pushed once it moves on.
    Rigidbody& crate = Crate();
    Step(Steps(3));
    ASSERT_TRUE(crate.IsSleeping());
    for (int i = 1; i <= 30; ++i) {
        pusher.transform().SetPosition({0, 0.5f, -2 + 0.1f * i});
        Step();
    }
    EXPECT_GT(crate.position().z, 0.5f);
}

}  // namespace
