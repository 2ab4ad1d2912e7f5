// Props that move by themselves and launch props: the floating bonus's grow-in, bobbing and
// spin, the hovering object, the springboard, the launch stage's release and thrust, the
// payload's jump and the particle switch.
#include <cmath>

#include "WorldFixture.h"
#include "platform/render/ParticleSystem.h"

using namespace horde;
using namespace horde::test;

namespace {

class PropsTest : public WorldTest {};

// Without b_Animate the bonus stays shrunk to nothing; with it, it grows in exponentially
// (about 63 % of its size after one time constant at 60 frames a second), bobs about its start
// height and spins.
TEST_F(PropsTest, AFloatingBonusGrowsInBobsAndSpinsOnlyWhenAnimated) {
    FlyBonus& still = Make("Still", {0, 2, 0}).AddComponent<FlyBonus>();
    Object& o = Make("Bonus", {3, 2, 5});
    o.transform().localScale = {2, 2, 2};
    FlyBonus& b = o.AddComponent<FlyBonus>();
    b.b_Animate = true;
    b.Spin = {0, 90, 0};
    b.BobAmp = 0.5f;
    b.BobRate = 0.2f;  // 2 radians a second
    b.BobOffset = 0;
    Frame();
    EXPECT_EQ(b.m_SpawnScale, (Vec3{2, 2, 2}));
    EXPECT_EQ(b.m_SpawnPosition, (Vec3{3, 2, 5}));
    RunFrames(59);
    // It shrinks to nothing at its start and grows from the same frame on: 60 frames, 1 s.
    const float grown = 1 - std::pow(1 - 1 / 60.0f, 60.0f);
    EXPECT_NEAR(o.transform().localScale.x, 2 * grown, 1e-3);
    EXPECT_NEAR(o.transform().localScale.x / 2, 0.63f, 0.01f);
    const Vec3 p = o.transform().position();
    EXPECT_FLOAT_EQ(p.x, 3);
    EXPECT_FLOAT_EQ(p.z, 5);
    EXPECT_NEAR(p.y, 2 + std::cos(Time::time * 2) * 0.5f, 1e-4);
    EXPECT_NEAR(o.transform().localEulerAngles().y, 90, 0.05f);
    RunFrames(600);
    EXPECT_NEAR(o.transform().localScale.x, 2, 1e-3);
    EXPECT_EQ(still.transform().localScale, (Vec3{0, 0, 0}));
    EXPECT_EQ(still.transform().position(), (Vec3{0, 2, 0}));
}

// A bonus without bobbing amplitude or rate stays where it started.
TEST_F(PropsTest, ABonusWithoutAmplitudeOrRateDoesNotBob) {
    for (const auto& [amp, rate] : {std::pair{0.0f, 1.0f}, {1.0f, 0.0f}}) {
        SCOPED_TRACE(amp);
        FlyBonus& b = Make("Bonus", {1, 2, 3}).AddComponent<FlyBonus>();
        b.b_Animate = true;
        b.BobAmp = amp;
        b.BobRate = rate;
        RunFrames(30);
        EXPECT_EQ(b.transform().position(), (Vec3{1, 2, 3}));
    }
}

// The hovering object rises and sinks by floatStrength × sin(game time) about its start height.
TEST_F(PropsTest, AHoveringObjectFollowsTheSineOfGameTime) {
    bobbingUFO& u = Make("Ufo", {4, 3, 7}, "Ufo").AddComponent<bobbingUFO>();
    u.floatStrength = 2;
    Frame();
    EXPECT_FLOAT_EQ(u.originalY, 3);
    for (int i = 0; i < 4; ++i) {
        RunFrames(17);
        const Vec3 p = u.transform().position();
        EXPECT_NEAR(p.y, 3 + 2 * std::sin(Time::time), 1e-4);
        EXPECT_FLOAT_EQ(p.x, 4);
        EXPECT_FLOAT_EQ(p.z, 7);
    }
}

TEST_F(PropsTest, ASpringboardNotesTheFirstUfoOnly) {
    SpringBoardTrigger& s = Make("Board", {}).AddComponent<SpringBoardTrigger>();
    for (const char* tag : {"Enemy", "Player", "Ball", "PlayerBound", "RagDol"})
        s.OnTriggerEnter(Toucher(tag));
    EXPECT_FALSE(s.b_TriggerEnter);
    s.OnTriggerEnter(Toucher("Ufo"));
    EXPECT_TRUE(s.b_TriggerEnter);
}

class StageTest : public WorldTest {
  protected:
    // A stage flying at `v` (no gravity, no thrust of its own yet) with its payload as a child.
    void Build(Vec3 v) {
        Object& s = Make("Stage", {0, 5, 0});
        stageBody = &s.AddComponent<Rigidbody>();
        stageBody->useGravity = false;
        s.AddComponent<SphereCollider>().radius = 0.3f;
        thrust = &s.AddComponent<ConstantForce>();
        stage = &s.AddComponent<FirstRabbitStage>();
        Object& p = scene.CreateObject("Payload", &s);
        p.transform().localPosition = {0, 0, 2};
        payloadBody = &p.AddComponent<Rigidbody>();
        payloadBody->isKinematic = true;
        payloadBody->useGravity = false;
        p.AddComponent<SphereCollider>().radius = 0.2f;
        RabbitHandler& h = p.AddComponent<RabbitHandler>();
        h.m_RabbitRigidbody = Ref<Rigidbody>(payloadBody);
        stage->m_RabbitHandler = Ref<Object>(&p);
        stage->m_Rigidbody = Ref<Rigidbody>(stageBody);
        stage->m_ConstantForce = Ref<ConstantForce>(thrust);
        stage->v_RelativeForce = {0, 0, 40};
        Frame();
        stageBody->SetVelocity(v);
        thrust->relativeForce = {0, 0, 0};  // hold the speed for the release
        Frame();
    }
    Rigidbody* stageBody = nullptr;
    Rigidbody* payloadBody = nullptr;
    ConstantForce* thrust = nullptr;
    FirstRabbitStage* stage = nullptr;
};

// Before its first frame the stage takes its thrust from v_RelativeForce.
TEST_F(StageTest, ItsThrustIsSetBeforeItsFirstFrame) {
    Object& s = Make("Stage", {});
    ConstantForce& f = s.AddComponent<ConstantForce>();
    FirstRabbitStage& st = s.AddComponent<FirstRabbitStage>();
    st.m_ConstantForce = Ref<ConstantForce>(&f);
    st.v_RelativeForce = {1, 2, 30};
    Frame();
    EXPECT_EQ(f.relativeForce, (Vec3{1, 2, 30}));
}

// The payload leaves the stage once, free, with the stage's velocity, multiplied axis by axis
// with the jump force when it jumps: (1, 2, 1) doubles the vertical part. The stage's thrust
// stops; a second release changes nothing.
TEST_F(StageTest, TheReleaseGivesThePayloadTheStagesVelocityScaledForAJump) {
    struct Case {
        bool jump;
        Vec3 force;
        Vec3 expected;
    };
    const Vec3 v{1, 3, 10};
    const Case cases[] = {
        {true, {1, 2, 1}, {1, 6, 10}},
        {false, {1, 2, 1}, {1, 3, 10}},
        {true, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.jump << " " << c.force.y);
        Build(v);
        thrust->relativeForce = {0, 0, 40};
        const Vec3 inherited = stageBody->velocity();
        ASSERT_NEAR(glm::distance(inherited, v), 0, 1e-3);
        stage->RabbitRelease(c.jump, c.force);
        EXPECT_TRUE(stage->b_RabbitRelease);
        EXPECT_FALSE(payloadBody->isKinematic);
        EXPECT_EQ(payloadBody->transform().parent(), nullptr);
        EXPECT_NEAR(glm::distance(payloadBody->velocity(), c.expected), 0, 1e-3);
        EXPECT_EQ(thrust->relativeForce, (Vec3{0, 0, 0}));
        // Released once: a second call with other values changes nothing.
        payloadBody->SetVelocity({0, 0, 0});
        stage->RabbitRelease(true, {5, 5, 5});
        EXPECT_EQ(payloadBody->velocity(), (Vec3{0, 0, 0}));
    }
}

// SetAcceleration sets the forward thrust, and re-ignites a spent stage (the payload reference
// outlives the release); without a payload it does nothing, and neither does a release.
TEST_F(StageTest, SetAccelerationReignitesASpentStageButNeedsAPayload) {
    Build({0, 0, 5});
    stage->RabbitRelease(false, {1, 1, 1});
    ASSERT_EQ(thrust->relativeForce, (Vec3{0, 0, 0}));
    stage->SetAcceleration(25);
    EXPECT_EQ(thrust->relativeForce, (Vec3{0, 0, 25}));
    EXPECT_EQ(stage->v_RelativeForce, (Vec3{0, 0, 25}));

    Object& bare = Make("Bare", {});
    ConstantForce& f = bare.AddComponent<ConstantForce>();
    FirstRabbitStage& empty = bare.AddComponent<FirstRabbitStage>();
    empty.m_ConstantForce = Ref<ConstantForce>(&f);
    Frame();
    empty.SetAcceleration(25);
    empty.RabbitRelease(true, {1, 2, 1});
    EXPECT_EQ(f.relativeForce, (Vec3{0, 0, 0}));
    EXPECT_FALSE(empty.b_RabbitRelease);
}

// The payload's jump turns its body to look straight up and says so in the log.
TEST_F(StageTest, ThePayloadsJumpTurnsItToLookStraightUp) {
    Build({0, 0, 0});
    stage->RabbitRelease(false, {1, 1, 1});
    LogCapture log;
    RabbitHandler* h = payloadBody->gameObject().GetComponent<RabbitHandler>();
    h->SetRabbitJump();
    Frame();
    EXPECT_EQ(log.Count("SetRabbitJump"), 1u);
    const Vec3 forward = payloadBody->transform().rotation() * Vec3{0, 0, 1};
    EXPECT_NEAR(glm::distance(forward, Vec3{0, 1, 0}), 0, 1e-3);
}

// The switch turns emission of every emitter on or off; particles already out live on, and
// emitters that were destroyed are skipped.
TEST_F(PropsTest, TheParticleSwitchTurnsEveryEmitterAndLeavesParticlesOut) {
    Object& o = Make("Exhausts", {});
    ParticleList& list = o.AddComponent<ParticleList>();
    std::vector<ParticleSystem*> emitters;
    for (int i = 0; i < 3; ++i) {
        ParticleSystem& p =
            scene.CreateObject("E" + std::to_string(i), &o).AddComponent<ParticleSystem>();
        p.rateOverTime = 60;
        p.startLifetime = 10;
        emitters.push_back(&p);
        list.m_ParticleList.emplace_back(&p);
    }
    scene.Destroy(emitters[2]->gameObject());
    RunFrames(30);
    list.ParticleStop();
    EXPECT_FALSE(list.b_EnableParticleList);
    const int out = emitters[0]->particleCount();
    EXPECT_GT(out, 0);
    RunFrames(30);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(emitters[i]->emissionEnabled);
        EXPECT_FALSE(emitters[i]->isEmitting());
    }
    EXPECT_EQ(emitters[0]->particleCount(), out) << "no new ones, and those out live on";
    list.ParticleStart();
    EXPECT_TRUE(list.b_EnableParticleList);
    RunFrames(30);
    EXPECT_GT(emitters[0]->particleCount(), out);
    EXPECT_TRUE(emitters[1]->emissionEnabled);
}

}  // namespace
