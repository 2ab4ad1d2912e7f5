// The level's landscape, finish line, cameras and walking figure.
#include "defenders/PlayerHandler.h"
#include "horde/Waypoint.h"
#include "level/Level.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/navigation/Navigation.h"
#include "platform/render/Render.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Ui.h"
#include "support/GameFixture.h"
#include "world/World.h"

using namespace horde;
using namespace horde::test;

namespace {

// ---------------------------------------------------------------- the landscape

// 40 patches of 10 m from z = 0: the first 30 the level's own, the last 10 tiling the 100 m
// that recycled patches jump. The reference point stands where the test puts it.
class LandscapeTest : public GameTest {
  protected:
    void Build(int patches = 40) {
        ref = &Make("Reference", {0, 0, 0});
        Object& holder = Make("Landscape", {});
        for (int i = 0; i < patches; ++i) {
            Object& p = Make("Patch" + std::to_string(i), {0, -0.5f, 10.0f * i}, "Land");
            p.AddComponent<BoxCollider>().size = {14, 1, 10};
            patch.emplace_back(&p);
        }
        land = &holder.AddComponent<LandScapeHandler>();
        for (const Ref<Object>& p : patch)
            land->m_LandPatchList.push_back(p);
        land->m_CurentUfoPoint = Ref<Transform>(&ref->transform());
    }
    void MoveTo(float z) {
        ref->transform().SetPosition({0, 0, z});
        RunFrames(61);  // one pass a second
    }
    Object* ref = nullptr;
    LandScapeHandler* land = nullptr;
    std::vector<Ref<Object>> patch;
};

TEST_F(LandscapeTest, PatchesAheadWaitUnseenUntilTheFrontLineReachesThem) {
    Build();
    ref->transform().SetPosition({0, 0, 5});
    Frame();
    // Front line at 195: patches up to z = 190 in view, the rest hidden.
    EXPECT_EQ(land->i_From, 0);
    EXPECT_EQ(land->i_To, 40);
    EXPECT_FLOAT_EQ(land->f_FrontLine, 195);
    EXPECT_TRUE(patch[19].get()->activeSelf());
    EXPECT_FALSE(patch[20].get()->activeSelf());
    EXPECT_FALSE(land->b_LandPatchEnable[20]);
    MoveTo(25);  // front line 215
    EXPECT_TRUE(patch[21].get()->activeSelf());
    EXPECT_FALSE(patch[22].get()->activeSelf());
    EXPECT_TRUE(land->b_LandPatchEnable[21]);
}

// The split: patch 29 is the last of the level's own and goes; 30 is the first recycled and
// jumps 100 m forward, staying in use.
TEST_F(LandscapeTest, Patch29IsDestroyedBehindAndPatch30Recycled) {
    Build();
    Frame();
    MoveTo(305);  // back line 285: patches 0..28 and 29 (z 290)? not yet: 290 > 285
    EXPECT_TRUE(patch[29].get());
    EXPECT_FALSE(patch[28].get());
    EXPECT_EQ(land->i_From, 29);
    MoveTo(315);  // back line 295: 29 (z 290) and 30 (z 300)? 300 > 295, so only 29
    EXPECT_FALSE(patch[29].get());
    EXPECT_EQ(land->i_From, 30);
    MoveTo(325);  // back line 305: 30 (z 300) jumps to 400
    ASSERT_TRUE(patch[30].get());
    EXPECT_FLOAT_EQ(patch[30].get()->transform().position().z, 400);
    EXPECT_TRUE(patch[30].get()->activeSelf());
    EXPECT_TRUE(land->b_LandPatchEnable[30]);
    EXPECT_EQ(land->i_From, 30);  // a recycled patch stays in the range
    // Far on, the ten recycled patches keep tiling the ground ahead: never a gap.
    for (float z = 335; z < 1200; z += 10) {
        MoveTo(z);
        std::vector<float> at;
        for (int i = 30; i < 40; ++i)
            at.push_back(patch[static_cast<size_t>(i)].get()->transform().position().z);
        std::sort(at.begin(), at.end());
        for (size_t i = 1; i < at.size(); ++i)
            EXPECT_FLOAT_EQ(at[i] - at[i - 1], 10);
        EXPECT_GE(at.front(), z - 20 - 10);
        EXPECT_LE(at.front(), z - 20 + 10);
    }
}

// The reference point leads the horde: a member more than 20 m behind it keeps the ground it
// stands on, recycled or not, until it falls; a patch taken from under it would leave it off
// the navmesh, standing for the rest of the level.
TEST_F(LandscapeTest, GroundStaysUnderAMemberLeftBehindUntilItFalls) {
    Build();
    LevelHandler& level = Level();
    Frame();
    Npc_AI& last = Zombie({0, 0, 302});  // on patch 30, the first recycled one
    level.m_NpcList.emplace_back(&last.gameObject());
    MoveTo(325);  // back line 305; the rearmost member's line 282
    EXPECT_FALSE(patch[28].get());
    ASSERT_TRUE(patch[29].get());  // z 290: behind the point, not behind the member
    ASSERT_TRUE(patch[30].get());
    EXPECT_FLOAT_EQ(patch[30].get()->transform().position().z, 300);
    last.bDead = true;
    MoveTo(326);
    EXPECT_FALSE(patch[29].get());
    ASSERT_TRUE(patch[30].get());
    EXPECT_FLOAT_EQ(patch[30].get()->transform().position().z, 400);
}

// Already behind at the start: gone at once, whatever its index (the start has no recycling).
TEST_F(LandscapeTest, ThePassBeforeTheFirstFrameRemovesWhatIsAlreadyBehind) {
    Build(35);
    ref->transform().SetPosition({0, 0, 345});  // back line 325
    Frame();
    for (int i = 0; i < 33; ++i)
        EXPECT_FALSE(patch[static_cast<size_t>(i)].get()) << i;
    EXPECT_TRUE(patch[33].get());
    EXPECT_EQ(land->i_From, 33);
}

// The navmesh follows the ground: a pass that changed it builds it again, one that did not,
// does not; agents walk only where ground is.
TEST_F(LandscapeTest, TheNavmeshIsBuiltAgainWhenTheGroundChanges) {
    Build();
    NavMeshWorld& nav = scene.GetSystem<NavMeshWorld>();
    ASSERT_TRUE(nav.EnsureNavMesh());
    Frame();
    const int builds = nav.buildCount();
    const int rebuilds = land->groundRebuilds();
    Vec3 on;
    EXPECT_FALSE(nav.SamplePosition({0, 0, 300}, 1, &on));  // not shown yet
    MoveTo(0.5f);                                           // nothing changes
    EXPECT_EQ(nav.buildCount(), builds);
    MoveTo(125);  // patches 0..10 behind, 20..31 come into view
    EXPECT_EQ(land->groundRebuilds(), rebuilds + 1);
    EXPECT_EQ(nav.buildCount(), builds + 1);
    EXPECT_TRUE(nav.SamplePosition({0, 0, 300}, 1, &on));
    EXPECT_FALSE(nav.SamplePosition({0, 0, 20}, 1, &on));
}

// ---------------------------------------------------------------- the finish line

TEST_F(GameTest, TheFinishLineWinsTheLevelAtTheFirstPlayerOnly) {
    Params().isPlaying = true;
    LevelHandler& level = Level();
    Object& finish = Make("Finish", {0, 1, 50});
    finish.AddComponent<BoxCollider>().isTrigger = true;
    MeshRenderer& mesh = finish.AddComponent<MeshRenderer>();
    NextLevel& line = finish.AddComponent<NextLevel>();
    Frame();
    EXPECT_FALSE(mesh.enabled());
    level.en_LevelHandlerState = LEVEL_PLAY;
    // A zombie crossing it changes nothing; the first defender wins the level.
    for (const char* tag : {"Enemy", "Player"}) {
        Object& walker = Make(tag, {0, 1, 50}, tag);
        walker.AddComponent<BoxCollider>();
        walker.AddComponent<Rigidbody>().isKinematic = true;
        Frame();
        EXPECT_EQ(line.b_EnterTriger, std::string(tag) == "Player") << tag;
    }
    EXPECT_FALSE(GameParameter::instace.get()->isPlaying);
    EXPECT_TRUE(level.en_LevelHandlerState == LEVEL_WIN ||
                level.en_LevelHandlerState == LEVEL_FINISH);
    // A second one has no effect.
    level.en_LevelHandlerState = LEVEL_END;
    Object& second = Make("Second", {0, 1, 50}, "Player");
    second.AddComponent<BoxCollider>();
    second.AddComponent<Rigidbody>().isKinematic = true;
    Frame();
    EXPECT_NE(level.en_LevelHandlerState, LEVEL_WIN);
}

// ---------------------------------------------------------------- cameras

class CameraRigTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        Params();
        level = &Level();
        anchor = &Make("Anchor", {0, 13, -14});
        anchor->transform().SetRotation(FromEuler({32, 0, 0}));
        start = &Make("Overview", {0, 40, -40});
        start->transform().SetRotation(FromEuler({60, 20, 0}));
        camera = &Make("Camera", {5, 5, 5});
        handler = &Make("Handler", {}).AddComponent<CameraHandler>();
        handler->m_TransformTo = Ref<Transform>(&anchor->transform());
        handler->m_TransForm = Ref<Transform>(&start->transform());
        handler->m_CurentCamera = Ref<Object>(camera);
    }
    LevelHandler* level = nullptr;
    Object *anchor = nullptr, *start = nullptr, *camera = nullptr;
    CameraHandler* handler = nullptr;
};

// The blend takes 100 frames (0.01 of the way each), ends exactly on the anchor's pose and
// then keeps snapping to it.
TEST_F(CameraRigTest, AGlueBlendEndsOnTheAnchorAndThenFollowsIt) {
    handler->en_FlyCameraState = GLUE;
    Frame();
    EXPECT_EQ(CameraHandler::instace.get(), handler);
    EXPECT_EQ(handler->v_StartShift, Vec3(0, 27, -26));
    RunFrames(49);
    EXPECT_NEAR(handler->f_Time, 0.5f, 1e-4f);
    EXPECT_EQ(handler->en_FlyCameraState, GLUE);
    EXPECT_NEAR(camera->transform().position().y, 26.5f, 1e-3f);
    RunFrames(51);
    EXPECT_EQ(handler->en_FlyCameraState, IDLE);
    EXPECT_FLOAT_EQ(handler->f_Time, 1);
    EXPECT_EQ(camera->transform().position(), anchor->transform().position());
    EXPECT_NEAR(glm::dot(camera->transform().rotation(), anchor->transform().rotation()), 1, 1e-6f);
    anchor->transform().SetPosition({1, 13, 30});
    Frame();
    EXPECT_EQ(camera->transform().position(), Vec3(1, 13, 30));
}

// FLY glides towards the anchor plus the start offset, a tenth of the way a frame.
TEST_F(CameraRigTest, FlyGlidesTowardsTheAnchorPlusTheStartOffset) {
    handler->en_FlyCameraState = FLY;
    start->transform().SetPosition({0, 15, -20});  // offset (0, 2, -6)
    Frame();
    const Vec3 goal{0, 15, -20};
    float gap = glm::distance(camera->transform().position(), goal);
    for (int i = 0; i < 60; ++i) {
        Frame();
        const float now = glm::distance(camera->transform().position(), goal);
        EXPECT_NEAR(now, gap * 0.9f, 1e-3f);
        gap = now;
    }
    EXPECT_LT(gap, 0.05f);
}

// The target waits for play, then follows the front of the horde, forwards and back.
TEST_F(CameraRigTest, TheTargetFollowsTheFrontOfTheHordeOncePlayStarts) {
    Object& t = Make("Target", {0, 0, 0});
    CameraTarget& target = t.AddComponent<CameraTarget>();
    Frame();  // the level has spawned its (empty) horde
    Npc_AI& a = Zombie({0, 0, 10});
    Npc_AI& b = Zombie({2, 0, 20});
    level->m_NpcList = {Ref<Object>(&a.gameObject()), Ref<Object>(&b.gameObject())};
    RunFrames(30);
    EXPECT_EQ(t.transform().position(), Vec3(0, 0, 0));  // idle: it does not move
    level->en_LevelHandlerState = LEVEL_PLAY;
    RunFrames(600);
    EXPECT_NEAR(t.transform().position().z, 20, 0.01f);
    EXPECT_FLOAT_EQ(target.f_CurrentMaxZ, 20);
    EXPECT_FLOAT_EQ(t.transform().position().x, 0);  // x and y kept
    scene.Destroy(b.gameObject());                   // the leader falls
    RunFrames(600);
    EXPECT_NEAR(t.transform().position().z, 10, 0.01f);
    a.gameObject().transform().SetPosition({0, 0, -30});  // everyone behind z = 0
    RunFrames(600);
    EXPECT_NEAR(t.transform().position().z, 0, 0.01f);
}

TEST_F(GameTest, AShakeLastsASecondAndEndsWhereItBegan) {
    Object& o = Make("Prop", {1, 2, 3});
    o.transform().localScale = {2, 2, 2};
    FlyCamera& fly = o.AddComponent<FlyCamera>();
    fly.b_Animate = true;
    Frame();
    EXPECT_LT(o.transform().localScale.x, 0.1f);  // grows in from nothing
    const Vec3 scale = o.transform().localScale;
    fly.SetCameraShake();
    int frames = 0;
    bool moved = false;
    while (fly.bShake && frames < 120) {
        Frame();
        ++frames;
        moved |= o.transform().position() != Vec3(1, 2, 3);
    }
    EXPECT_NEAR(frames, 60, 1);
    EXPECT_TRUE(moved);
    EXPECT_EQ(o.transform().position(), Vec3(1, 2, 3));
    EXPECT_EQ(o.transform().localScale, scale);  // nothing else moved while shaking
}

// A shaken anchor on a moving parent (the point that follows the horde) rides along and ends
// at its place on the parent, wherever the parent has gone meanwhile.
TEST_F(GameTest, AShakenAnchorKeepsItsPlaceOnAMovingParent) {
    Object& rig = Make("Target", {0, 0, 10});
    Object& anchor = scene.CreateObject("Anchor", &rig);
    anchor.transform().localPosition = {0, 13, -14};
    FlyCamera& fly = anchor.AddComponent<FlyCamera>();
    fly.b_Animate = true;
    fly.fShakeAmount = 0.5f;
    Frame();
    fly.SetCameraShake();
    float worst = 0;
    while (fly.bShake) {
        rig.transform().SetPosition(rig.transform().position() + Vec3(0, 0, 0.1f));
        Frame();
        worst = std::max(worst, glm::length(anchor.transform().position() -
                                            (rig.transform().position() + Vec3(0, 13, -14))));
    }
    EXPECT_GT(worst, 0.0f);
    EXPECT_LE(worst, 0.5f + 1e-4f) << "within the shake radius of its place on the parent";
    EXPECT_EQ(anchor.transform().localPosition, Vec3(0, 13, -14));
    EXPECT_GT(rig.transform().position().z, 15.0f);
}

TEST_F(GameTest, ASpinnerWithoutBobbingSpinsAndGrowsInPlace) {
    for (const auto& [rate, amp] : {std::pair{0.0f, 1.0f}, {2.0f, 0.0f}, {2.0f, 1.0f}}) {
        SCOPED_TRACE(rate + amp);
        Object& o = Make("Prop", {1, 2, 3});
        FlyCamera& fly = o.AddComponent<FlyCamera>();
        fly.b_Animate = true;
        fly.Spin = {0, 90, 0};
        fly.BobRate = rate;
        fly.BobAmp = amp;
        RunFrames(121);
        EXPECT_NEAR(glm::dot(o.transform().forward(), kForward), std::cos(glm::radians(180.0f)),
                    0.02f);
        EXPECT_NEAR(o.transform().localScale.x, 1, 0.15f);
        const bool bobs = rate != 0 && amp != 0;
        EXPECT_EQ(std::abs(o.transform().position().y - 2) > 1e-4f, bobs);
        EXPECT_FLOAT_EQ(o.transform().position().z, 3);
        scene.Destroy(o);
        Frame();
    }
}

// ---------------------------------------------------------------- the walking figure

class FigureTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        Object& ground = Make("Ground", {0, -0.5f, 0}, "Land");
        ground.AddComponent<BoxCollider>().size = {40, 1, 40};
        Object& path = Make("WayPointUnion", {});
        for (const Vec3& at : {Vec3(5, 0, 0), Vec3(5, 0, 5), Vec3(-5, 0, 5), Vec3(-5, 0, 0)}) {
            Object& n = Make("Node", at);
            n.transform().SetParent(&path.transform());
            n.AddComponent<Waypoint_Node>();
        }
        path.AddComponent<Waypoint_Union>();
        Object& f = Make("Figure", {0, 0, 0});
        NavMeshAgent& agent = f.AddComponent<NavMeshAgent>();
        agent.speed = 8;
        agent.acceleration = 50;
        figure = &f.AddComponent<PlayerHandler>();
    }
    // The waypoints reached, in order, within `seconds`.
    std::vector<int> Walk(float seconds) {
        std::vector<int> order;
        int last = figure->iCurWayPoint;
        RunUntil(
            [&] {
                if (figure->iCurWayPoint != last)
                    order.push_back(last = figure->iCurWayPoint);
                return false;
            },
            seconds);
        return order;
    }
    PlayerHandler* figure = nullptr;
};

TEST_F(FigureTest, ItWalksItsLoopWithoutTurningToFaceIt) {
    Frame();
    EXPECT_EQ(PlayerHandler::instace.get(), figure);
    EXPECT_EQ(figure->iTotalWayPoint, 4);
    const std::vector<int> order = Walk(12);
    ASSERT_GE(order.size(), 5u);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 5),
              (std::vector<int>{1, 2, 3, 0, 1}));
    EXPECT_EQ(figure->en_PlayerState, PLAYER_PATROL);
    EXPECT_NEAR(glm::dot(figure->transform().forward(), kForward), 1, 1e-5f);
}

TEST_F(FigureTest, TheDesignersFirstWaypointStartsThePatrol) {
    figure->iCurWayPoint = 2;
    Frame();
    EXPECT_EQ(figure->t_PatrolTarget.get()->position(), Vec3(-5, 0, 5));
    const std::vector<int> order = Walk(6);
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], 3);
    EXPECT_EQ(order[1], 0);
}

TEST_F(FigureTest, VibrationOffInTheOptionsSilencesHaptics) {
    for (const int on : {0, 1}) {
        ProFile::str_ProFileData.OPTONS_iVibration = on;
        Haptics::SetEnabled(!on);
        scene.Destroy(figure->gameObject());
        figure = &Make("Figure2", {}).AddComponent<PlayerHandler>();
        Frame();
        EXPECT_EQ(Haptics::enabled(), on != 0);
    }
}

// A press on the ground moves the pointer target there and makes it the figure's target; a
// press on nothing changes nothing.
TEST_F(GameTest, APressOnTheGroundRetargetsTheFigure) {
    Scene world;  // made after the fresh start, so it is the scene input is read for
    world.GetSystem<InputSystem>();
    Object& ground = world.CreateObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {40, 1, 40};
    Object& eye = world.CreateObject("Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition({0, 20, -10});
    eye.transform().LookAt({0, 0, 0});
    eye.AddComponent<Camera>();
    Object& hidden = world.CreateObject("Trigger");  // invisible: the pick goes through it
    hidden.AddComponent<BoxCollider>().isTrigger = true;
    hidden.transform().SetPosition({0, 8, -4});
    hidden.transform().localScale = {10, 1, 10};
    MouseTarget& pointer = world.CreateObject("Pointer").AddComponent<MouseTarget>();
    PlayerHandler& figure = world.CreateObject("Figure").AddComponent<PlayerHandler>();
    const auto press = [&](Vec2 at) {
        Input::FeedPointerPosition(at);
        Input::FeedMouseButton(0, true);
        world.Frame(1 / 60.0f);
        Input::FeedMouseButton(0, false);
        world.Frame(1 / 60.0f);
    };
    world.Frame(1 / 60.0f);
    press({Screen::width() / 2.0f, Screen::height() / 2.0f});
    EXPECT_NEAR(pointer.transform().position().y, 1.5f, 1e-3f);  // lifted off the ground
    EXPECT_NEAR(pointer.transform().position().x, 0, 1e-3f);
    EXPECT_NEAR(pointer.transform().position().z, 0, 0.1f);
    EXPECT_EQ(figure.t_PatrolTarget.get(), &pointer.transform());
    // Looking at the sky: no hit, nothing changes.
    figure.t_PatrolTarget = Ref<Transform>();
    eye.transform().LookAt({0, 40, 10});
    press({Screen::width() / 2.0f, Screen::height() / 2.0f});
    EXPECT_FALSE(figure.t_PatrolTarget.get());
    EXPECT_NEAR(pointer.transform().position().y, 1.5f, 1e-3f);
}

// A tap on the interface is the interface's: with a widget over the middle of the view, a
// press there retargets the figure only when the toolkit's hit test lets it through.
TEST_F(GameTest, APressTheInterfaceTakesLeavesTheFigureAlone) {
    struct Case {
        const char* name;
        bool interactive;  // a button (takes presses) or a label (lets them through)
        bool shown;
        bool retargets;
    };
    const Case cases[] = {
        {"a button over the ground", true, true, false},
        {"a label over the ground", false, true, true},
        {"a hidden button", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene world;
        world.GetSystem<InputSystem>();
        Object& ground = world.CreateObject("Ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().size = {40, 1, 40};
        Object& eye = world.CreateObject("Camera");
        eye.SetTag("MainCamera");
        eye.transform().SetPosition({0, 20, -10});
        eye.transform().LookAt({0, 0, 0});
        eye.AddComponent<Camera>();
        Object& button = world.CreateObject("Button");
        Widget& w = button.AddComponent<Widget>();
        w.size = {200, 200};  // centred on the canvas, so under the middle of the window
        w.interactive = c.interactive;
        button.SetActive(c.shown);
        MouseTarget& pointer = world.CreateObject("Pointer").AddComponent<MouseTarget>();
        PlayerHandler& figure = world.CreateObject("Figure").AddComponent<PlayerHandler>();
        world.Frame(1 / 60.0f);
        figure.t_PatrolTarget = Ref<Transform>();
        const Vec3 before = pointer.transform().position();
        Input::FeedPointerPosition({Screen::width() / 2.0f, Screen::height() / 2.0f});
        Input::FeedMouseButton(0, true);
        world.Frame(1 / 60.0f);
        Input::FeedMouseButton(0, false);
        world.Frame(1 / 60.0f);
        EXPECT_EQ(figure.t_PatrolTarget.get() == &pointer.transform(), c.retargets);
        EXPECT_EQ(pointer.transform().position() != before, c.retargets);
    }
}

}  // namespace

namespace {

// ---------------------------------------------------------------- the level's events

// A volume fires at the first entry of its tag (or at every one when not once); a clock
// fires once, its delay counted from the press of play while the level waits.
TEST_F(GameTest, EventsFireTheirBindingsAsTheLevelGoes) {
    RegisterWorldTypes();  // the particle switch's entry points
    LevelHandler& level = Make("LevelHandler", {}).AddComponent<LevelHandler>();
    ParticleList& lights = Make("Lights", {}).AddComponent<ParticleList>();
    lights.b_EnableParticleList = true;
    struct Case {
        const char* tag;
        bool once;
        int fired;  // after an "Enemy", a "Player" and another "Enemy" entered
    };
    for (const Case c :
         {Case{"Enemy", true, 1}, Case{"Enemy", false, 2}, Case{"", true, 1}, Case{"", false, 3}}) {
        SCOPED_TRACE(std::string(c.tag) + (c.once ? " once" : " every time"));
        EventTrigger& t = Make("Volume", {}).AddComponent<EventTrigger>();
        t.s_Tag = c.tag;
        t.b_Once = c.once;
        t.m_OnEnter = {Binding::To(lights, "ParticleStop")};
        for (const char* tag : {"Enemy", "Player", "Enemy"}) {
            lights.b_EnableParticleList = true;
            t.OnTriggerEnter(Make("Toucher", {}, tag).AddComponent<CapsuleCollider>());
        }
        EXPECT_EQ(t.i_Fired, c.fired);
    }

    EventTimer& timer = Make("Clock", {}).AddComponent<EventTimer>();
    timer.f_Delay = 1;
    timer.m_OnTime = {Binding::To(lights, "ParticleStart")};
    lights.b_EnableParticleList = false;
    RunForSeconds(2);
    EXPECT_FALSE(timer.b_Fired) << "the level still waits for play";
    level.en_LevelHandlerState = LEVEL_START;
    RunForSeconds(0.9f);
    EXPECT_FALSE(lights.b_EnableParticleList);
    RunForSeconds(0.2f);
    EXPECT_TRUE(lights.b_EnableParticleList);
    lights.b_EnableParticleList = false;
    RunForSeconds(2);
    EXPECT_FALSE(lights.b_EnableParticleList) << "it fires once";
}

}  // namespace
