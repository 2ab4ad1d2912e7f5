// Levels that could never end: scores out of the range of an int, a horde that stands still
// for good, and member templates that `horde check` refuses because of it.
#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>

#include "app/Types.h"
#include "platform/content/Library.h"
#include "support/GameFixture.h"

using namespace horde;
using namespace horde::test;

namespace {

const std::filesystem::path kContent = std::filesystem::path(HORDE_SOURCE_DIR) / "content";

class LevelEndTest : public GameTest {
  protected:
    // Five members that cannot move (no agent, no ground), sent running. Each has the
    // animation state that times its strikes: without one a member never lands a blow.
    LevelHandler& Playing() {
        gp = &Params();
        LevelHandler& l = Level({std::make_shared<CodeTemplate>("drinker", [](Object& o) {
            o.SetTag("Enemy");
            o.AddComponent<Npc_AI>();
            Animate(o);
        })});
        Frame();
        l.en_LevelHandlerState = LEVEL_START;
        Frame();
        EXPECT_EQ(l.en_LevelHandlerState, LEVEL_PLAY);
        return l;
    }
    static Transform& At(LevelHandler& l, int i) { return l.m_NpcList[i].get()->transform(); }
    GameParameter* gp = nullptr;
};

// Far beyond the range of an int, or not a number at all, the furthest z still gives a score:
// the nearest end of the range, or nothing. The coins stop at the end of the range too.
TEST_F(LevelEndTest, AScoreOutOfRangeSaturates) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        float z;  // of member 0; the others stand at z = -1
        int score;
        int coins;  // a new record (the default profile has none) pays twice
    };
    for (const Case c : {Case{3e9f, INT_MAX, INT_MAX}, Case{kInf, INT_MAX, INT_MAX},
                         Case{2147483520.0f, 2147483520, INT_MAX}, Case{-kInf, INT_MIN, INT_MIN},
                         Case{std::nanf(""), 0, 0}}) {
        SCOPED_TRACE(c.z);
        FreshProcess();
        Scene s;
        gp = &s.CreateObject("GameParameter").AddComponent<GameParameter>();
        LevelHandler& l = s.CreateObject("LevelHandler").AddComponent<LevelHandler>();
        l.m_NpcPrefabsList = {MemberTemplate("drinker")};
        s.Frame(1 / 60.0f);
        l.en_LevelHandlerState = LEVEL_PLAY;
        for (int i = 1; i < 5; ++i)
            At(l, i).SetPosition({0, 0, -1});
        At(l, 0).SetPosition({0, 0, c.z});
        gp->iDeathEnemyCounter = gp->iTotalEnemy;
        s.Frame(1 / 60.0f);
        EXPECT_EQ(l.en_LevelHandlerState, LEVEL_WIN);
        EXPECT_EQ(l.i_Distance, c.score);
        EXPECT_EQ(gp->iScores, c.score);
        EXPECT_EQ(gp->iCurentCoins, c.coins);
    }
}

// A horde that can reach nothing (here: members without legs) ends its level 60 s of game
// time after its last sign of life, scored as on the last death, with one log line. Moving,
// striking or being struck is a sign of life; shuffling on the spot is not.
struct StallCase {
    const char* name;
    void (*live)(LevelHandler&, int n);  // the n-th sign, at 20, 40, 60 and 80 s into play
    float lastSign;                      // seconds into play of the last that counts
};
const StallCase kStallCases[] = {
    {"still", [](LevelHandler&, int) {}, 0},
    {"shuffling",
     [](LevelHandler& l, int n) {
         Transform& t = l.m_NpcList[2].get()->transform();
         t.SetPosition(t.position() + Vec3{n % 2 ? 0.4f : -0.4f, 0, 0});
     },
     0},
    {"moving",
     [](LevelHandler& l, int n) {
         l.m_NpcList[2].get()->transform().SetPosition({0, 0, -2.0f * n});
     },
     80},
    {"struck",
     [](LevelHandler& l, int) {
         l.m_NpcList[3].get()->GetComponent<Npc_AI>()->GetDamage(1, false);
     },
     80},
    // One strike on a crate that breaks at once and deals nothing back, so the striker takes
    // no damage and walks on (nowhere) after it.
    {"striking",
     [](LevelHandler& l, int n) {
         Object& crate = l.scene().CreateObject("Crate" + std::to_string(n));
         ObstacleHandler& o = crate.AddComponent<ObstacleHandler>();
         o.fLifePoints = 1;
         o.fDemagePoints = 0;
         l.m_NpcList[4].get()->GetComponent<Npc_AI>()->SetObstacleAttack(crate,
                                                                         TARGET_TYPE_OBSATCLE);
     },
     80},
};

void PrintTo(const StallCase& c, std::ostream* os) {
    *os << c.name;
}

class StallTest : public LevelEndTest, public testing::WithParamInterface<StallCase> {};

TEST_P(StallTest, AHordeStillForSixtySecondsEndsTheLevel) {
    const StallCase& c = GetParam();
    LogCapture log;
    LevelHandler& l = Playing();
    At(l, 0).SetPosition({0, 0, 7.5f});
    const float start = Time::time;
    int signs = 0;
    auto playing = [&] { return l.en_LevelHandlerState == LEVEL_PLAY; };
    while (playing() && Time::time < start + 200) {
        if (signs < 4 && Time::time >= start + 20.0f * (signs + 1))
            c.live(l, ++signs);
        Frame();
    }
    ASSERT_FALSE(playing());
    const float ended = Time::time - start;
    EXPECT_GE(ended, c.lastSign + 60) << "ended after " << ended << " s";
    EXPECT_LE(ended, c.lastSign + 62) << "ended after " << ended << " s";
    EXPECT_EQ(l.i_Distance, 7);
    EXPECT_EQ(gp->iScores, 7);
    EXPECT_LT(gp->iDeathEnemyCounter, gp->iTotalEnemy);
    size_t lines = 0;
    for (const std::string& line : log.lines())
        lines += line.find("level ends") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}

INSTANTIATE_TEST_SUITE_P(Signs, StallTest, testing::ValuesIn(kStallCases),
                         [](const auto& info) { return std::string(info.param.name); });

// `horde check` refuses a member template that would hold its level open for ever, naming the
// level, the entry of the template list, and what is missing.
TEST_F(LevelEndTest, CheckRefusesMemberTemplatesThatCouldNeverEndALevel) {
    RegisterAllTypes();
    struct Case {
        const char* name;
        std::function<void(Json& medic)> spoil;
        const char* says;
    };
    auto components = [](Json& node, const char* type) -> Json& {
        Json& list = node["components"];
        for (Json& c : list)
            if (c["type"] == type)
                return c;
        return list;
    };
    auto drop = [](Json& node, const char* type) {
        Json& list = node["components"];
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]["type"] == type)
                list.erase(i);
    };
    const Case cases[] = {
        {"no member behaviour", [&](Json& m) { drop(m, "Npc_AI"); }, "has no Npc_AI"},
        {"no animation state", [&](Json& m) { drop(m["children"][0], "Npc_EnemyManager"); },
         "has no Npc_EnemyManager"},
        {"no animation", [&](Json& m) { drop(m["children"][0], "Animation"); }, "has no Animation"},
        {"an attack clip it lacks",
         [&](Json& m) {
             components(m["children"][0], "Npc_EnemyManager")["attack_02"]["s_AnimationName"] =
                 "zombie_kick";
         },
         "attack_02 names the clip \"zombie_kick\""},
        {"a far attack without a clip",
         [&](Json& m) {
             components(m, "Npc_AI")["bUseFarAttack"] = true;
             components(m["children"][0], "Npc_EnemyManager")["far_attack_01"]["s_AnimationName"] =
                 "";
         },
         "far_attack_01 names no clip"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path copy = dir / ("content" + std::to_string(n++));
        std::filesystem::copy(kContent, copy, std::filesystem::copy_options::recursive);
        const std::filesystem::path medic = copy / "prefabs/zombie_medic.json";
        std::ifstream in(medic);
        Json m = Json::parse(in);
        in.close();
        c.spoil(m);
        std::ofstream(medic) << m.dump(2);

        // Every level is refused: the first three list the members themselves, the later
        // ones place the level_handler template, which is refused on its own as well.
        const ContentErrors errors = ContentLibrary(copy).CheckAll();
        std::set<std::string> refused;
        for (const ContentError& e : errors) {
            const std::string file = std::filesystem::path(e.file).filename().string();
            const bool listsThem = file == "level_handler.json" || file == "Level_01.json" ||
                                   file == "Level_02.json" || file == "Level_03.json";
            EXPECT_EQ(e.pointer, listsThem ? (file == "level_handler.json"
                                                  ? "/components/0/m_NpcPrefabsList/1"
                                                  : "/objects/1/components/0/m_NpcPrefabsList/1")
                                           : "/objects/1/prefab")
                << e.ToString();
            EXPECT_NE(e.message.find("\"zombie_medic\""), std::string::npos) << e.message;
            EXPECT_NE(e.message.find(c.says), std::string::npos) << e.message;
            EXPECT_TRUE(refused.insert(file).second) << "twice: " << e.ToString();
        }
        std::set<std::string> expected{"level_handler.json"};
        for (const auto& f : std::filesystem::directory_iterator(kContent / "scenes"))
            if (f.path().filename().string().rfind("Level_", 0) == 0)
                expected.insert(f.path().filename().string());
        EXPECT_EQ(refused, expected);
    }
}

}  // namespace
