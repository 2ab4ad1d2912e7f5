// The damage contract: each kind of target takes a strike through the registry as it does by
// its own hand, and a strike that finds nothing to hit (a kind nobody registered, an object of
// another kind, an object already removed) does nothing and reads as a target that is down.
#include <optional>

#include "support/GameFixture.h"

using namespace horde;
using namespace horde::test;

namespace {

class DamageTargetTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        Params();
    }
    ObstacleHandler& Crate(float life, float damage) {
        ObstacleHandler& o = Make("Crate", {0, 0, 10}, "Obstacles").AddComponent<ObstacleHandler>();
        o.fLifePoints = life;
        o.fDemagePoints = damage;
        return o;
    }
};

// What is on the object struck, and what a strike of 30 must give.
enum class Holds { Turret, Crate, Nothing, Removed };

TEST_F(DamageTargetTest, EachKindTakesItsStrikeAndAStrikeOnNothingIsSkipped) {
    struct Row {
        const char* what;
        Holds holds;
        enum_TargetType kind;
        std::optional<float> back;  // the damage dealt back; none when nothing was struck
        float lifeAfter;            // of the turret or crate on the object (when there is one)
    };
    const auto kUnregistered = static_cast<enum_TargetType>(2);
    const Row rows[] = {
        {"a turret struck as a defender deals nothing back", Holds::Turret, TARGET_TYPE_AI, 0, 70},
        {"a crate struck as an obstacle deals its damage back", Holds::Crate, TARGET_TYPE_OBSATCLE,
         7, 70},
        {"a turret struck as an obstacle is not hit", Holds::Turret, TARGET_TYPE_OBSATCLE,
         std::nullopt, 100},
        {"a crate struck as a defender is not hit", Holds::Crate, TARGET_TYPE_AI, std::nullopt,
         100},
        {"a kind nobody registered hits nothing", Holds::Crate, kUnregistered, std::nullopt, 100},
        {"an object without a target is not hit", Holds::Nothing, TARGET_TYPE_OBSATCLE,
         std::nullopt, 0},
        {"a removed turret is not hit", Holds::Removed, TARGET_TYPE_AI, std::nullopt, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Object& o = Make("Target", {0, 0, 5}, "Player");
        float* life = nullptr;
        if (r.holds == Holds::Turret || r.holds == Holds::Removed) {
            life = &o.AddComponent<GunTurret_AI>().fLifePoints;
        } else if (r.holds == Holds::Crate) {
            ObstacleHandler& crate = o.AddComponent<ObstacleHandler>();
            crate.fDemagePoints = 7;
            life = &crate.fLifePoints;
        }
        Frame();
        const Ref<Object> target(&o);
        if (r.holds == Holds::Removed) {
            scene.Destroy(o);
            Frame();
            ASSERT_FALSE(target);
        }
        EXPECT_EQ(StrikeTarget(target, r.kind, 30), r.back);
        EXPECT_EQ(TargetDown(target, r.kind), !r.back) << "nothing struck reads as down";
        if (target) {
            if (life) {
                EXPECT_FLOAT_EQ(*life, r.lifeAfter);
            }
            scene.Destroy(o);
            Frame();
        }
    }
}

// Down is the target's own dead flag; strikes after it still reach the target, which answers
// as it always has: the wreck of a crate keeps dealing its damage back, a dead turret nothing.
TEST_F(DamageTargetTest, ATargetIsDownOnceItsLifeRunsOutAndLaterStrikesAreItsOwnBusiness) {
    ObstacleHandler& crate = Crate(20, 4);
    GunTurret_AI& turret = Turret({3, 0, 0});
    turret.fLifePoints = 20;
    Frame();
    const Ref<Object> c(&crate.gameObject()), t(&turret.gameObject());

    EXPECT_EQ(StrikeTarget(c, TARGET_TYPE_OBSATCLE, 20), 4.0f);
    EXPECT_EQ(StrikeTarget(t, TARGET_TYPE_AI, 20), 0.0f);
    EXPECT_FALSE(TargetDown(c, TARGET_TYPE_OBSATCLE)) << "exactly 0 life stands";
    EXPECT_FALSE(TargetDown(t, TARGET_TYPE_AI)) << "exactly 0 life stands";

    EXPECT_EQ(StrikeTarget(c, TARGET_TYPE_OBSATCLE, 1), 4.0f);
    EXPECT_EQ(StrikeTarget(t, TARGET_TYPE_AI, 1), 0.0f);
    EXPECT_TRUE(crate.bDead && turret.bDead);
    EXPECT_TRUE(TargetDown(c, TARGET_TYPE_OBSATCLE));
    EXPECT_TRUE(TargetDown(t, TARGET_TYPE_AI));

    EXPECT_EQ(StrikeTarget(c, TARGET_TYPE_OBSATCLE, 5), 4.0f) << "the wreck still strikes back";
    EXPECT_FLOAT_EQ(crate.fLifePoints, -6);
    EXPECT_EQ(StrikeTarget(t, TARGET_TYPE_AI, 5), 0.0f);
    EXPECT_FLOAT_EQ(turret.fLifePoints, -1) << "a dead turret takes no more";
}

// A kind whose registration is taken away is skipped like one never registered, and kinds
// beyond the enumeration cannot be registered at all.
TEST_F(DamageTargetTest, AKindWithoutAFinderIsSkippedAndUnknownKindsStayUnregistered) {
    ObstacleHandler& crate = Crate(100, 7);
    Frame();
    const Ref<Object> c(&crate.gameObject());
    struct Restore {
        ~Restore() { RegisterDamageTarget<ObstacleHandler>(TARGET_TYPE_OBSATCLE); }
    } restore;
    RegisterDamageTarget(TARGET_TYPE_OBSATCLE, nullptr);
    EXPECT_EQ(StrikeTarget(c, TARGET_TYPE_OBSATCLE, 30), std::nullopt);
    EXPECT_TRUE(TargetDown(c, TARGET_TYPE_OBSATCLE));
    RegisterDamageTarget<ObstacleHandler>(TARGET_TYPE_OBSATCLE);
    EXPECT_EQ(StrikeTarget(c, TARGET_TYPE_OBSATCLE, 30), 7.0f);

    for (const auto kind : {static_cast<enum_TargetType>(-1), static_cast<enum_TargetType>(2)}) {
        RegisterDamageTarget<ObstacleHandler>(kind);
        EXPECT_EQ(StrikeTarget(c, kind, 30), std::nullopt) << kind;
        EXPECT_TRUE(TargetDown(c, kind)) << kind;
    }
    EXPECT_FLOAT_EQ(crate.fLifePoints, 70);
}

}  // namespace
