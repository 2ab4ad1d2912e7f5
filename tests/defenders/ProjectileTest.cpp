// The gunner's shot (its arc, its launch and its impact) and the muzzle flash.
#include <cmath>

#include "defenders/Ballistic.h"
#include "defenders/Npc_EnemyBullet.h"
#include "defenders/ef_MuzzleFlash.h"
#include "platform/render/Render.h"
#include "support/GameFixture.h"

using namespace horde;
using namespace horde::test;

namespace {

constexpr float kG = 9.81f;

float Speed(Vec3 v) {
    return glm::length(v);
}
// The elevation of a launch, in degrees above the horizontal.
float Elevation(Vec3 v) {
    return glm::degrees(std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)));
}

// The arc as it is meant: 20 degrees at the start of the level, one degree flatter per 10 m
// along it, kept within 5 to 60 degrees, with the range equation's speed on level ground.
TEST(Ballistic, TheLaunchAngleFlattensAlongTheLevelWithinItsBounds) {
    const struct {
        float tipZ, angle;
    } cases[] = {{0, 20},   {100, 10},  {150, 5},    {190, 5}, {200, 5},
                 {1e6f, 5}, {-400, 60}, {-1e6f, 60}, {-50, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tipZ);
        EXPECT_NEAR(LaunchAngle(20, c.tipZ), c.angle, 1e-4f);
        const Vec3 tip{0, 2.5f, c.tipZ};
        const std::optional<Vec3> v = BallisticVelocity(tip, tip + Vec3(0, 0, 10), 20, kG);
        ASSERT_TRUE(v);
        EXPECT_NEAR(Elevation(*v), c.angle, 1e-3f);
        const float a = glm::radians(c.angle);
        EXPECT_NEAR(Speed(*v), std::sqrt(kG * 10 / std::sin(2 * a)), 1e-3f);
    }
    // The case designers know by heart.
    const std::optional<Vec3> v = BallisticVelocity({0, 2.5f, 0}, {0, 2.5f, 10}, 20, kG);
    ASSERT_TRUE(v);
    EXPECT_NEAR(Speed(*v), 12.35f, 0.005f);
    EXPECT_NEAR(v->x, 0, 1e-6f);
    EXPECT_GT(v->z, 0);
}

TEST(Ballistic, TheHeightFactorFollowsTheMuzzleHeight) {
    const std::pair<float, float> cases[] = {
        {13, 0.62f},   {11.5f, 0.67f}, {10.5f, 0.68f}, {9.5f, 0.69f}, {8.5f, 0.73f}, {7.5f, 0.76f},
        {6.5f, 0.80f}, {5.5f, 0.85f},  {4.5f, 0.91f},  {3.5f, 0.96f}, {3, 1.00f},    {2, 1.00f},
        {2.5f, 1.00f}, {1.5f, 1.04f},  {1, 1.04f},     {0.5f, 1.08f}, {-3, 1.08f}};
    for (const auto& [y, k] : cases) {
        SCOPED_TRACE(y);
        EXPECT_FLOAT_EQ(HeightFactor(y), k);
    }
}

// A target above the muzzle needs more speed than one level with it, one below less.
TEST(Ballistic, HigherTargetsNeedMoreSpeedLowerOnesLess) {
    const Vec3 tip{0, 2.5f, 0};
    const float level = Speed(*BallisticVelocity(tip, {0, 2.5f, 10}, 20, kG));
    const float above = Speed(*BallisticVelocity(tip, {0, 3.5f, 10}, 20, kG));
    const float below = Speed(*BallisticVelocity(tip, {0, 1.5f, 10}, 20, kG));
    EXPECT_GT(above, level);
    EXPECT_LT(below, level);
}

// Where no finite speed reaches the target there is no shot, and whatever comes back is
// finite, for every muzzle and target of a wide sweep (NaN and infinite inputs included).
TEST(Ballistic, NoShotWithoutAFiniteSpeedAndNothingButFiniteVelocities) {
    const Vec3 tip{0, 2.5f, 0};
    const struct {
        const char* what;
        Vec3 tip, target;
        float g;
    } none[] = {
        {"target straight above", tip, {0, 10, 0}, kG},
        {"target on the muzzle", tip, tip, kG},
        {"target far below a close muzzle", {0, 2.5f, 0}, {0, -200, 1}, kG},
        {"no gravity", tip, {0, 2.5f, 10}, 0},
        {"infinite gravity", tip, {0, 2.5f, 10}, INFINITY},
        {"NaN muzzle", {NAN, 2.5f, 0}, {0, 2.5f, 10}, kG},
        {"NaN target", tip, {0, NAN, 10}, kG},
        {"muzzle at an infinite z", {0, 2.5f, INFINITY}, {0, 2.5f, 10}, kG},
        {"target at an infinite distance", tip, {0, 2.5f, INFINITY}, kG},
    };
    for (const auto& c : none) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(BallisticVelocity(c.tip, c.target, 20, c.g));
    }
    int shots = 0;
    for (float z : {-1e5f, -500.0f, -10.0f, 0.0f, 50.0f, 150.0f, 199.0f, 200.0f, 250.0f, 1e5f})
        for (float y : {-50.0f, 0.0f, 0.5f, 2.5f, 7.0f, 30.0f})
            for (Vec3 d : {Vec3(0, 0, 10), Vec3(3, -2, 0.5f), Vec3(0, -40, 2), Vec3(-5, 20, 30),
                           Vec3(1e-30f, 0, 0), Vec3(0, 0, 1e30f)})
                if (const std::optional<Vec3> v =
                        BallisticVelocity({0, y, z}, Vec3(0, y, z) + d, 20, kG)) {
                    ++shots;
                    EXPECT_TRUE(std::isfinite(v->x) && std::isfinite(v->y) && std::isfinite(v->z))
                        << z << " " << y;
                }
    EXPECT_GT(shots, 100);  // the sweep is not all refusals
}

// A shot in a small scene: ground tagged "Land", a muzzle and a target.
class BulletTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        Object& ground = Make("Ground", {0, -0.5f, 0}, "Land");
        ground.AddComponent<BoxCollider>().size = {200, 1, 400};
        tip = &Make("Tip", {0, 2.5f, 0});
        target = &Make("Target", {0, 2.5f, 10});
        impact = std::make_shared<CodeTemplate>("impact", [](Object&) {});
    }
    // A shot from the muzzle at the target, started at the next frame.
    Npc_EnemyBullet& Shot(Vec3 at, bool withBody = true) {
        Object& o = Make("Shot", at);
        if (withBody)
            body = &o.AddComponent<Rigidbody>();
        o.AddComponent<SphereCollider>().radius = 0.1f;
        Npc_EnemyBullet& b = o.AddComponent<Npc_EnemyBullet>();
        b.t_GunTip = Ref<Transform>(&tip->transform());
        b.t_GunTarget = Ref<Transform>(&target->transform());
        b.m_Explosion = impact;
        shot = Ref<Object>(&o);
        return b;
    }
    int Impacts() const {
        int n = 0;
        for (const Object* o : scene.FindGameObjectsWithTag("Untagged"))
            n += o->name() == "impact";
        return n;
    }
    Object* tip = nullptr;
    Object* target = nullptr;
    Rigidbody* body = nullptr;
    Ref<Object> shot;
    TemplateRef impact;
};

TEST_F(BulletTest, TheShotLeavesOnItsArcAndLandsNearItsTarget) {
    Npc_EnemyBullet& b = Shot(tip->transform().position());
    Frame();
    ASSERT_TRUE(b.launched());
    EXPECT_NEAR(Speed(body->velocity()), 12.35f, 0.05f);
    // It comes back down through the target's height at the target, flies on to the ground
    // (2.5 m lower), leaves its impact there and goes.
    Vec3 last{0};
    float crossedAt = NAN;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (const Object* o = shot.get()) {
                const Vec3 p = o->transform().position();
                if (std::isnan(crossedAt) && p.y < 2.5f && last.y >= 2.5f && p.z > 1)
                    crossedAt = last.z + (p.z - last.z) * (last.y - 2.5f) / (last.y - p.y);
                last = p;
            }
            return !shot.get();
        },
        5));
    EXPECT_NEAR(crossedAt, 10, 0.3f);
    EXPECT_EQ(Impacts(), 1);
    EXPECT_LT(last.y, 0.5f);
    // The spent effect goes once its particles are over.
    RunUntil([] { return false; }, Npc_EnemyBullet::kEffectLifetime + 0.1f);
    EXPECT_EQ(Impacts(), 0);
}

// What physics is given: the velocity of a body, read every frame after the scripts' starts.
struct VelocityProbe : Component {
    Ref<Rigidbody> body;
    std::vector<Vec3> seen;
    void Update() override {
        if (const Rigidbody* b = body.get())
            seen.push_back(b->velocity());
    }
};

// The mend: a shot that no finite speed can carry is not fired, and physics never sees a
// NaN or infinite velocity from it.
TEST_F(BulletTest, AShotWithoutAFiniteArcIsRemovedAtOnce) {
    const Vec3 unreachable[] = {{0, 12, 0}, {0, -300, 0.5f}, {0, NAN, 10}, {0, 2.5f, INFINITY}};
    VelocityProbe& probe = Make("Probe", {}).AddComponent<VelocityProbe>();
    for (const Vec3& t : unreachable) {
        SCOPED_TRACE(t.y);
        target->transform().SetPosition(t);
        Ref<Npc_EnemyBullet> b(&Shot(tip->transform().position()));
        probe.body = Ref<Rigidbody>(body);
        probe.seen.clear();
        Frame();
        ASSERT_EQ(probe.seen.size(), 1u);  // its only frame: removed at the end of it
        const Vec3 v = probe.seen.front();
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        EXPECT_LT(glm::length(v), 0.5f);  // what gravity gives in a step; nothing thrown
        EXPECT_FALSE(shot.get());
        EXPECT_FALSE(b.get());
        EXPECT_EQ(Impacts(), 0);
    }
}

TEST_F(BulletTest, AShotWithoutABodyOrAnAimCannotLaunch) {
    Shot(tip->transform().position(), false);
    Frame();
    EXPECT_FALSE(shot.get());
    Npc_EnemyBullet& b = Shot(tip->transform().position());
    b.t_GunTarget = Ref<Transform>();
    Frame();
    EXPECT_FALSE(shot.get());
}

// Grazing a defender's trigger volume costs the shot its collider; it flies on.
TEST_F(BulletTest, ADefendersTriggerSwitchesItsColliderOffAndItFliesOn) {
    Object& guard = Make("Guard", {0, 3, 4}, "Player");
    guard.AddComponent<BoxCollider>().isTrigger = true;
    Object& other = Make("Crate", {0, 3, -4}, "Obstacles");
    other.AddComponent<BoxCollider>().isTrigger = true;
    Npc_EnemyBullet& b = Shot({0, 3, 4});
    RunFrames(2);
    ASSERT_TRUE(shot.get());
    ASSERT_TRUE(b.m_CyrentCollider.get());
    EXPECT_FALSE(b.m_CyrentCollider.get()->enabled());
    EXPECT_EQ(Impacts(), 0);
    // Another kind of trigger leaves it alone.
    Npc_EnemyBullet& c = Shot({0, 3, -4});
    RunFrames(2);
    EXPECT_TRUE(c.m_CyrentCollider.get()->enabled());
}

// An explosive shot throws the loose bodies near its impact; a plain one does not.
TEST_F(BulletTest, OnlyAnExplosiveShotPushesTheBodiesNearIt) {
    for (const bool explosive : {false, true}) {
        SCOPED_TRACE(explosive);
        // Where the shot comes down, a little short of its target (the arc is tuned by eye).
        Object& crate = Make("Loose", {0.6f, 0.25f, 7.7f});
        crate.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        Rigidbody& loose = crate.AddComponent<Rigidbody>();
        RunFrames(30);  // settled on the ground
        Npc_EnemyBullet& b = Shot(tip->transform().position());
        b.bExplosive = explosive;
        b.fExplosionRadius = 3;
        b.fExplosionPower = 5;
        target->transform().SetPosition({0, 0.25f, 10.4f});
        Vec3 last{0};
        ASSERT_TRUE(RunUntil(
            [&] {
                if (const Object* o = shot.get())
                    last = o->transform().position();
                return !shot.get();
            },
            3));
        RunFrames(2);
        EXPECT_EQ(glm::length(loose.velocity()) > 1, explosive);
        EXPECT_NEAR(last.z, 7.7f, 0.5f);  // the impact next to the loose body
        scene.Destroy(crate);
        Frame();
    }
}

// ---------------------------------------------------------------- the muzzle flash

class MuzzleFlashTest : public GameTest {
  protected:
    ef_MuzzleFlash& Flash(bool light = true) {
        Object& o = Make("Flash", {});
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.mesh = PrimitiveMesh::Quad;
        r.sharedMaterial = std::make_shared<Material>("flash");
        r.sharedMaterial->SetColor(ef_MuzzleFlash::kTint, {1, 0.8f, 0.3f, 1});
        renderer = &r;
        if (light) {
            lamp = &o.AddComponent<Light>();
            lamp->intensity = 4;
        }
        return o.AddComponent<ef_MuzzleFlash>();
    }
    float Alpha() const { return renderer->sharedMaterial->GetColor(ef_MuzzleFlash::kTint).a; }
    MeshRenderer* renderer = nullptr;
    Light* lamp = nullptr;
};

TEST_F(MuzzleFlashTest, AFlashFadesOutInSevenFramesAtSixtyPerSecond) {
    ef_MuzzleFlash& f = Flash();
    // Created dark: the tint keeps its colour with no opacity, the light at nothing.
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_FLOAT_EQ(f.m_Color.r, 1);
    EXPECT_FLOAT_EQ(f.m_Color.g, 0.8f);
    EXPECT_FLOAT_EQ(f.m_LightIntensity, 4);
    EXPECT_FLOAT_EQ(lamp->intensity, 0);
    EXPECT_FALSE(renderer->sharedMaterial == nullptr);

    f.Shoot();
    EXPECT_TRUE(f.b_Flash);
    EXPECT_FLOAT_EQ(f.m_Color.a, 0.5f);
    EXPECT_FLOAT_EQ(lamp->intensity, 4);
    EXPECT_TRUE(renderer->enabled() && lamp->enabled());
    int frames = 0;
    float previous = f.m_Color.a;
    while (f.b_Flash && frames < 60) {
        Frame();
        ++frames;
        EXPECT_LT(f.m_Color.a, previous);
        previous = f.m_Color.a;
        if (f.b_Flash) {
            EXPECT_NEAR(lamp->intensity, 4 * f.m_Color.a * 2, 1e-4f);
            EXPECT_FLOAT_EQ(Alpha(), f.m_Color.a);
        }
    }
    EXPECT_EQ(frames, 7);
    EXPECT_FALSE(renderer->enabled());
    EXPECT_FALSE(lamp->enabled());
}

TEST_F(MuzzleFlashTest, ASecondShotRestartsTheFadeAndTurnsTheFlash) {
    ef_MuzzleFlash& f = Flash();
    Random::InitState(7);
    f.Shoot();
    const Quat first = f.transform().rotation();
    RunFrames(2);
    EXPECT_LT(f.m_Color.a, 0.5f);
    f.Shoot();
    EXPECT_FLOAT_EQ(f.m_Color.a, 0.5f);
    EXPECT_FLOAT_EQ(lamp->intensity, 4);
    EXPECT_NE(f.transform().rotation(), first);
    // The turn is about the flash's own z axis only.
    EXPECT_NEAR(glm::dot(f.transform().forward(), kForward), 1, 1e-5f);
}

TEST_F(MuzzleFlashTest, AFlashWithoutLightOrRendererSkipsThem) {
    Object& bare = Make("Bare", {});
    ef_MuzzleFlash& f = bare.AddComponent<ef_MuzzleFlash>();
    f.Shoot();
    RunFrames(10);
    EXPECT_FALSE(f.b_Flash);
    ef_MuzzleFlash& dark = Flash(false);
    dark.Shoot();
    RunFrames(10);
    EXPECT_FALSE(dark.b_Flash);
    EXPECT_FALSE(renderer->enabled());
}

}  // namespace
