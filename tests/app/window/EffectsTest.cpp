// What a player sees when something breaks or is struck, gathered as the window would draw it:
// the shipped templates' effects put particles into the frame, and a goal's life bar shows
// the push at the gate.
#include <gtest/gtest.h>

#include <functional>

#include "app/Types.h"
#include "app/window/DrawLists.h"
#include "defenders/GunTurret_AI.h"
#include "horde/Npc_AI.h"
#include "platform/content/Library.h"
#include "platform/core/Core.h"
#include "platform/core/ProcessState.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "world/LifeBar.h"
#include "world/ObstacleHandler.h"
#include "world/WallTrigers.h"

using namespace horde;

namespace {

const std::filesystem::path kContent = std::filesystem::path(HORDE_SOURCE_DIR) / "content";

// From the road behind, looking down +z at what stands 12 m ahead.
ViewSetup Behind() {
    ViewSetup v;
    v.view = glm::lookAtLH(Vec3{0, 4, -2}, Vec3{0, 1, 12}, kUp);
    v.projection = glm::perspectiveLH_NO(glm::radians(60.0f), 9 / 16.0f, 0.3f, 200.0f);
    v.position = {0, 4, -2};
    return v;
}

size_t Particles(Scene& s) {
    DrawListBuilder builder;
    DrawLists lists;
    builder.Build(s, Behind(), lists);
    return lists.blended.size() + lists.additive.size();
}

class EffectsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ProcessState::ResetAll();
        RegisterAllTypes();
        lib_ = std::make_unique<ContentLibrary>(kContent);
    }
    Object& Place(const std::string& name) {
        ContentErrors errors;
        const TemplateRef t = lib_->Template(name, errors);
        EXPECT_TRUE(t) << name;
        Object* o = t ? scene.Instantiate(*t, Vec3{0, 0, 12}, Identity()) : nullptr;
        EXPECT_NE(o, nullptr) << name;
        return o ? *o : scene.CreateObject("missing");
    }
    // A zombie's body touching a trigger.
    Collider& Zombie() {
        Object& z = scene.CreateObject("Toucher");
        z.SetTag("Enemy");
        return z.AddComponent<CapsuleCollider>();
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1 / 60.0f)
            scene.Frame(1 / 60.0f);
    }
    std::unique_ptr<ContentLibrary> lib_;
    Scene scene;
};

}  // namespace

// Each thing the horde meets gives something back: splinters and dust from crates, walls and
// the gate, sparks from a struck turret or barrel, a puff where a zombie falls.
TEST_F(EffectsTest, EveryBreakAndStrikeThrowsParticlesIntoTheFrame) {
    struct Case {
        const char* prefab;
        std::function<void(Object&)> hit;
    } cases[] = {
        {"crate", [](Object& o) { o.GetComponent<ObstacleHandler>()->GetDemage(1000); }},
        {"barrel", [](Object& o) { o.GetComponent<ObstacleHandler>()->GetDemage(5); }},
        {"fence", [](Object& o) { o.GetComponent<ObstacleHandler>()->GetDemage(1000); }},
        {"gate_tower", [](Object& o) { o.GetComponent<ObstacleHandler>()->GetDemage(1000); }},
        {"goal_barn", [](Object& o) { o.GetComponent<ObstacleHandler>()->GetDemage(5000); }},
        {"wall_planks",
         [this](Object& o) { o.GetComponent<WallTrigers>()->OnTriggerEnter(Zombie()); }},
        {"fence_collapsing",
         [this](Object& o) { o.GetComponent<WallTrigers>()->OnTriggerEnter(Zombie()); }},
        {"gun_fixed", [](Object& o) { o.GetComponent<GunTurret_AI>()->GetDemage(10); }},
        {"zombie_drinker", [](Object& o) { o.GetComponent<Npc_AI>()->SetDeath(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        Object& o = Place(c.prefab);
        Run(0.2f);
        const size_t before = Particles(scene);
        c.hit(o);
        Run(0.1f);
        const size_t after = Particles(scene);
        EXPECT_GE(after, before + 8) << before << " particles before, " << after << " after";
        scene.Destroy(o);
        Run(3);  // the effects run out and remove themselves
        EXPECT_EQ(Particles(scene), 0u);
    }
}

// A big structure coming down shakes the view; a crate does not.
TEST_F(EffectsTest, ABigStructureCollapsingShakesTheView) {
    RenderWorld& world = scene.GetSystem<RenderWorld>();
    Place("crate").GetComponent<ObstacleHandler>()->GetDemage(1000);
    EXPECT_EQ(world.shake(), 0);
    Place("goal_fort").GetComponent<ObstacleHandler>()->GetDemage(10000);
    EXPECT_GT(world.shake(), 0.3f);
    Run(1);
    EXPECT_EQ(world.shake(), 0) << "the shake outlasts its time";
}

// The goal's bar appears with the first strike, shrinks with its life from green towards red,
// and goes when it breaks.
TEST_F(EffectsTest, TheGoalsLifeBarShowsWhatIsLeft) {
    Object& goal = Place("goal_town_hall");
    auto* obstacle = goal.GetComponent<ObstacleHandler>();
    auto* bar = goal.GetComponentInChildren<LifeBar>();
    ASSERT_NE(bar, nullptr);
    auto fill = [&] { return bar->m_Fill.get(); };
    ASSERT_NE(fill(), nullptr);
    Run(0.1f);
    EXPECT_FALSE(fill()->enabled()) << "shown before any strike";
    const float full = fill()->transform().localScale.x;

    obstacle->GetDemage(obstacle->fStartLifePoints * 0.25f);
    Run(0.05f);
    EXPECT_TRUE(fill()->enabled());
    EXPECT_NEAR(bar->fraction(), 0.75f, 1e-3f);
    EXPECT_NEAR(fill()->transform().localScale.x, full * 0.75f, 1e-3f);
    const Color healthy = fill()->material().color;

    obstacle->GetDemage(obstacle->fStartLifePoints * 0.6f);
    Run(0.05f);
    EXPECT_NEAR(fill()->transform().localScale.x, full * 0.15f, 1e-3f);
    // Its left end stays where it was: it shrinks towards it.
    EXPECT_NEAR(fill()->transform().localPosition.x - fill()->transform().localScale.x / 2,
                -full / 2, 1e-3f);
    EXPECT_GT(fill()->material().color.r, healthy.r);
    EXPECT_LT(fill()->material().color.g, healthy.g);

    obstacle->GetDemage(obstacle->fStartLifePoints);
    Run(0.05f);
    ASSERT_TRUE(obstacle->bDead);
    EXPECT_FALSE(fill()->enabled()) << "still shown after the break";
}
