// Walls and breakables: one touch breaks them once, by whom, what they release, pay and
// sound; sliding walls; the breakable's debris and its single burst; fallen debris cleared.
#include <set>

#include "WorldFixture.h"

using namespace horde;
using namespace horde::test;

namespace {

class WallTest : public WorldTest {
  protected:
    WallTrigers& Wall(Vec3 at = {0, 0, 10}) {
        return Make("Wall", at, "Obstacles").AddComponent<WallTrigers>();
    }
};

// Whoever qualifies first (a zombie or a rag doll) collapses the wall and it pays from the
// wall table, without asking the HUD to redraw; the next touch, of either kind, does nothing.
TEST_F(WallTest, AWallPaysOnceWhoeverTouchesItFirst) {
    struct Case {
        const char* first;
        const char* second;
        enum_CoinsReward key;
        int coins;
    };
    const Case cases[] = {
        {"Enemy", "RagDol", COINS_25, 25},
        {"RagDol", "Enemy", COINS_25, 25},
        {"RagDol", "RagDol", COINS_300, 300},
        {"Enemy", "Enemy", COINS_5, 0},  // no amount in the wall table: the payout pays 0
        {"Enemy", "RagDol", COINS_0, 0},
    };
    Frame();  // the pool takes its size
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second + ", key " + std::to_string(c.key));
        gp->iCurentCoins = 7;
        WallTrigers& w = Wall();
        w.en_CoinsReward = c.key;
        w.en_CrashSound = CRASH_WOOD;
        // A zombie is a member with a body; a rag doll is just a tagged body.
        Collider& first = std::string(c.first) == "Enemy"
                              ? Zombie({0, 0, 9}).gameObject().AddComponent<CapsuleCollider>()
                              : Toucher(c.first);
        for (const char* stranger : {"Player", "Ufo", "Ball", "Untagged", "Obstacles"})
            w.OnTriggerEnter(Toucher(stranger));
        EXPECT_FALSE(w.b_EnterTriger);
        Heard();
        events->heard.clear();
        const size_t pulses = Haptics::playCount();
        w.OnTriggerEnter(first);
        EXPECT_TRUE(w.b_EnterTriger);
        EXPECT_EQ(gp->iCurentCoins, 7 + c.coins);
        EXPECT_EQ(events->Count<HudRefresh>(), 0u);
        const std::vector<PopUpNumber> shown = events->Of<PopUpNumber>();
        ASSERT_EQ(shown.size(), c.key == COINS_0 ? 0u : 1u) << "COINS_0 runs no payout";
        if (!shown.empty()) {
            EXPECT_EQ(shown[0].amount, c.coins);
        }
        EXPECT_EQ(Haptics::playCount(), pulses + 1);
        EXPECT_EQ(Haptics::played().back().pattern, HapticPattern::MediumImpact);
        const int crash = Heard();
        EXPECT_GE(crash, IMPACT_WOOD_01);
        EXPECT_LE(crash, IMPACT_WOOD_03);

        w.OnTriggerEnter(Toucher(c.second));
        EXPECT_EQ(gp->iCurentCoins, 7 + c.coins);
        EXPECT_EQ(Haptics::playCount(), pulses + 1);
        EXPECT_EQ(Heard(), -1);
    }
}

TEST_F(WallTest, ItsCrashIsOneOfItsCategorysThreeVariants) {
    Frame();
    for (int category = CRASH_NONE; category <= CRASH_BIG_CRASH + 1; ++category) {
        SCOPED_TRACE(category);
        std::set<int> heard;
        for (int i = 0; i < 60; ++i) {
            WallTrigers& w = Wall();
            w.en_CrashSound = static_cast<enum_CrashSound>(category);
            Heard();
            w.OnTriggerEnter(Toucher("RagDol"));
            heard.insert(Heard());
        }
        const auto variants = CrashVariants(static_cast<enum_CrashSound>(category));
        if (!variants)
            EXPECT_EQ(heard, std::set<int>{-1});
        else
            EXPECT_EQ(heard, (std::set<int>{(*variants)[0], (*variants)[1], (*variants)[2]}));
    }
}

// A simple wall frees its pieces and loses its intact model; a complex wall lets its parts
// go into the world, each free under gravity with its box on, and keeps the model.
TEST_F(WallTest, ASimpleWallDropsItsPiecesAComplexOneLetsItsPartsGo) {
    for (const bool complex : {false, true}) {
        SCOPED_TRACE(complex ? "complex" : "simple");
        WallTrigers& w = Wall({3, 0, 10});
        Object& root = w.gameObject();
        w.b_ComplexObject = complex;
        Rigidbody& piece = HeldPiece(root, "Piece", {1, 1, 0});
        w.m_Rigidbody.emplace_back(&piece);
        Rigidbody& part = HeldPiece(root, "Part", {-1, 2, 0});
        Object& bare = scene.CreateObject("Bare", &root);  // no body, no box: only let go
        bare.transform().localPosition = {0, 3, 0};
        w.m_ComplexObject = {Ref<Object>(&part.gameObject()), Ref<Object>(&bare), Ref<Object>()};
        const Ref<Object> model(&scene.CreateObject("Model", &root));
        w.m_DeleteObject = model;
        Frame();

        w.OnTriggerEnter(Toucher("Enemy"));
        Frame();
        EXPECT_EQ(!piece.isKinematic, !complex);
        EXPECT_EQ(piece.detectCollisions, !complex);
        EXPECT_EQ(bool(model), complex);
        EXPECT_EQ(!part.isKinematic, complex);
        EXPECT_EQ(part.detectCollisions, complex);
        EXPECT_EQ(part.useGravity, complex);
        EXPECT_EQ(part.GetComponent<BoxCollider>()->enabled(), complex);
        EXPECT_EQ(part.transform().parent() == nullptr, complex);
        EXPECT_EQ(bare.transform().parent() == nullptr, complex);
        // Let go where they stood.
        EXPECT_NEAR(bare.transform().position().x, 3, 1e-5);
        EXPECT_NEAR(bare.transform().position().y, 3, 1e-5);
        if (complex) {
            const float y = part.transform().position().y;
            RunFrames(20);
            EXPECT_LT(part.transform().position().y, y);  // it falls
        }
    }
}

TEST_F(WallTest, ASlidingWallKeepsSlidingAfterItCollapsed) {
    WallTrigers& w = Wall({0, 0, 10});
    w.b_Movable = true;
    w.v_MovableDirect = {1.5f, 0, -3};
    WallTrigers& still = Wall({5, 0, 10});
    RunFrames(60);  // the first frame starts it, and every frame moves it
    const Vec3 oneSecond{1.5f, 0, 7};
    EXPECT_NEAR(glm::distance(w.transform().position(), oneSecond), 0, 1e-3);
    w.OnTriggerEnter(Toucher("RagDol"));
    ASSERT_TRUE(w.b_EnterTriger);
    RunFrames(30);
    EXPECT_NEAR(glm::distance(w.transform().position(), Vec3{2.25f, 0, 5.5f}), 0, 1e-3);
    EXPECT_EQ(still.transform().position(), (Vec3{5, 0, 10}));
}

// Through physics: a rag doll flying into the wall's trigger volume brings it down, and the
// volume goes with the wall.
TEST_F(WallTest, ARagDollFlyingIntoItsVolumeBringsItDown) {
    WallTrigers& w = Wall({0, 0, 4});
    w.en_CoinsReward = COINS_50;
    BoxCollider& volume = w.gameObject().AddComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {4, 2, 1};
    Object& doll = Make("Doll", {0, 1, 0}, "RagDol");
    doll.AddComponent<SphereCollider>().radius = 0.3f;
    Rigidbody& body = doll.AddComponent<Rigidbody>();
    body.useGravity = false;
    Frame();
    body.SetVelocity({0, 0, 8});
    ASSERT_TRUE(RunUntil([&] { return w.b_EnterTriger; }, 2));
    EXPECT_EQ(gp->iCurentCoins, 50);
    // The fallen wall's volume is off: nothing streaming through the gap is reported to it.
    EXPECT_FALSE(volume.enabled());
}

// Through physics: a sliding wall that comes down the road onto a zombie standing in it (a
// kinematic body, as members are) collapses on it.
TEST_F(WallTest, ASlidingWallCollapsesOnAZombieInItsWay) {
    WallTrigers& w = Wall({0, 0, 6});
    w.b_Movable = true;
    w.v_MovableDirect = {0, 0, -3};
    BoxCollider& volume = w.gameObject().AddComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {4, 2, 1};
    Npc_AI& z = Zombie({0, 0, 0});
    z.gameObject().AddComponent<Rigidbody>().isKinematic = true;
    z.gameObject().AddComponent<CapsuleCollider>().center = {0, 0.9f, 0};
    z.en_NpcAiState = NPC_AI_DISABLE;
    Frame();
    z.en_NpcAiState = NPC_AI_DISABLE;
    ASSERT_TRUE(RunUntil([&] { return w.b_EnterTriger; }, 3));
    EXPECT_NEAR(w.transform().position().z, 0.5f + 0.35f, 0.2f);
}

class ComplexTest : public WorldTest {
  protected:
    ComplexDestroyable& Structure() {
        return Make("Tower", {0, 0, 10}).AddComponent<ComplexDestroyable>();
    }
};

TEST_F(ComplexTest, OnlyAUfoBringsItDownAndOnlyOnce) {
    ComplexDestroyable& c = Structure();
    c.en_CoinsReward = COINS_75;
    Rigidbody& part = HeldPiece(c.gameObject(), "Part", {0, 2, 0});
    c.m_ComplexObject = {Ref<Object>(&part.gameObject())};
    Frame();
    for (const char* tag : {"Enemy", "RagDol", "Player", "Ball", "Untagged"})
        c.OnTriggerEnter(Toucher(tag));
    EXPECT_FALSE(c.b_EnterTriger);
    EXPECT_TRUE(part.isKinematic);
    const size_t pulses = Haptics::playCount();
    c.OnTriggerEnter(Toucher("Ufo"));
    EXPECT_TRUE(c.b_EnterTriger);
    EXPECT_FALSE(part.isKinematic);
    EXPECT_TRUE(part.useGravity);
    EXPECT_TRUE(part.GetComponent<BoxCollider>()->enabled());
    EXPECT_EQ(part.transform().parent(), nullptr);
    EXPECT_EQ(gp->iCurentCoins, 75);
    EXPECT_EQ(events->Count<HudRefresh>(), 0u);
    ASSERT_EQ(events->Count<PopUpNumber>(), 1u);
    EXPECT_EQ(events->Of<PopUpNumber>()[0].amount, 75);
    EXPECT_EQ(Haptics::playCount(), pulses + 1);
    c.OnTriggerEnter(Toucher("Ufo"));
    EXPECT_EQ(gp->iCurentCoins, 75);
    EXPECT_EQ(Haptics::playCount(), pulses + 1);
}

// Its own table and its one fixed sound: wood and metal only, never drawn.
TEST_F(ComplexTest, ItPaysFromItsTableAndSoundsOnlyInWoodOrMetal) {
    struct Case {
        enum_CoinsReward key;
        enum_CrashSound crash;
        int coins;
        int heard;
    };
    const Case cases[] = {
        {COINS_150, CRASH_WOOD, 150, IMPACT_WOOD_01},
        {COINS_10, CRASH_METAL, 10, IMPACT_METAL_01},
        {COINS_200, CRASH_CACTUS, 0, -1},
        {COINS_300, CRASH_BIG_CRASH, 0, -1},
        {COINS_15, CRASH_BARREL, 0, -1},
        {COINS_0, CRASH_NONE, 0, -1},
    };
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        for (int i = 0; i < 10; ++i) {  // the same sound every time
            gp->iCurentCoins = 0;
            ComplexDestroyable& s = Structure();
            s.en_CoinsReward = c.key;
            s.en_CrashSound = c.crash;
            Heard();
            s.OnTriggerEnter(Toucher("Ufo"));
            EXPECT_EQ(gp->iCurentCoins, c.coins);
            EXPECT_EQ(Heard(), c.heard);
        }
    }
}

class BreakableTest : public WorldTest {
  protected:
    // A template of one object with a name, counted by CountNamed.
    static TemplateRef Named(const std::string& name) {
        return std::make_shared<CodeTemplate>(name, [](Object&) {});
    }
    int CountNamed(const std::string& name) {
        int n = 0;
        for (Transform* t : AllTransforms())
            n += t->gameObject().name() == name && !t->gameObject().destroyRequested();
        return n;
    }
    std::vector<Transform*> AllTransforms() {
        std::vector<Transform*> out;
        for (Object* r : scene.roots())
            out.push_back(&r->transform());
        return out;
    }
    // Debris with pieces at the given offsets from its centre, bodies without gravity unless
    // asked, armed to burst.
    DestroyableDebris& Debris(Vec3 at, const std::vector<Vec3>& pieces, bool gravity = false) {
        Object& o = Make("Debris", at);
        DestroyableDebris& d = o.AddComponent<DestroyableDebris>();
        d.b_Explode = true;
        for (size_t i = 0; i < pieces.size(); ++i) {
            Object& p = scene.CreateObject("Shard" + std::to_string(i), &o);
            p.transform().localPosition = pieces[i];
            p.AddComponent<BoxCollider>().size = {0.1f, 0.1f, 0.1f};
            Rigidbody& body = p.AddComponent<Rigidbody>();
            body.useGravity = gravity;
            d.m_Rigidbodies.emplace_back(&body);
        }
        return d;
    }
};

// A "Player" touch replaces the model by debris and an effect 1 m above the breakable, sized
// like it; the breakable itself stays, and nothing else (a ball included) breaks it.
TEST_F(BreakableTest, APlayerTouchPutsDebrisAndAnEffectInTheModelsPlace) {
    Object& root = Make("Barrel", {2, 0.5f, 5});
    root.transform().localScale = {2, 3, 2};
    Destroyable& d = root.AddComponent<Destroyable>();
    const Ref<Object> model(&scene.CreateObject("Model", &root));
    d.m_Destroyable = model;
    d.m_DestroySfx = Named("Puff");
    d.m_DestroyableDebris = Named("Wreck");
    Frame();
    for (const char* tag : {"Ball", "Enemy", "Ufo", "RagDol"})
        d.OnTriggerEnter(Toucher(tag));
    EXPECT_FALSE(d.b_EnterTriger);
    EXPECT_EQ(CountNamed("Wreck"), 0);
    const size_t pulses = Haptics::playCount();
    d.OnTriggerEnter(Toucher("Player"));
    d.OnTriggerEnter(Toucher("Player"));
    Frame();
    EXPECT_TRUE(d.b_EnterTriger);
    EXPECT_FALSE(model);
    EXPECT_FALSE(root.destroyed());
    ASSERT_EQ(CountNamed("Wreck"), 1);
    ASSERT_EQ(CountNamed("Puff"), 1);
    const Object* wreck = scene.Find("Wreck");
    const Object* puff = scene.Find("Puff");
    EXPECT_EQ(wreck->transform().position(), (Vec3{2, 1.5f, 5}));
    EXPECT_EQ(wreck->transform().localScale, (Vec3{2, 3, 2}));
    EXPECT_EQ(wreck->transform().rotation(), Identity());
    EXPECT_EQ(puff->transform().position(), (Vec3{2, 1.5f, 5}));
    EXPECT_EQ(Haptics::playCount(), pulses + 1);
    EXPECT_EQ(Haptics::played().back().pattern, HapticPattern::MediumImpact);
}

TEST_F(BreakableTest, WithoutTemplatesOrModelItOnlyNotesTheTouch) {
    Destroyable& d = Make("Bare", {}).AddComponent<Destroyable>();
    Frame();
    const size_t objects = scene.objectCount();
    d.OnTriggerEnter(Toucher("Player"));
    Frame();
    EXPECT_TRUE(d.b_EnterTriger);
    EXPECT_EQ(scene.objectCount(), objects + 1);  // the toucher only
}

// Each piece is thrown out from the centre with 0.6 to 1.4 times its offset (times the
// impulse scale, over its mass); a piece at the centre stays; the burst happens once.
TEST_F(BreakableTest, TheDebrisBurstsOnceOutwardFromItsCentre) {
    DestroyableDebris& d = Debris({0, 1, 10}, {{1, 0, 0}, {0, 2, 0}, {0, 0, -0.5f}, {0, 0, 0}});
    d.f_ImpulsDelta = 3;
    d.m_ExplosionSfx = Named("Flash");
    d.transform().localScale = {1.5f, 1.5f, 1.5f};
    d.m_Rigidbodies[1].get()->mass = 2;
    // The offsets as the world sees them: scaled with the debris.
    std::vector<Vec3> offset;
    for (const Ref<Rigidbody>& r : d.m_Rigidbodies)
        offset.push_back(r.get()->position() - d.transform().position());
    EXPECT_EQ(offset[0], (Vec3{1.5f, 0, 0}));
    Frame();
    EXPECT_FALSE(d.b_Explode);
    Frame();  // the impulses land at the next physics step
    std::vector<Vec3> v;
    for (const Ref<Rigidbody>& r : d.m_Rigidbodies)
        v.push_back(r.get()->velocity());
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Vec3 full = offset[i] * d.f_ImpulsDelta / d.m_Rigidbodies[i].get()->mass;
        // Along the offset, by k / 10 with k a whole number from 6 to 14.
        const float k = 10 * glm::length(v[i]) / glm::length(full);
        EXPECT_NEAR(glm::length(glm::cross(glm::normalize(v[i]), glm::normalize(full))), 0, 1e-4);
        EXPECT_GT(glm::dot(v[i], full), 0);
        EXPECT_NEAR(k, std::round(k), 1e-3);
        EXPECT_GE(std::round(k), 6);
        EXPECT_LE(std::round(k), 14);
    }
    EXPECT_EQ(v[3], (Vec3{0, 0, 0}));
    EXPECT_EQ(CountNamed("Flash"), 1);
    EXPECT_EQ(scene.Find("Flash")->transform().position(), (Vec3{0, 1, 10}));
    EXPECT_EQ(scene.Find("Flash")->transform().localScale, (Vec3{1.5f, 1.5f, 1.5f}));
    RunFrames(10);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(glm::distance(d.m_Rigidbodies[i].get()->velocity(), v[i]), 0, 1e-4) << i;
    EXPECT_EQ(CountNamed("Flash"), 1);
}

TEST_F(BreakableTest, EveryStrengthFromSixToFourteenTenthsIsDrawn) {
    std::vector<DestroyableDebris*> all;
    for (int i = 0; i < 150; ++i)
        all.push_back(&Debris({i * 3.0f, 0, 0}, {{1, 0, 0}}));
    RunFrames(2);
    std::set<int> k;
    for (DestroyableDebris* d : all)
        k.insert(static_cast<int>(std::lround(10 * d->m_Rigidbodies[0].get()->velocity().x)));
    EXPECT_EQ(k, (std::set<int>{6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

// A piece that fell off the world goes once it is 50 m below the debris' centre; the debris
// goes with its last piece, and one that still holds a piece stays.
TEST_F(BreakableTest, DebrisThatFellOffTheWorldIsCleared) {
    DestroyableDebris& holding = Debris({0, 2, 0}, {{1, 0, 0}, {-1, 0, 0}}, true);
    holding.b_Explode = false;
    Rigidbody& resting = *holding.m_Rigidbodies[1].get();
    resting.isKinematic = true;
    DestroyableDebris& gone = Debris({10, 2, 0}, {{1, 0, 0}}, true);
    gone.b_Explode = false;
    const Ref<Object> holdingRef(&holding.gameObject()), goneRef(&gone.gameObject());
    const Ref<Rigidbody> falling = holding.m_Rigidbodies[0];
    float lowest = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (Rigidbody* b = falling.get()) {
                lowest = b->position().y;
                return false;
            }
            return true;
        },
        10));
    // Last seen above the depth, gone in the frame that took it below.
    EXPECT_GE(lowest, 2 - DestroyableDebris::kFallenDepth);
    EXPECT_LT(lowest, 2 - DestroyableDebris::kFallenDepth + 1);
    EXPECT_TRUE(holdingRef);
    EXPECT_TRUE(holding.m_Rigidbodies[1]);
    Frame();
    EXPECT_FALSE(goneRef);
}

// Whatever a wall or an obstacle lets go over no ground (a landscape patch gone) is removed
// once it is 50 m below where it was set free; a piece that is held stays.
TEST_F(WallTest, PiecesSetFreeOverNoGroundAreRemovedOnceFarBelow) {
    Frame();
    Object& simple = Make("Simple", {0, 5, 0});
    WallTrigers& s = simple.AddComponent<WallTrigers>();
    s.m_Rigidbody = {Ref<Rigidbody>(&HeldPiece(simple, "SimplePiece", {}))};
    Object& complex = Make("Complex", {10, 5, 0});
    WallTrigers& c = complex.AddComponent<WallTrigers>();
    c.b_ComplexObject = true;
    c.m_ComplexObject = {Ref<Object>(&HeldPiece(complex, "ComplexPart", {}).gameObject())};
    Object& rock = Make("Rock", {20, 5, 0});
    ObstacleHandler& o = rock.AddComponent<ObstacleHandler>();
    o.fLifePoints = 0;
    o.m_Rigidbody = {Ref<Rigidbody>(&HeldPiece(rock, "RockPiece", {}))};
    Rigidbody& held = HeldPiece(Make("Stand", {30, 5, 0}), "Held", {});
    held.isKinematic = false;
    held.useGravity = false;  // set free but floating: it never falls

    s.OnTriggerEnter(Toucher("Enemy"));
    c.OnTriggerEnter(Toucher("RagDol"));
    o.GetDemage(1);
    struct Piece {
        const char* name;
        Ref<Rigidbody> body;
        float lowest = 0;
    };
    std::vector<Piece> pieces = {
        {"simple wall", s.m_Rigidbody[0]},
        {"complex wall", Ref<Rigidbody>(c.m_ComplexObject[0].get()->GetComponent<Rigidbody>())},
        {"obstacle", o.m_Rigidbody[0]}};
    for (Piece& p : pieces)
        p.body.get()->useGravity = true;
    ASSERT_TRUE(RunUntil(
        [&] {
            bool all = true;
            for (Piece& p : pieces)
                if (Rigidbody* b = p.body.get()) {
                    p.lowest = b->position().y;
                    all = false;
                }
            return all;
        },
        10));
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.name);
        // Last seen above the depth, gone in the frame that took it below.
        EXPECT_GE(p.lowest, 5 - 50.0f);
        EXPECT_LT(p.lowest, 5 - 50.0f + 1);
    }
    EXPECT_TRUE(Ref<Rigidbody>(&held).get()) << "a piece that does not fall stays";
}

// The ball knocks a brick loose once: its body falls free and its effect shows where it was;
// nothing but the ball moves it.
TEST_F(BreakableTest, TheBallKnocksABrickLooseOnce) {
    Frame();
    Object& o = Make("Brick", {0, 3, 10});
    WallBrick& brick = o.AddComponent<WallBrick>();
    Rigidbody& body = o.AddComponent<Rigidbody>();
    body.isKinematic = true;
    body.detectCollisions = false;
    body.useGravity = false;
    brick.m_ExplosionSfx = Named("BrickDust");
    for (const char* stranger : {"Enemy", "RagDol", "Player", "Ufo", "Untagged"})
        brick.OnTriggerEnter(Toucher(stranger));
    EXPECT_FALSE(brick.b_EnterTriger);
    EXPECT_TRUE(body.isKinematic);
    EXPECT_EQ(CountNamed("BrickDust"), 0);

    brick.OnTriggerEnter(Toucher("Ball"));
    EXPECT_TRUE(brick.b_EnterTriger);
    EXPECT_FALSE(body.isKinematic);
    EXPECT_TRUE(body.detectCollisions);
    EXPECT_TRUE(body.useGravity);
    EXPECT_EQ(CountNamed("BrickDust"), 1);
    brick.OnTriggerEnter(Toucher("Ball"));
    EXPECT_EQ(CountNamed("BrickDust"), 1) << "a second hit plays nothing";
    RunFrames(30);
    EXPECT_LT(body.position().y, 3) << "it falls";
}

}  // namespace
