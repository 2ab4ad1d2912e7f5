// Each shipped level, played headless, comes to its end and pays what it should.
#include <cmath>
#include <fstream>
#include <map>
#include <set>

#include "ShippedLevel.h"
#include "WorldPayouts.h"
#include "app/SceneRun.h"
#include "app/Types.h"
#include "defenders/Defenders.h"
#include "horde/Npc_EnemyAnimator.h"
#include "horde/RagdollHandler.h"
#include "level/FlyCamera.h"
#include "level/LandScapeHandler.h"
#include "level/LevelEvents.h"
#include "platform/content/Library.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Ads.h"
#include "platform/ui/Ui.h"
#include "support/GameFixture.h"

using namespace horde;
using namespace horde::test;

namespace {

const std::filesystem::path kContent = std::filesystem::path(HORDE_SOURCE_DIR) / "content";

// Notes the random generator as its object is destroyed: the last of a scene's roots goes when
// every draw of the scene being left has been made and before the next one is built.
struct DrawsAtUnload : Component {
    std::string* out = nullptr;
    void OnDestroy() override {
        if (out)
            *out = Random::SaveState();
    }
};

class LevelScenesTest : public GameTest {
  protected:
    // Loads a shipped level, presses play before its first frame and runs it until the
    // results are asked for (at most ten minutes of game time). `loaded` runs once the
    // scene's objects exist (the profile's current player is loaded by then).
    // `watch` runs after every frame of play.
    LevelHandler* Play(const std::string& name, const std::function<void()>& loaded = {},
                       const std::function<void()>& watch = {}) {
        LevelHandler* l = LoadShippedLevel(scene, library, name);
        if (!l)
            return nullptr;
        payouts.Loaded(scene);
        if (loaded)
            loaded();
        l->en_LevelHandlerState = LEVEL_START;
        RunUntil(
            [&] {
                if (watch)
                    watch();
                return l->b_ShowResults;
            },
            600);
        return l;
    }
    // Coins of everything that paid in the level but its distance.
    int Payouts() { return payouts.Total(scene); }
    const ObstacleHandler* Gate() {
        const Object* gate = scene.FindByPath("/Obstacles/Gate");
        return gate ? gate->GetComponent<ObstacleHandler>() : nullptr;
    }
    std::unique_ptr<ContentLibrary> library;
    WorldPayouts payouts;
};

class ShippedLevelTest : public LevelScenesTest, public testing::WithParamInterface<const char*> {};

TEST_P(ShippedLevelTest, TheDefaultHordePlaysItToTheResults) {
    const LevelHandler* l = Play(GetParam());
    ASSERT_TRUE(l);
    const GameParameter& gp = *GameParameter::instace.get();
    ASSERT_TRUE(l->b_ShowResults);
    EXPECT_EQ(gp.iTotalEnemy, 5);
    ASSERT_TRUE(Gate());
    EXPECT_TRUE(gp.iDeathEnemyCounter == gp.iTotalEnemy || Gate()->bDead);
    EXPECT_GT(l->i_Distance, 0);
    EXPECT_EQ(gp.iScores, l->i_Distance);
    EXPECT_TRUE(l->b_NewRecord);  // the default profile has no record yet
    EXPECT_EQ(gp.iCurentCoins, 2 * l->i_Distance + Payouts());
    EXPECT_GT(Payouts(), 0);
}

// What the default horde scores on each shipped level, as `horde` prints it (each level from a
// fresh process state and a scene of its own, with the seed `horde scene` takes by default): a
// change to a level's content or to the rules shows here first. The coins are the distance
// twice (a first record) and every payout of the level's pieces on top.
TEST_P(ShippedLevelTest, ItPaysItsDistanceAndEveryPayoutAsItPrints) {
    const std::map<std::string, std::pair<int, int>> printed = {
        {"Level_01", {102, 359}},
        {"Level_02", {142, 949}},
        {"Level_03", {182, 499}},
    };
    Random::InitState(SceneRunOptions{}.seed);
    const LevelHandler* l = Play(GetParam());
    ASSERT_TRUE(l && l->b_ShowResults);
    const GameParameter& gp = *GameParameter::instace.get();
    const auto& [distance, coins] = printed.at(GetParam());
    EXPECT_EQ(l->i_Distance, distance);
    EXPECT_EQ(gp.iCurentCoins, coins);
    EXPECT_EQ(gp.iCurentCoins, 2 * l->i_Distance + Payouts());
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelTest,
                         testing::Values("Level_01", "Level_02", "Level_03"));

// Level_02's world in play: the gunner buried on the guard's beat digs out and shoots at a
// defender with its gun's flash, the view shakes once as the horde reaches the collapsing
// fence, and the show figure goes from its entrance through walk, attacks, a hit and a walking
// death; the gunner stays out of the horde's totals, and the level still ends.
TEST_F(LevelScenesTest, Level02sGunnerShootsItsCameraShakesAndItsFigurePlaysItsSequence) {
    Ref<ef_MuzzleFlash> flash;
    Ref<FlyCamera> anchor;
    Ref<Npc_EnemyAnimator> figure;
    int flashes = 0;
    bool wasFlashing = false, shotAtADefender = false, shook = false;
    std::set<std::string> seen;  // the figure's steps
    const LevelHandler* l = Play(
        "Level_02",
        [&] {
            const Object* gunner = scene.FindByPath("/World/Buried/BuriedGunner");
            ASSERT_NE(gunner, nullptr);
            flash = Ref<ef_MuzzleFlash>(gunner->GetComponentInChildren<ef_MuzzleFlash>());
            const Object* a = scene.FindByPath("/CameraRig/Target/Anchor");
            ASSERT_NE(a, nullptr);
            anchor = Ref<FlyCamera>(a->GetComponent<FlyCamera>());
            const Object* f = scene.FindByPath("/ShowFigure/Model");
            ASSERT_NE(f, nullptr);
            figure = Ref<Npc_EnemyAnimator>(f->GetComponent<Npc_EnemyAnimator>());
        },
        [&] {
            if (const ef_MuzzleFlash* f = flash.get()) {
                flashes += f->b_Flash && !wasFlashing;
                wasFlashing = f->b_Flash;
            }
            for (const Npc_EnemyBullet* b : scene.FindObjectsOfType<Npc_EnemyBullet>())
                if (const Transform* t = b->t_GunTarget.get())
                    shotAtADefender |= t->gameObject().tag() == "Player";
            if (const FlyCamera* a = anchor.get())
                shook |= a->bShake;
            const std::pair<const char*, const char*> steps[] = {
                {"figure_walk", "walk"},
                {"figure_attack_01", "attack"},
                {"figure_attack_02", "attack"},
                {"figure_far_attack_01", "far attack"},
                {"figure_far_attack_02", "far attack"},
                {"figure_hit_01", "hit"},
                {"figure_hit_02", "hit"},
                {"figure_death_walk_01", "death"},
                {"figure_death_walk_02", "death"}};
            if (Npc_EnemyAnimator* a = figure.get())
                if (Animation* anim = a->m_Animation.get())
                    for (const auto& [clip, step] : steps)
                        if (anim->IsPlaying(clip))
                            seen.insert(step);
        });
    ASSERT_TRUE(l && l->b_ShowResults);
    EXPECT_GE(flashes, 1) << "the gunner fires";
    EXPECT_TRUE(shotAtADefender);
    EXPECT_TRUE(shook);
    const EventTrigger* fence =
        scene.FindByPath("/World/Events/FenceShake")->GetComponent<EventTrigger>();
    EXPECT_EQ(fence->i_Fired, 1);
    EXPECT_EQ(seen, (std::set<std::string>{"walk", "attack", "far attack", "hit", "death"}));
    ASSERT_NE(figure.get(), nullptr);
    EXPECT_TRUE(figure.get()->bFreeForDeath) << "the walking death played to its end";
    const GameParameter& gp = *GameParameter::instace.get();
    EXPECT_EQ(gp.iTotalEnemy, 5) << "the buried members are not the horde's";
    EXPECT_EQ(l->m_NpcList.size(), 5u);
}

// Levels played one after another in one scene, as the game plays them, score otherwise than
// each level alone. What a level takes from the ones before it is the profile (the record among
// it), the random generator where the earlier levels left it and the game clock, which runs on
// from the process's first frame: timers are floats of that clock, so a level begun at 34 s
// rounds its 0.1 s throttles otherwise than one begun at 0 s. Nothing else may carry over: a
// fresh scene given those three plays the level frame for frame as the run did (the physics
// world, emptied by the load, starts anew in both).
TEST_F(LevelScenesTest, ALevelAfterAnotherPlaysAsAFreshSceneGivenTheProfileDrawsAndClock) {
    RegisterAllTypes();
    library = std::make_unique<ContentLibrary>(kContent);
    struct Result {
        int distance = 0, coins = 0, fell = 0;
        int frames = 0;  // from play to the results
        bool operator==(const Result& o) const {
            return distance == o.distance && coins == o.coins && fell == o.fell &&
                   frames == o.frames;
        }
    };
    int frames = 0;  // of the scene being run
    const auto run = [&](Scene& s, const std::function<bool()>& done) {
        for (int n = 0; !done() && n < 600 * 60; ++n, ++frames)
            s.Frame(kFrameTime);
        return done();
    };
    const auto play = [&](Scene& s) {
        LevelHandler* l = LevelHandler::instace.get();
        if (!l)
            return Result{};
        const int from = frames;
        l->en_LevelHandlerState = LEVEL_START;
        run(s, [&] { return l->b_ShowResults; });
        const GameParameter& gp = *GameParameter::instace.get();
        return Result{l->i_Distance, gp.iCurentCoins, gp.iDeathEnemyCounter, frames - from};
    };

    for (const std::string next : {"Level_02", "Level_03"}) {
        SCOPED_TRACE(next);
        TempDir own;  // a new player's profile for each
        ProcessState::ResetAll();
        // What carries over is the question here: an interstitial that falls due in the run
        // (and pauses it) would be a difference of its own, so no video is ever ready.
        Ads::SetPolicy(AdsPolicy::NeverReady);
        AppData::SetFolder(own.path());
        ProFile::Initialise();
        Random::InitState(SceneRunOptions{}.seed);
        frames = 0;
        std::string draws;  // the generator as the level before it was unloaded
        int loadedAt = 0;   // frames the scene had run by then, its load included
        Result inRun;
        {
            Scene s;
            s.SetSceneSource(library->SceneSource());
            ASSERT_TRUE(s.LoadNow("Level_01"));
            // The earlier levels to their results and on by the results' button, as a player.
            while (s.activeSceneName() != next) {
                s.CreateObject("DrawsAtUnload").AddComponent<DrawsAtUnload>().out = &draws;
                ASSERT_GT(play(s).distance, 0) << s.activeSceneName();
                const auto shown = [&] {
                    const Object* o = s.FindByPath("/Interface/ResultsWin/Card/Next");
                    const Widget* w = o ? o->GetComponent<Widget>() : nullptr;
                    return w && w->visible();
                };
                ASSERT_TRUE(run(s, shown));
                ASSERT_EQ(ClickWidget(s, "/Interface/ResultsWin/Card/Next"), "");
                const std::string was = s.activeSceneName();
                ASSERT_TRUE(run(s, [&] { return s.activeSceneName() != was; }));
            }
            loadedAt = frames;
            inRun = play(s);
        }

        // A new start of the game with the profile the run saved, the same clock and draws.
        ProcessState::ResetAll();
        Ads::SetPolicy(AdsPolicy::NeverReady);
        AppData::SetFolder(own.path());
        ProFile::Initialise();
        Scene fresh;
        fresh.SetSceneSource(library->SceneSource());
        frames = 0;
        while (frames < loadedAt - 1) {
            fresh.Frame(kFrameTime);
            ++frames;
        }
        ASSERT_TRUE(Random::LoadState(draws));  // an empty scene draws nothing
        ASSERT_TRUE(fresh.RequestLoad(next));
        fresh.Frame(kFrameTime);
        ++frames;
        ASSERT_EQ(fresh.activeSceneName(), next);
        const Result alone = play(fresh);

        EXPECT_GT(inRun.distance, 0);
        EXPECT_EQ(alone, inRun) << "in the run " << inRun.distance << " m, " << inRun.coins
                                << " coins; alone " << alone.distance << " m, " << alone.coins
                                << " (results after " << inRun.frames << " and " << alone.frames
                                << " frames)";
    }
}

// Every piece of the levels' world does its part in at least one shipped level, played by
// the default horde: walls of each kind collapse, a structure falls apart, a breakable turns to
// debris, the pickups are taken, a springboard is set, a generator runs its course, a trigger
// digs the buried out, a cut scene plays to its end and a launch stage flies.
TEST_F(LevelScenesTest, EveryPieceOfTheWorldDoesItsPartInSomeLevel) {
    std::map<std::string, std::vector<std::string>> done;  // what -> the levels it happened in
    for (const char* level : {"Level_01", "Level_02", "Level_03"}) {
        SCOPED_TRACE(level);
        FreshProcess();
        size_t cans = 0;
        std::vector<std::pair<const FirstRabbitStage*, float>> stages;
        // Spent effects remove themselves: they are seen while they play.
        const auto effects = [&] {
            for (const Object* root : scene.roots())
                for (const char* fx : {"fx_impact", "fx_core_explosion", "fx_debris_dust"})
                    if (root->name() == fx && root->GetComponent<ParticleSystem>())
                        if (auto& at = done[std::string("effect ") + fx];
                            at.empty() || at.back() != level)
                            at.push_back(level);
        };
        const LevelHandler* l = Play(
            level,
            [&] {
                // What shows no change of its own at the end is there from the start.
                if (!scene.FindObjectsOfType<WallBrick>().empty())
                    done["bricks are marked"].push_back(level);
                if (!scene.FindObjectsOfType<FlyBonus>().empty())
                    done["a bonus floats"].push_back(level);
                if (!scene.FindObjectsOfType<bobbingUFO>().empty())
                    done["a saucer hovers"].push_back(level);
                if (!scene.FindObjectsOfType<RabbitHandler>().empty())
                    done["a stage carries a payload"].push_back(level);
                if (!scene.FindObjectsOfType<ParticleList>().empty())
                    done["emitters are switched together"].push_back(level);
                if (!scene.FindObjectsOfType<Npc_GeneratingPlace>().empty())
                    done["a generator has spawn areas"].push_back(level);
                cans = scene.FindObjectsOfType<LootNitro>().size();
                for (const FirstRabbitStage* s : scene.FindObjectsOfType<FirstRabbitStage>())
                    stages.emplace_back(s, s->transform().position().z);
            },
            effects);
        ASSERT_TRUE(l && l->b_ShowResults);
        const auto note = [&](const char* what, bool happened) {
            if (happened)
                done[what].push_back(level);
        };
        for (const WallTrigers* w : scene.FindObjectsOfType<WallTrigers>()) {
            if (!w->b_EnterTriger)
                continue;
            note("a sliding wall collapsed", w->b_Movable);
            note("a complex wall let its parts go", w->b_ComplexObject && w->m_DeleteObject);
            note("a simple wall lost its model", !w->b_ComplexObject && !w->b_Movable &&
                                                     !w->m_Rigidbody.empty() && !w->m_DeleteObject);
        }
        for (const ComplexDestroyable* c : scene.FindObjectsOfType<ComplexDestroyable>())
            note("a structure fell apart", c->b_EnterTriger);
        for (const Destroyable* d : scene.FindObjectsOfType<Destroyable>())
            note("a breakable was knocked to pieces", d->b_EnterTriger && !d->m_Destroyable);
        for (const DestroyableDebris* d : scene.FindObjectsOfType<DestroyableDebris>())
            note("debris burst apart", !d->b_Explode);
        note("a coin bag was taken", payouts.BagsTaken() > 0);
        for (const BonusJackPod* j : scene.FindObjectsOfType<BonusJackPod>())
            note("a jackpot was lit",
                 j->b_EnterTriger && j->m_JackPod_On.get() && j->m_JackPod_On.get()->activeSelf());
        note("a nitro can was taken", scene.FindObjectsOfType<LootNitro>().size() < cans);
        for (const SpringBoardTrigger* b : scene.FindObjectsOfType<SpringBoardTrigger>())
            note("a springboard was set", b->b_TriggerEnter);
        for (const Npc_Enemy_Generator* g : scene.FindObjectsOfType<Npc_Enemy_Generator>())
            note("a generator ran its course", g->b_TriggerOn && !g->b_Generating &&
                                                   g->i_NumGate > 0 &&
                                                   g->i_GateCounter == g->i_NumGate);
        int generated = 0;
        for (const Npc_AI* npc : scene.FindObjectsOfType<Npc_AI>()) {
            generated += npc->fFullDetectionDist == Npc_Enemy_Generator::kSpawnDetectionDist;
            note("the buried dug out",
                 npc->m_DigOutTrigger && npc->en_NpcAiState != NPC_AI_TOMB_TRIGGER);
        }
        note("generated characters walk the level", generated > 0);
        for (const Npc_Enemy_Trigger* t : scene.FindObjectsOfType<Npc_Enemy_Trigger>())
            note("a trigger was set off", t->b_TriggerOn);
        for (const Npc_EnemyCutScenes* c : scene.FindObjectsOfType<Npc_EnemyCutScenes>())
            note("a cut scene played to its end", c->animationState == nullptr);
        for (const auto& [stage, z] : stages) {
            note("a launch stage flew", stage->transform().position().z > z + 20);
            // Its own events, bound in content, let the payload go.
            note("a launch stage let its payload go", stage->b_RabbitRelease);
        }
        for (const Object* root : scene.roots())
            for (const char* fx : {"fx_impact", "fx_core_explosion", "fx_debris_dust"})
                EXPECT_FALSE(root->name() == fx && root->GetComponent<ParticleSystem>() &&
                             !root->GetComponent<ParticleSystem>()->isPlaying())
                    << fx << " spent and still there";
    }
    for (const char* what : {"a sliding wall collapsed",
                             "a complex wall let its parts go",
                             "a simple wall lost its model",
                             "a structure fell apart",
                             "a breakable was knocked to pieces",
                             "debris burst apart",
                             "a coin bag was taken",
                             "a jackpot was lit",
                             "a nitro can was taken",
                             "a springboard was set",
                             "a generator ran its course",
                             "generated characters walk the level",
                             "the buried dug out",
                             "a trigger was set off",
                             "a cut scene played to its end",
                             "a launch stage flew",
                             "a launch stage let its payload go",
                             "bricks are marked",
                             "a bonus floats",
                             "a saucer hovers",
                             "a stage carries a payload",
                             "emitters are switched together",
                             "a generator has spawn areas",
                             "effect fx_impact",
                             "effect fx_core_explosion",
                             "effect fx_debris_dust"})
        EXPECT_TRUE(done.count(what)) << what << " in no level";
}

// The long level's world at work with a horde that fights back: gunners that walk after a
// defender (as dug-out members do) lob their shots, never with a NaN or infinite velocity;
// dead turrets fall as rag dolls; the camera rig follows the front; and the ground behind is
// taken away and the navmesh built again as the horde goes.
TEST_F(LevelScenesTest, TheLongLevelsWorldWorksUnderAHordeThatFightsBack) {
    ProFile::iQuestState = {};
    ProFile::iQuestState[NPC_ZOMBIE_GUNNER] = 12;
    ProFile::iQuestState[NPC_ZOMBIE_TANK] = 6;
    RegisterAllTypes();
    library = std::make_unique<ContentLibrary>(kContent);
    scene.SetSceneSource(library->SceneSource());
    ASSERT_TRUE(scene.LoadNow("Level_03"));
    payouts.Loaded(scene);
    LevelHandler* l = LevelHandler::instace.get();
    ASSERT_TRUE(l);
    const Object* target = scene.FindByPath("/CameraRig/Target");
    const Object* camera = scene.FindByPath("/CameraRig/Camera");
    const LandScapeHandler* land = scene.FindByPath("/Landscape")->GetComponent<LandScapeHandler>();
    ASSERT_TRUE(target && camera && land);
    l->en_LevelHandlerState = LEVEL_START;
    ASSERT_TRUE(RunUntil([&] { return l->en_LevelHandlerState == LEVEL_PLAY; }, 1));
    Object* gun = scene.FindByPath("/Defenders/BurstA");
    ASSERT_TRUE(gun);
    int walkers = 0;
    for (const Ref<Object>& m : l->m_NpcList)
        if (Npc_AI* npc = m.get()->GetComponent<Npc_AI>(); npc && npc->bUseFarAttack) {
            npc->m_SecondTarget = Ref<Object>(gun);
            npc->en_NpcAiState = NPC_AI_HUNT_WALK;
            npc->fNextShootTime = Time::time + 2;
            ++walkers;
        }
    EXPECT_EQ(walkers, 12);
    std::set<const void*> seen;  // the shots seen in flight
    RunUntil(
        [&] {
            for (const Npc_EnemyBullet* b : scene.FindObjectsOfType<Npc_EnemyBullet>()) {
                if (const Rigidbody* body = b->GetComponent<Rigidbody>()) {
                    const Vec3 v = body->velocity();
                    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
                }
                if (b->launched())
                    seen.insert(b);
            }
            return l->b_ShowResults;
        },
        600);
    ASSERT_TRUE(l->b_ShowResults);
    EXPECT_GT(seen.size(), 5u);
    int dolls = 0;
    for (const RagdollHandler* r : scene.FindObjectsOfType<RagdollHandler>())
        dolls += r->released() && !r->transform().parent();
    EXPECT_GT(dolls, 0);
    EXPECT_GT(target->transform().position().z, 40);
    EXPECT_EQ(camera->transform().position(),
              scene.FindByPath("/CameraRig/Target/Anchor")->transform().position());
    EXPECT_GT(land->i_From, 0);
    EXPECT_GT(land->groundRebuilds(), 1);
    const GameParameter& gp = *GameParameter::instace.get();
    EXPECT_EQ(gp.iCurentCoins, (l->b_NewRecord ? 2 : 1) * l->i_Distance + Payouts());
}

// A horde strong enough reaches the gate at the end and wins by breaking it.
TEST_F(LevelScenesTest, AStrongHordeWinsByBreakingTheGate) {
    ProFile::iQuestState = {};
    ProFile::iQuestState[NPC_ZOMBIE_MONSTER] = 12;
    ProFile::iQuestState[NPC_ZOMBIE_TANK] = 8;
    const LevelHandler* l = Play("Level_01", [] { ProFile::str_PlayerData.iTopScores = 1000; });
    ASSERT_TRUE(l);
    const GameParameter& gp = *GameParameter::instace.get();
    ASSERT_TRUE(l->b_ShowResults);
    ASSERT_TRUE(Gate() && Gate()->bDead);
    EXPECT_EQ(gp.iTotalEnemy, 20);
    int alive = 0;
    for (const Ref<Object>& m : l->m_NpcList)
        alive += !m.get()->GetComponent<Npc_AI>()->bDead;
    EXPECT_GT(alive, 0);
    EXPECT_GT(l->i_Distance, 100);
    EXPECT_EQ(gp.iCurentCoins, l->i_Distance + Payouts());
}

// `horde check` passes the shipped content and refuses a level whose damage factor would
// leave the horde unharmed.
TEST_F(LevelScenesTest, ContentChecksAndRefusesADamageFactorOfZero) {
    RegisterAllTypes();
    const ContentErrors shipped = ContentLibrary(kContent).CheckAll();
    EXPECT_TRUE(shipped.empty()) << shipped.front().ToString();

    const std::filesystem::path copy = dir / "content";
    std::filesystem::copy(kContent, copy, std::filesystem::copy_options::recursive);
    std::ifstream in(copy / "scenes/Level_02.json");
    Json level = Json::parse(in);
    in.close();
    level["objects"][0]["override"]["GameParameter"]["fAdjustment_Damage"] = 0;
    std::ofstream(copy / "scenes/Level_02.json") << level.dump(2);
    const ContentErrors errors = ContentLibrary(copy).CheckAll();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().ToString().find("Level_02.json"), std::string::npos);
    EXPECT_NE(errors.front().ToString().find("fAdjustment_Damage"), std::string::npos);
}

// The way designers play a level: `horde scene` with play pressed before the first frame.
TEST_F(LevelScenesTest, TheSceneCommandPlaysALevelToItsEnd) {
    SceneRunOptions o;
    o.scene = "Level_01";
    o.content = kContent;
    o.dataDir = dir.path();
    o.seconds = 600;
    o.sets = {"/LevelHandler:LevelHandler.en_LevelHandlerState=LEVEL_START"};
    o.until = "/LevelHandler:LevelHandler.b_ShowResults==true";
    o.dumps = {"/GameParameter:GameParameter.iScores", "/GameParameter:GameParameter.iCurentCoins"};
    const SceneRunResult r = RunScene(o);
    ASSERT_EQ(r.exitCode, 0) << r.error;
    EXPECT_TRUE(r.untilMet);
    const int score = r.dump["/GameParameter:GameParameter.iScores"];
    const int coins = r.dump["/GameParameter:GameParameter.iCurentCoins"];
    EXPECT_GT(score, 0);
    EXPECT_GT(coins, 2 * score);
}

}  // namespace

// The same seed gives the same run, and another seed another run: what a replay, a bug report
// and the balance of the levels rely on.
class DeterminismTest : public LevelScenesTest {
  protected:
    // Plays a shipped level from a fresh process state to its results and returns everything
    // the run leaves behind: every object's place, scale and activity, and every designer field
    // of every component (the counters, the score and the coins among them).
    Json PlayToResults(const std::string& name, uint32_t seed) {
        FreshProcess();
        RegisterAllTypes();
        Random::InitState(seed);
        ContentLibrary lib(kContent);
        Scene run;
        run.SetSceneSource(lib.SceneSource());
        std::vector<std::string> errors;
        EXPECT_TRUE(run.LoadNow(name, &errors)) << (errors.empty() ? "" : errors.front());
        LevelHandler* l = LevelHandler::instace.get();
        if (!l)
            return nullptr;
        l->en_LevelHandlerState = LEVEL_START;
        for (int frame = 0; frame < 600 * 60 && !l->b_ShowResults; ++frame)
            run.Frame(1 / 60.0f);
        EXPECT_TRUE(l->b_ShowResults);
        Json all = Json::array();
        for (const Object* root : run.roots())
            Snapshot(*root, "", all);
        return all;
    }
    static void Snapshot(const Object& o, const std::string& parent, Json& out) {
        const std::string path = parent + "/" + o.name();
        const Transform& t = o.transform();
        const Quat q = t.rotation();
        Json fields = Json::object();
        for (const auto& c : o.components())
            if (const ComponentType* type = ComponentRegistry::Get().Find(c->typeName()))
                for (const FieldInfo& f : type->fields)
                    fields[c->typeName() + "." + f.name] = f.get(*c);
        out.push_back({{"path", path},
                       {"active", o.activeInHierarchy()},
                       {"position", Codec<Vec3>::Write(t.position())},
                       {"rotation", {q.x, q.y, q.z, q.w}},
                       {"scale", Codec<Vec3>::Write(t.localScale)},
                       {"fields", std::move(fields)}});
        for (const Transform* child : t.children())
            Snapshot(child->gameObject(), path, out);
    }
};

TEST_F(DeterminismTest, TheSameSeedPlaysTheSameRunAndAnotherSeedAnother) {
    const Json first = PlayToResults("Level_03", 5);
    const Json again = PlayToResults("Level_03", 5);
    ASSERT_TRUE(first.is_array() && again.is_array());
    ASSERT_EQ(first.size(), again.size());
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], again[i]) << "first difference at " << first[i]["path"];

    const Json other = PlayToResults("Level_03", 6);
    EXPECT_NE(first, other);
}
