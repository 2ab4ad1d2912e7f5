/*
 * Checks when particles are emitted, how they move and die, and what becomes of an emitter whose
 * effect is over. The fixture tests call Simulate directly in fixed 1/60 s steps, so counts can be
 * worked out from rates, burst times and lifetimes. The ParticleFrames tests go through
 * Scene::Frame instead, which brings in time scale, activation and removal of the object.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/render/Render.h"

using namespace horde;

namespace {

constexpr float kFrame = 1 / 60.0f;

// An emitter on its own object; `Run` simulates it the way the frame does.
class Emitter : public testing::Test {
  protected:
    void SetUp() override {
        // With no steady rate, a test sees just the particles it asks for through a rate, a burst
        // or Emit.
        ps.rateOverTime = 0;
        ps.startLifetime = 100;  // outlives every test unless a test says otherwise
    }
    void Run(float seconds) {
        // Rounding gives the intended number of steps: 0.25 s is 15, where truncating a quotient a
        // hair under 15 would lose one.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i)
            ps.Simulate(kFrame);
    }
    Scene scene;
    Object& object = scene.CreateObject("fx");
    ParticleSystem& ps = object.AddComponent<ParticleSystem>();
};

TEST_F(Emitter, RateEmitsOverGameTime) {
    EXPECT_TRUE(ps.isPlaying()) << "plays on awake";
    ps.rateOverTime = 30;
    Run(2);
    EXPECT_NEAR(ps.particleCount(), 60, 1);
}

TEST_F(Emitter, SwitchingEmissionOffKeepsTheParticlesAlreadyEmitted) {
    ps.rateOverTime = 30;
    ps.startLifetime = 1.5f;
    Run(1);
    const int before = ps.particleCount();
    // About 30 are expected. Without this guard, a system that emits nothing would pass the
    // comparison with before below.
    ASSERT_GT(before, 25);
    ps.emissionEnabled = false;
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying());
    // The oldest particle is now about 1.25 s old, still under its 1.5 s lifetime.
    Run(0.25f);
    EXPECT_EQ(ps.particleCount(), before) << "no new ones, none gone before their lifetime";
    // By now 1.75 s have passed since the last emission, so even the youngest particle is past 1.5
    // s.
    Run(1.5f);
    EXPECT_EQ(ps.particleCount(), 0) << "they die at their lifetime";
    ps.emissionEnabled = true;
    Run(1);
    // The switch was off for 1.75 s; catching up at 30 per second would add some 52 particles to
    // the expected 30.
    EXPECT_NEAR(ps.particleCount(), 30, 1)
        << "switched back on, at the plain rate without a catch-up";
}

TEST_F(Emitter, BurstsFireOncePerCycle) {
    ps.duration = 1;
    ps.bursts = {{0, 3}, {0.5f, 5}};
    // Bursts fall at 0, 0.5, 1, 1.5, 2 and 2.5 s, three cycles of 3 + 5. Ending at 2.75 keeps
    // clear of a burst time, where a rounding error could change the count.
    Run(2.75f);
    EXPECT_EQ(ps.particleCount(), 8 + 8 + 8);

    // Passing true clears the 24 long-lived particles, which would otherwise be counted below, and
    // the following Play begins a new cycle.
    ps.Stop(true);
    ps.looping = false;
    ps.startLifetime = 0.5f;
    ps.Play();
    // At 0.75 s the burst from time 0 has passed its 0.5 s lifetime, while the one from 0.5 s
    // lives until about 1 s.
    Run(0.75f);
    EXPECT_EQ(ps.particleCount(), 5) << "the first burst has died, the second lives";
    EXPECT_TRUE(ps.isPlaying()) << "a non-looping system plays until its last particle dies";
    Run(1);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    Run(2);
    EXPECT_EQ(ps.particleCount(), 0) << "and it never starts another cycle";
}

TEST_F(Emitter, BurstsFollowTheEmissionSwitch) {
    ps.duration = 1;
    ps.bursts = {{0.5f, 5}};
    ps.emissionEnabled = false;
    Run(2);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(Emitter, EmitWorksStoppedAndOffButRespectsTheLimit) {
    ps.Stop();
    ps.emissionEnabled = false;
    ps.Emit(7);
    EXPECT_EQ(ps.particleCount(), 7);
    ps.maxParticles = 10;
    // Only 3 of these 7 fit under the limit of 10. The negative count further down must neither
    // add nor remove particles.
    ps.Emit(7);
    EXPECT_EQ(ps.particleCount(), 10);
    ps.Emit(-3);
    EXPECT_EQ(ps.particleCount(), 10);
}

TEST_F(Emitter, StopKeepsOrClearsAndPlayDoesNotRestartARunningCycle) {
    ps.rateOverTime = 60;
    Run(0.5f);
    const float t = ps.time();
    ps.Play();
    // Play on a system that is already playing leaves its clock alone; after Stop(true) it starts
    // from 0 again.
    EXPECT_FLOAT_EQ(ps.time(), t);
    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    const int n = ps.particleCount();
    Run(0.5f);
    // With a lifetime of 100 s none can expire here, so an unchanged count means a stopped system
    // emits nothing and keeps what it has.
    EXPECT_EQ(ps.particleCount(), n);
    ps.Stop(true);
    EXPECT_EQ(ps.particleCount(), 0);
    ps.Play();
    EXPECT_FLOAT_EQ(ps.time(), 0);
}

TEST_F(Emitter, ParticlesFlyFromTheEmitterAlongItsCone) {
    object.transform().SetPosition({1, 2, 3});
    object.transform().SetEulerAngles({0, 90, 0});  // forward is +x
    // At angle 0 the cone shrinks to the forward axis, so each particle goes 5 units along +x in
    // one second, from x = 1 to 6.
    ps.shapeAngle = 0;
    ps.startSpeed = 5;
    ps.Emit(3);
    Run(1);
    for (const Particle& p : ps.particles()) {
        EXPECT_NEAR(p.position.x, 1 + 5, 1e-3);
        EXPECT_NEAR(p.position.y, 2, 1e-3);
        EXPECT_NEAR(p.position.z, 3, 1e-3);
    }

    // The particles of the zero-angle part must go, since the loop below checks all that are
    // alive.
    ps.Clear();
    ps.shapeAngle = 30;
    ps.gravityModifier = 1;
    ps.Emit(200);
    const float cos30 = std::cos(glm::radians(30.0f));
    for (const Particle& p : ps.particles()) {
        // For unit vectors the dot product is the cosine of the angle between them, so at least
        // cos 30 means at most 30 degrees off the axis. Nothing has been simulated since Emit, so
        // gravity has not yet changed the speed of 5.
        EXPECT_GE(glm::dot(glm::normalize(p.velocity), Vec3{1, 0, 0}), cos30 - 1e-4f);
        EXPECT_NEAR(glm::length(p.velocity), 5, 1e-3);
    }
    const float vy = ps.particles()[0].velocity.y;
    // A single half-second step changes vertical speed by 9.81 * 0.5, about 4.9. No particle dies
    // in it, so index 0 is still the same one.
    ps.Simulate(0.5f);
    EXPECT_NEAR(ps.particles()[0].velocity.y, vy - 9.81f * 0.5f, 1e-3) << "gravity pulls them down";
}

TEST_F(Emitter, SphereSpreadsEveryWay) {
    ps.shape = ParticleShape::Sphere;
    // The limit has to admit all 2000, because the mean below divides by that number.
    ps.maxParticles = 2000;
    ps.Emit(2000);
    Vec3 mean{0, 0, 0};
    int behind = 0;
    for (const Particle& p : ps.particles()) {
        mean += glm::normalize(p.velocity) / 2000.0f;
        behind += p.velocity.z < 0;
    }
    EXPECT_LT(glm::length(mean), 0.1f);
    // An even spread puts about half behind the emitter, with a standard deviation near 22, so 120
    // leaves ample room for chance.
    EXPECT_NEAR(behind, 1000, 120);
}

TEST_F(Emitter, OwnRandomStreamIsRepeatableAndLeavesTheGameSequenceAlone) {
    Random::InitState(7);
    const uint32_t expected = Random::NextBits();
    // Seeding again rewinds the game's sequence, so the next draw equals expected only if Emit
    // took nothing from it.
    Random::InitState(7);
    ps.randomSeed = 42;
    ps.Emit(50);
    EXPECT_EQ(Random::NextBits(), expected) << "emission must not shift the game's random sequence";

    auto& twin = scene.CreateObject("twin").AddComponent<ParticleSystem>();
    auto& other = scene.CreateObject("other").AddComponent<ParticleSystem>();
    auto& another = scene.CreateObject("another").AddComponent<ParticleSystem>();
    twin.randomSeed = 42;
    twin.Emit(50);
    other.Emit(50);  // seeds from their objects
    another.Emit(50);
    // Comparing the last of 50 shows that equal seeds keep the two streams in step, not just that
    // they start alike.
    EXPECT_EQ(twin.particles()[49].velocity, ps.particles()[49].velocity);
    EXPECT_NE(other.particles()[0].velocity, another.particles()[0].velocity);
}

TEST(ParticleFrames, TheSceneSimulatesActiveEmittersOnGameTime) {
    Scene scene;
    Object& o = scene.CreateObject("fx");
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.rateOverTime = 60;
    for (int i = 0; i < 30; ++i)
        scene.Frame(kFrame);
    EXPECT_NEAR(ps.particleCount(), 30, 1);

    Time::timeScale = 0;
    for (int i = 0; i < 30; ++i)
        scene.Frame(kFrame);
    EXPECT_NEAR(ps.particleCount(), 30, 1) << "paused: nothing emitted";
    // The time scale is global, so leaving it at 0 would freeze game time for later tests in the
    // same process.
    Time::timeScale = 1;

    o.SetActive(false);
    EXPECT_EQ(ps.particleCount(), 0) << "an emitter that goes inactive takes its particles along";
    EXPECT_FALSE(ps.isPlaying());
    // Set while the object is inactive, so that it is in force when the object is activated again.
    ps.playOnAwake = false;
    o.SetActive(true);
    EXPECT_FALSE(ps.isPlaying()) << "without play on awake it waits for Play";
    ps.Play();
    for (int i = 0; i < 30; ++i)
        scene.Frame(kFrame);
    EXPECT_NEAR(ps.particleCount(), 30, 1);
}

// A one-shot effect goes with its last particle, and only then; an effect that loops, keeps
// its object by default or was stopped from outside stays.
TEST(ParticleFrames, ASpentOneShotEffectRemovesItsObject) {
    struct Case {
        const char* what;
        bool looping;
        bool destroyWhenDone;
        bool stopped;
        bool removed;
    };
    const Case cases[] = {
        {"one shot", false, true, false, true},
        {"one shot kept", false, false, false, false},
        {"looping", true, true, false, false},
        {"stopped from outside", false, true, true, false},
    };
    // The burst lives 0.5 s, about 30 frames. After 24 frames (0.4 s) the 0.2 s cycle is over but
    // particles live; after 48 (0.8 s) they are dead. The stopped case runs one frame more, which
    // is still under 30 at the first check.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        Object& o = scene.CreateObject("fx");
        auto& ps = o.AddComponent<ParticleSystem>();
        ps.looping = c.looping;
        ps.destroyWhenDone = c.destroyWhenDone;
        ps.duration = 0.2f;
        ps.rateOverTime = 0;
        ps.bursts = {{0, 5}};
        ps.startLifetime = 0.5f;
        // The handle reads as null once the object is gone, whereas o and ps would then dangle and
        // must not be used.
        const Ref<Object> ref(&o);
        if (c.stopped) {
            // The burst needs a frame to fire before Stop, so this case also has particles that
            // die, yet its object must stay.
            scene.Frame(kFrame);
            ps.Stop();
        }
        // The burst's particles outlive the 0.2 s cycle: the object waits for them.
        for (int i = 0; i < 24; ++i)
            scene.Frame(kFrame);
        ASSERT_TRUE(ref.get()) << "removed while particles were still alive";
        for (int i = 0; i < 24; ++i)
            scene.Frame(kFrame);
        EXPECT_EQ(ref.get() == nullptr, c.removed);
    }
}

}  // namespace
