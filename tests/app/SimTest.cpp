// `horde sim`: the bots play whole levels by taps, the same seed gives the same rows, every
// row keeps the campaign's rules, the saver never buys, the greedy bot takes the rewarded
// videos; the command's arguments.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>

#include "PlaySim.h"
#include "app/Paths.h"
#include "app/Sim.h"
#include "app/SimRowChecks.h"
#include "platform/audio/AudioClip.h"
#include "platform/content/Registry.h"
#include "support/TempDir.h"

using namespace horde;

namespace horde {
void PrintTo(SimBot bot, std::ostream* os) {
    *os << ToString(bot);
}
}  // namespace horde

namespace {

SimResult Sim(SimBot bot, int levels, uint32_t seed = 1, AdsPolicy ads = AdsPolicy::Finish) {
    return test::PlaySim(bot, levels, seed, ads);
}

std::vector<std::tuple<std::string, int, int, int, int, int, bool, int>> Rows(const SimResult& r) {
    std::vector<std::tuple<std::string, int, int, int, int, int, bool, int>> rows;
    for (const SimLevel& l : r.levels)
        rows.emplace_back(l.scene, l.horde, l.distance, l.levelCoins, l.totalCoins, l.record,
                          l.newRecord, l.cardsBought);
    return rows;
}

TEST(Sim, TheSameSeedPlaysTheSameRowsAndTheNextBotGrowsItsHorde) {
    const SimResult a = Sim(SimBot::Next, 2);
    ASSERT_EQ(a.exitCode, 0) << a.error;
    ASSERT_EQ(a.levels.size(), 2u);
    EXPECT_EQ(Rows(a), Rows(Sim(SimBot::Next, 2)));
    EXPECT_EQ(a.levels[0].scene, "Level_01");
    EXPECT_EQ(a.levels[0].horde, 5);
    EXPECT_EQ(a.levels[0].distance, 102) << "the first level as a new player plays it";
    EXPECT_EQ(a.levels[0].levelCoins, 734);
    EXPECT_GT(a.levels[1].cardsBought, 0);
    EXPECT_EQ(a.levels[1].horde, 5 + a.levels[1].cardsBought) << "every card is one more member";
    EXPECT_EQ(a.levels[1].totalCoins - a.levels[1].levelCoins,
              a.levels[0].totalCoins - 75 * a.levels[1].cardsBought)
        << "the cheapest card, the drinker, each time";
    EXPECT_EQ(a.levels[1].coinsSpent, 75 * a.levels[1].cardsBought) << "what the cards took";
    EXPECT_EQ(a.levels[1].cardsByKind[0], a.levels[1].cardsBought) << "all of them drinkers";
    EXPECT_GT(a.simulatedSeconds, a.levels[0].seconds);
}

TEST(Sim, TheSaverNeverBuysAndTheGreedyBotWatchesTheVideos) {
    const uint64_t renders = AudioClip::rendersSoFar();
    const SimResult saver = Sim(SimBot::Saver, 2);
    ASSERT_EQ(saver.exitCode, 0) << saver.error;
    EXPECT_EQ(AudioClip::rendersSoFar(), renders) << "headless, no clip is ever rendered";
    for (const SimLevel& l : saver.levels) {
        EXPECT_EQ(l.cardsBought, 0);
        EXPECT_EQ(l.horde, 5);
    }
    EXPECT_EQ(saver.levels[1].totalCoins - saver.levels[1].levelCoins, saver.levels[0].totalCoins);

    const SimResult greedy = Sim(SimBot::Greedy, 2);
    ASSERT_EQ(greedy.exitCode, 0) << greedy.error;
    const SimLevel& first = greedy.levels[0];
    const SimLevel& second = greedy.levels[1];
    EXPECT_EQ(first.levelCoins, 734);
    // Four times the first level's coins went in, less the cards bought with them.
    EXPECT_LT(second.totalCoins - second.levelCoins, 4 * first.levelCoins);
    EXPECT_GT(second.cardsBought, 0);
    // Each member bought is counted by its kind.
    EXPECT_EQ(std::accumulate(second.cardsByKind.begin(), second.cardsByKind.end(), 0),
              second.horde - first.horde);
    for (const SimLevel& l : greedy.levels) {
        SCOPED_TRACE(l.scene);
        EXPECT_EQ(l.alive + l.fallen, l.horde);
        EXPECT_GT(l.road, l.distance - 10) << "the road ends at the main target";
        EXPECT_GT(l.guns, 0);
        EXPECT_GT(l.goalLife, 0);
        EXPECT_EQ(l.goalFell, l.alive > 0) << "a level ends with members standing only by its goal";
    }

    const SimResult skipped = Sim(SimBot::Greedy, 2, 1, AdsPolicy::Skip);
    ASSERT_EQ(skipped.exitCode, 0) << skipped.error;
    EXPECT_LT(skipped.levels[1].horde, second.horde) << "a skipped video pays no bonus to spend";
}

// Each bot plays the first three levels twice from a new profile with the same seed: every row
// keeps the campaign's rules, and the second run prints the rows of the first.
class SimBots : public testing::TestWithParam<SimBot> {};

TEST_P(SimBots, ThreeLevelsKeepTheRulesAndPlayTheSameTwice) {
    const SimResult first = Sim(GetParam(), 3);
    ASSERT_EQ(first.exitCode, 0) << first.error;
    ASSERT_EQ(first.levels.size(), 3u);
    EXPECT_EQ(SimFaults(first.levels), std::vector<std::string>{});
    const SimResult second = Sim(GetParam(), 3);
    ASSERT_EQ(second.exitCode, 0) << second.error;
    EXPECT_EQ(Rows(second), Rows(first));
    ASSERT_EQ(second.levels.size(), first.levels.size());
    for (size_t i = 0; i < first.levels.size(); ++i)
        EXPECT_EQ(second.levels[i].seconds, first.levels[i].seconds) << first.levels[i].scene;
}

INSTANTIATE_TEST_SUITE_P(Bots, SimBots,
                         testing::Values(SimBot::Next, SimBot::Greedy, SimBot::Saver),
                         [](const testing::TestParamInfo<SimBot>& p) {
                             return std::string(ToString(p.param));
                         });

// The greedy bot's look at a member's worth read the template as raw JSON, and a text where a
// number belongs ended the program with an uncaught exception.
TEST(Sim, ATemplateThatContentRefusesIsAContentErrorWithItsPlace) {
    const struct {
        const char* field;
        const char* value;
    } cases[] = {{"fLifePoints", R"("many")"}, {"fDemagePoints", "[10]"}};
    for (const auto& c : cases) {
        test::TempDir content, data;
        std::filesystem::copy(DefaultContentDir(), content.path(),
                              std::filesystem::copy_options::recursive);
        const std::string file = content / "prefabs/zombie_drinker.json";
        Json j = Json::parse(std::ifstream(file));
        j["components"][3][c.field] = Json::parse(c.value);
        std::ofstream(file) << j.dump(1);
        SimOptions o;
        o.content = content.path();
        o.dataDir = data.path();
        o.levels = 1;
        const SimResult r = RunSim(o);
        EXPECT_EQ(r.exitCode, 1) << c.field;
        EXPECT_NE(r.error.find(file + ": /components/3/" + c.field + ": "), std::string::npos)
            << r.error;
        EXPECT_TRUE(r.levels.empty()) << c.field;
    }
}

// The object at `path` ("Interface/Fader/FadeOut") of an interface file, or null.
Json* FindObject(Json& root, const std::string& path) {
    Json* at = &root;
    std::stringstream names(path);
    std::string name;
    std::getline(names, name, '/');
    if (root.value("name", "") != name)
        return nullptr;
    while (std::getline(names, name, '/')) {
        Json* child = nullptr;
        for (Json& c : (*at)["children"])
            if (c.value("name", "") == name)
                child = &c;
        if (!child)
            return nullptr;
        at = child;
    }
    return at;
}

// A level that never lets the bot go on ends the run when its watch runs out, and says how: a
// results button that calls nothing, which the greedy bot taps at every frame after the row is
// printed; a fade-out that fades in again, so the level loads again and again before its
// results. Each ran for ever.
TEST(Sim, ALevelThatNeverGoesOnEndsTheRunWhenItsWatchRunsOut) {
    const struct {
        const char* object;  // in the interface
        const char* component;
        const char* field;
        const char* value;
        size_t rows;
        const char* error;
    } cases[] = {
        {"Interface/ResultsWin/Card/Reward", "Button", "onClick", "[]", 1,
         "Level_01: no next level 180 s after its results (in Level_01)"},
        {"Interface/Fader/FadeOut", "TweenAlpha", "onFinished",
         R"([{"bind": "..", "component": "UI_ScreenFader", "method": "SetFadeIn"}])", 0,
         "Level_01: no results 180 s after its load (loaded again "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        test::TempDir content, data;
        std::filesystem::copy(DefaultContentDir(), content.path(),
                              std::filesystem::copy_options::recursive);
        const std::string file = content / "ui/Interface.json";
        Json j = Json::parse(std::ifstream(file));
        Json* object = FindObject(j, c.object);
        ASSERT_TRUE(object);
        bool edited = false;
        for (Json& component : (*object)["components"])
            if (component.value("type", "") == c.component) {
                component[c.field] = Json::parse(c.value);
                edited = true;
            }
        ASSERT_TRUE(edited);
        std::ofstream(file) << j.dump(1);
        SimOptions o;
        o.content = content.path();
        o.dataDir = data.path();
        o.levels = 2;
        o.bot = SimBot::Greedy;
        const SimResult r = RunSim(o);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
        EXPECT_EQ(r.levels.size(), c.rows);
    }
}

TEST(Sim, BotNames) {
    SimBot b = SimBot::Saver;
    EXPECT_TRUE(ParseSimBot("greedy", b));
    EXPECT_EQ(b, SimBot::Greedy);
    EXPECT_FALSE(ParseSimBot("Greedy", b));
    EXPECT_EQ(b, SimBot::Greedy);
    EXPECT_STREQ(ToString(SimBot::Next), "next");
}

}  // namespace
