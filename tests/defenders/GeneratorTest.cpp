// Generators, spawn areas, one-shot triggers and cut scenes: when a generator starts, how its
// waves divide the time, where its characters appear and that they stay out of the horde's
// totals; a trigger switching once; a cut scene going as far as its steps are used.
#include <cmath>
#include <fstream>
#include <set>

#include "app/Types.h"
#include "defenders/Defenders.h"
#include "platform/content/Library.h"
#include "platform/navigation/Navigation.h"
#include "platform/render/MeshRenderer.h"
#include "support/GameFixture.h"

using namespace horde;
using namespace horde::test;

namespace {

class GeneratorTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        gp = &Params();
        member = MemberTemplate("generated");
    }
    Npc_GeneratingPlace& Place(Vec3 at, float width = 2) {
        Object& o = Make("SpawnArea", at);
        o.transform().localScale = {width, 0.1f, width};
        o.AddComponent<MeshRenderer>();
        return o.AddComponent<Npc_GeneratingPlace>();
    }
    // A generator with `waves` waves of `number` timed and `start` immediate characters, all
    // from one spawn area.
    Npc_Enemy_Generator& Generator(int waves, int number, int start = 0) {
        Npc_GeneratingPlace& place = Place({0, 0, 20});
        Object& o = Make("Generator", {0, 0, 10});
        o.AddComponent<MeshRenderer>();
        Npc_Enemy_Generator& g = o.AddComponent<Npc_Enemy_Generator>();
        for (int i = 0; i < waves; ++i) {
            EnemyWave w;
            w.m_EnemyPrefab = member;
            w.m_NpcGeneratingPlace = Ref<Npc_GeneratingPlace>(&place);
            w.iNpc_Number = number;
            w.iNpc_StartLaunch = start;
            g.m_EnemyWave.push_back(w);
        }
        return g;
    }
    std::vector<Object*> Spawned() const {
        std::vector<Object*> out;
        for (Npc_AI* npc : scene.FindObjectsOfType<Npc_AI>())
            if (npc->gameObject().name() == "generated")
                out.push_back(&npc->gameObject());
        return out;
    }
    size_t Generated() const { return Spawned().size(); }

    GameParameter* gp = nullptr;
    TemplateRef member;
};

// Each wave divides what is left of the generation time by its count and takes one interval
// off it: with 60 s, one wave of 10 spawns every 6 s (54 s left); two waves of 10 spawn every
// 6 s and 5.4 s (48.6 s left); three waves of 5 every 12, 9.6 and 7.68 s.
TEST_F(GeneratorTest, EachWaveDividesTheTimeTheWavesBeforeItLeft) {
    struct Case {
        int waves;
        std::vector<float> intervals;
        float left;
    };
    const Case cases[] = {
        {1, {6.0f}, 54.0f},
        {2, {6.0f, 5.4f}, 48.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waves);
        Npc_Enemy_Generator& g = Generator(c.waves, 10);
        Frame();
        EXPECT_FALSE(g.b_TriggerOn);
        g.StartTheTasks();
        ASSERT_EQ(g.m_EnemyWave.size(), c.intervals.size());
        for (size_t i = 0; i < c.intervals.size(); ++i) {
            EXPECT_NEAR(g.m_EnemyWave[i].fDeltaTime, c.intervals[i], 1e-4);
            EXPECT_NEAR(g.m_EnemyWave[i].fTimeNpcLaunch - Time::time, c.intervals[i], 1e-4);
            EXPECT_TRUE(g.m_EnemyWave[i].bUseWaveLaunch);
            EXPECT_FALSE(g.m_EnemyWave[i].bUseStartLaunch);
        }
        EXPECT_NEAR(g.fTotalGeneratioinTime, c.left, 1e-3);
        EXPECT_TRUE(g.b_Generating);
    }
    Npc_Enemy_Generator& three = Generator(3, 5);
    Frame();
    three.StartTheTasks();
    EXPECT_NEAR(three.m_EnemyWave[0].fDeltaTime, 12.0f, 1e-4);
    EXPECT_NEAR(three.m_EnemyWave[1].fDeltaTime, 9.6f, 1e-4);
    EXPECT_NEAR(three.m_EnemyWave[2].fDeltaTime, 7.68f, 1e-4);
}

// One wave of 10 over 60 s: a character about every 6 s from 6 s after the start until the
// 54 s left have run out, so 8 in all (at about 6, 12 ... 48 s; the ninth would be due just
// after 54 s), then the successor is switched on, once.
TEST_F(GeneratorTest, TimedSpawnsFallEverySixSecondsUntilTheTimeRunsOut) {
    Npc_Enemy_Generator& g = Generator(1, 10);
    Object& next = Make("NextGenerator", {});
    next.SetActive(false);
    g.m_NextObjecyActivate = Ref<Object>(&next);
    Frame();
    g.StartTheTasks();
    const float start = Time::time;
    std::vector<float> spawnTimes;
    size_t seen = 0;
    int switchedOn = 0;
    bool wasActive = false;
    while (Time::time - start < 70) {
        Frame();
        if (Generated() != seen) {
            EXPECT_EQ(Generated(), seen + 1) << "one timed spawn per frame at most";
            seen = Generated();
            spawnTimes.push_back(Time::time - start);
        }
        if (next.activeSelf() && !wasActive)
            ++switchedOn;
        wasActive = next.activeSelf();
        // Switched off again by someone else, it must not come back.
        if (wasActive && Time::time - start > 60)
            next.SetActive(false);
    }
    // The next spawn is timed from the frame that spawned, so each gap is 6 s and at most
    // one frame more.
    ASSERT_EQ(spawnTimes.size(), 8u);
    for (size_t i = 0; i < spawnTimes.size(); ++i) {
        const float gap = spawnTimes[i] - (i == 0 ? 0 : spawnTimes[i - 1]);
        EXPECT_GE(gap, 6.0f - 1e-3f) << i;
        EXPECT_LE(gap, 6.0f + 1 / 60.0f + 1e-3f) << i;
    }
    EXPECT_FALSE(g.b_Generating);
    EXPECT_EQ(switchedOn, 1);
    EXPECT_LT(g.fTotalGeneratioinTime, 0);
}

// How a generator starts: on its own before the first frame, or at the first contact of
// anything at all; it never starts twice (a later contact changes nothing).
TEST_F(GeneratorTest, ItStartsByItselfOrAtTheFirstContactOfAnything) {
    Npc_Enemy_Generator& autoStart = Generator(1, 10);
    autoStart.b_AutoStart = true;
    Npc_Enemy_Generator& onContact = Generator(1, 10);
    Frame();
    EXPECT_TRUE(autoStart.b_TriggerOn);
    EXPECT_TRUE(autoStart.b_Generating);
    EXPECT_FALSE(onContact.b_TriggerOn);
    const float autoLeft = autoStart.fTotalGeneratioinTime;

    Collider& stranger = Make("Stone", {}, "Untagged").AddComponent<BoxCollider>();
    onContact.OnTriggerEnter(stranger);
    EXPECT_TRUE(onContact.b_TriggerOn);
    const float launch = onContact.m_EnemyWave[0].fTimeNpcLaunch;
    Frame();
    autoStart.OnTriggerEnter(stranger);
    onContact.OnTriggerEnter(stranger);
    EXPECT_NEAR(autoStart.fTotalGeneratioinTime, autoLeft - 1 / 60.0f, 1e-4)
        << "a second start would have shortened the time again";
    EXPECT_EQ(onContact.m_EnemyWave[0].fTimeNpcLaunch, launch);
}

// A wave of no timed characters and a batch of 5 spawns the 5 on the first generating frame
// and nothing after; the markers of the generator and of the area are hidden.
TEST_F(GeneratorTest, AStartBatchSpawnsAtOnceAndNothingMore) {
    Npc_Enemy_Generator& g = Generator(1, 0, 5);
    g.b_AutoStart = true;
    Frame();
    EXPECT_FALSE(g.GetComponent<MeshRenderer>()->enabled());
    EXPECT_FALSE(scene.Find("SpawnArea")->GetComponent<MeshRenderer>()->enabled());
    EXPECT_EQ(Generated(), 5u) << "the batch comes with the first generating frame";
    for (int i = 0; i < 60 * 70; ++i)
        scene.Frame(1 / 60.0f);
    EXPECT_EQ(Generated(), 5u);
}

// A spawn area scaled to 4 on x spawns within 2 m of its centre, at the centre's height, and
// every character sees 400 m far.
TEST_F(GeneratorTest, CharactersAppearInTheAreasDiscAndSeeAcrossTheLevel) {
    Npc_Enemy_Generator& g = Generator(1, 0, 40);
    Npc_GeneratingPlace& place = *scene.Find("SpawnArea")->GetComponent<Npc_GeneratingPlace>();
    place.transform().localScale = {4, 1, 4};
    place.transform().SetPosition({3, 0.25f, 20});
    g.b_AutoStart = true;
    Frame();
    EXPECT_FLOAT_EQ(place.f_RandomRadius, 2);
    const auto spawned = Spawned();
    ASSERT_EQ(spawned.size(), 40u);
    float furthest = 0;
    for (Object* o : spawned) {
        const Vec3 p = o->transform().position();
        const float off = std::hypot(p.x - 3, p.z - 20);
        EXPECT_LE(off, 2.0f + 1e-4f);
        EXPECT_FLOAT_EQ(p.y, 0.25f);
        furthest = std::max(furthest, off);
        EXPECT_EQ(o->GetComponent<Npc_AI>()->fFullDetectionDist, 400);
    }
    EXPECT_GT(furthest, 1.0f) << "the points fill the disc, not its centre";
    EXPECT_EQ(g.vNpcPosition, place.v_CurentRandomPos);
    EXPECT_EQ(place.v_RandomDelta.y, 0);
}

// A character with an agent is warped onto the navmesh where it was spawned.
TEST_F(GeneratorTest, ACharactersAgentIsWarpedToItsSpawnPoint) {
    Object& ground = Make("Ground", {0, 0, 20});
    NavMeshArea& area = ground.AddComponent<NavMeshArea>();
    area.center = {0, -0.5f, 0};
    area.size = {30, 1, 30};
    member = std::make_shared<CodeTemplate>("generated", [](Object& o) {
        o.SetTag("Enemy");
        o.AddComponent<NavMeshAgent>();
        o.AddComponent<Npc_AI>();
    });
    Npc_Enemy_Generator& g = Generator(1, 0, 1);
    g.b_AutoStart = true;
    RunFrames(3);
    ASSERT_EQ(Generated(), 1u);
    const NavMeshAgent* agent = Spawned().front()->GetComponent<NavMeshAgent>();
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(agent->transform().position().x, g.vNpcPosition.x, 1e-3);
    EXPECT_NEAR(agent->transform().position().z, g.vNpcPosition.z, 1e-3);
}

// A wave without a template or without a spawn area spawns nothing, and the generator runs
// its course all the same.
TEST_F(GeneratorTest, AWaveMissingItsTemplateOrItsAreaSpawnsNothing) {
    Npc_Enemy_Generator& g = Generator(2, 0, 3);
    g.m_EnemyWave[0].m_EnemyPrefab.reset();
    g.m_EnemyWave[1].m_NpcGeneratingPlace = Ref<Npc_GeneratingPlace>();
    g.b_AutoStart = true;
    RunFrames(3);
    EXPECT_EQ(Generated(), 0u);
    EXPECT_TRUE(g.b_Generating);
}

// Gates are stepped through at their interval from the start until each had its step.
TEST_F(GeneratorTest, GatesAreSteppedAtTheirIntervalUntilEachHadItsTurn) {
    Npc_Enemy_Generator& g = Generator(1, 10);
    for (int i = 0; i < 3; ++i)
        g.m_GateList.emplace_back(&Make("Gate" + std::to_string(i), {}));
    g.f_OpenGateDelay = 0.5f;
    Frame();
    EXPECT_EQ(g.i_NumGate, 3);
    EXPECT_EQ(g.i_NumEnemyWave, 1);
    g.StartTheTasks();
    EXPECT_TRUE(g.b_OpenGate);
    const float start = Time::time;
    std::vector<float> steps;
    int counted = 0;
    while (Time::time - start < 3) {
        Frame();
        if (g.i_GateCounter != counted) {
            counted = g.i_GateCounter;
            steps.push_back(Time::time - start);
        }
    }
    ASSERT_EQ(steps.size(), 3u);
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_NEAR(steps[i], 0.5f * static_cast<float>(i + 1), 0.03f);
    EXPECT_FALSE(g.b_OpenGate);
}

// Characters a generator spawns are not in the horde's list or totals and their deaths do not
// count: the level ends when the horde it spawned is gone, while they still stand.
TEST_F(GeneratorTest, GeneratedCharactersStayOutOfTheHordesTotals) {
    LevelHandler& level = Level({MemberTemplate("drinker", 10)});
    Npc_Enemy_Generator& g = Generator(1, 0, 3);
    g.b_AutoStart = true;
    RunFrames(2);
    EXPECT_EQ(Generated(), 0u) << "a level's generator starts with its play";
    level.en_LevelHandlerState = LEVEL_START;
    RunFrames(2);
    ASSERT_EQ(Generated(), 3u);
    EXPECT_EQ(gp->iTotalEnemy, 5);  // the profile's five drinkers
    EXPECT_EQ(level.m_NpcList.size(), 5u);
    Spawned().front()->GetComponent<Npc_AI>()->GetDamage(1000, false);
    Frame();
    EXPECT_EQ(gp->iDeathEnemyCounter, 0);
    for (const Ref<Object>& m : level.m_NpcList)
        m.get()->GetComponent<Npc_AI>()->GetDamage(1000, false);
    ASSERT_TRUE(RunUntil([&] { return level.en_LevelHandlerState != LEVEL_PLAY; }, 5));
    EXPECT_EQ(gp->iDeathEnemyCounter, 5);
    EXPECT_EQ(Generated() >= 2, true) << "the generated ones still stand";
}

// In content a wave is one object: its template and its spawn area (a reference from the
// generator's object) come out as written, what it leaves out keeps its default, and an
// unknown field or a value of the wrong type is refused at its own pointer.
TEST_F(GeneratorTest, ContentWritesAWaveAsOneObject) {
    RegisterAllTypes();
    std::filesystem::create_directories(dir / "content/scenes");
    std::filesystem::create_directories(dir / "content/prefabs");
    std::ofstream(dir / "content/prefabs/risen.json") << R"({"name": "risen", "tag": "Enemy"})";
    const auto scene_with = [&](const std::string& name, const std::string& wave) {
        std::ofstream(dir / ("content/scenes/" + name + ".json"))
            << R"({"objects": [{"name": "Pit", "components": [{"type": "Npc_Enemy_Generator",)"
            << R"( "m_EnemyWave": [)" << wave << R"(]}], "children": [{"name": "Area",)"
            << R"( "components": [{"type": "Npc_GeneratingPlace"}]}]}]})";
    };
    scene_with("Good",
               R"({"m_EnemyPrefab": {"prefab": "risen"}, "m_NpcGeneratingPlace":)"
               R"( {"ref": "Area", "component": "Npc_GeneratingPlace"}, "iNpc_StartLaunch": 3})");
    scene_with("Bad", R"({"iNpc_Number": "ten", "iNpc_Count": 1})");
    const ContentLibrary lib(dir / "content");
    Scene loaded;
    loaded.SetSceneSource(lib.SceneSource());
    ASSERT_TRUE(loaded.LoadNow("Good"));
    const Npc_Enemy_Generator* g = loaded.FindByPath("/Pit")->GetComponent<Npc_Enemy_Generator>();
    ASSERT_EQ(g->m_EnemyWave.size(), 1u);
    const EnemyWave& w = g->m_EnemyWave[0];
    EXPECT_TRUE(w.m_EnemyPrefab && w.m_EnemyPrefab->name() == "risen");
    EXPECT_EQ(w.m_NpcGeneratingPlace.get(),
              loaded.FindByPath("/Pit/Area")->GetComponent<Npc_GeneratingPlace>());
    EXPECT_EQ(w.iNpc_StartLaunch, 3);
    EXPECT_EQ(w.iNpc_Number, 10) << "left out: the default";

    ContentErrors errors;
    EXPECT_FALSE(lib.SceneByName("Bad", errors));
    ASSERT_EQ(errors.size(), 2u);
    std::set<std::string> pointers;
    for (const ContentError& e : errors)
        pointers.insert(e.pointer);
    EXPECT_TRUE(pointers.count("/objects/0/components/0/m_EnemyWave/0/iNpc_Number"));
    EXPECT_TRUE(pointers.count("/objects/0/components/0/m_EnemyWave/0/iNpc_Count"));
}

// ---------------------------------------------------------------- the one-shot trigger

// Every defender that enters is logged; only the first switches the object on. Other tags do
// neither.
TEST_F(GeneratorTest, TheTriggerLogsEveryDefenderButSwitchesOnce) {
    Object& o = Make("Trigger", {});
    o.AddComponent<MeshRenderer>();
    Npc_Enemy_Trigger& t = o.AddComponent<Npc_Enemy_Trigger>();
    Object& gate = Make("Door", {});
    gate.SetActive(false);
    t.m_ObjectInfluence = Ref<Object>(&gate);
    Frame();
    EXPECT_FALSE(o.GetComponent<MeshRenderer>()->enabled());

    LogCapture log;
    struct Touch {
        const char* tag;
        bool on;
        size_t logged;
    };
    const Touch touches[] = {
        {"Enemy", false, 0}, {"Untagged", false, 0}, {"Player", true, 1},
        {"Player", true, 2}, {"RagDol", true, 2},    {"Player", true, 3},
    };
    int switchedOn = 0;
    for (const Touch& touch : touches) {
        SCOPED_TRACE(touch.tag);
        const bool before = gate.activeSelf();
        t.OnTriggerEnter(Make(touch.tag, {}, touch.tag).AddComponent<CapsuleCollider>());
        switchedOn += gate.activeSelf() && !before;
        EXPECT_EQ(t.b_TriggerOn, touch.on);
        EXPECT_EQ(log.Count("Trigger On"), touch.logged);
        gate.SetActive(false);  // a second switch would show
    }
    EXPECT_EQ(switchedOn, 1);
}

// ---------------------------------------------------------------- cut scenes

class CutSceneTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        Params().fSoundVolume = 0.5f;
        fx = std::make_shared<CodeTemplate>("sparks", [](Object&) {});
        auto clip = std::make_shared<AudioClip>("fanfare", 44100, std::vector<int16_t>(4410, 1000));
        sound = clip;
    }
    // A figure with three clips of 1 s played once; step 1 ("bow", at double speed) is the
    // default clip, steps 2 ("wave") and 3 ("dance") are off.
    Npc_EnemyCutScenes& Figure() {
        Object& o = Make("Figure", {0, 0, 5});
        anim = &o.AddComponent<Animation>();
        anim->playAutomatically = false;
        for (const char* name : {"bow", "wave", "dance"}) {
            auto clip = std::make_shared<AnimationClip>();
            clip->name = name;
            clip->length = 1;
            clip->wrapMode = WrapMode::Once;
            anim->AddClip(clip);
        }
        anim->clip = anim->GetClip("bow");
        source = &o.AddComponent<AudioSource>();
        source->playOnAwake = false;
        cut = &o.AddComponent<Npc_EnemyCutScenes>();
        cut->cut_scene_01 = {"bow", 2, true, {}, {}};
        cut->cut_scene_02 = {"wave", 1, false, {}, {}};
        cut->cut_scene_03 = {"dance", 1, false, {}, {}};
        return *cut;
    }
    size_t Sparks() const {
        size_t n = 0;
        for (const Object* o : scene.roots())
            n += o->name() == "sparks";
        return n;
    }
    // Frames until no step handler runs any more; the seconds it took.
    float RunToEnd() {
        const float start = Time::time;
        EXPECT_TRUE(RunUntil([&] { return cut->animationState == nullptr; }, 10));
        return Time::time - start;
    }

    Animation* anim = nullptr;
    AudioSource* source = nullptr;
    Npc_EnemyCutScenes* cut = nullptr;
    TemplateRef fx;
    AudioClipRef sound;
};

// With step 2 unused the scene stops after step 1 has passed 95 % of its clip (1 s at double
// speed: about 0.475 s), and never plays step 2's clip.
TEST_F(CutSceneTest, WithStepTwoUnusedItStopsAfterStepOne) {
    Figure();
    Frame();
    EXPECT_TRUE(anim->IsPlaying("bow"));
    EXPECT_EQ(anim->State("bow")->speed, 2);
    const float took = RunToEnd();
    EXPECT_NEAR(took, 0.475f, 0.04f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FALSE(anim->IsPlaying("wave"));
    EXPECT_LT(anim->State("wave")->normalizedTime(), 0.01f);
}

// Used steps follow each other; each step's sound plays once at the effects volume, step 1's
// and step 2's effects only with their sounds, step 3's whenever it has one.
TEST_F(CutSceneTest, UsedStepsFollowWithTheirSoundsAndEffects) {
    struct Case {
        bool sound1, sound2, sound3;
        size_t sparks;  // every step has an effect
    };
    const Case cases[] = {
        {true, true, true, 3},
        {false, false, false, 1},  // only step 3's, which needs no sound
        {true, false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sound1 << c.sound2 << c.sound3);
        const size_t sparksBefore = Sparks();
        Figure();
        cut->cut_scene_02.bUseCurentAnimation = cut->cut_scene_03.bUseCurentAnimation = true;
        cut->cut_scene_02.speedAnimation = 4;
        for (auto* step : {&cut->cut_scene_01, &cut->cut_scene_02, &cut->cut_scene_03})
            step->m_Sfx = fx;
        cut->cut_scene_01.a_Clip = c.sound1 ? sound : nullptr;
        cut->cut_scene_02.a_Clip = c.sound2 ? sound : nullptr;
        cut->cut_scene_03.a_Clip = c.sound3 ? sound : nullptr;
        Frame();
        ASSERT_TRUE(RunUntil([&] { return anim->IsPlaying("wave"); }, 2));
        EXPECT_EQ(anim->State("wave")->speed, 4);
        ASSERT_TRUE(RunUntil([&] { return anim->IsPlaying("dance"); }, 2));
        RunToEnd();
        EXPECT_FALSE(anim->isPlaying());
        EXPECT_EQ(Sparks() - sparksBefore, c.sparks);
        if (c.sound3) {
            EXPECT_EQ(source->clip, sound);
            EXPECT_FLOAT_EQ(source->volume, 0.5f);
        }
    }
}

}  // namespace
