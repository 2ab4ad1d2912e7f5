// The campaign's balance as the bots play it from a new profile: a player who never buys wins
// the first levels and none after the sixth; a horde grown by the cheapest cards wins most goals
// and pays for them in members; the best value per coin wins them all; nobody hoards coins.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "PlaySim.h"
#include "app/Paths.h"
#include "app/SimRowChecks.h"
#include "platform/content/Library.h"

using namespace horde;

namespace {

SimResult Sim(SimBot bot, int levels) {
    return test::PlaySim(bot, levels);
}

// The lowest price of a member card, as the shipped interface sells them.
int CheapestCard() {
    ContentLibrary lib(DefaultContentDir());
    ContentErrors errors;
    const auto ui = lib.ReadJson("ui/Interface.json", errors);
    int cheapest = INT_MAX;
    const std::function<void(const Json&)> walk = [&](const Json& o) {
        for (const Json& c : o.value("components", Json::array()))
            if (c.value("type", "") == "UI_RewardCard" && !c.value("b_Reward", false))
                cheapest = std::min(cheapest, c.value("i_CardCost", INT_MAX));
        for (const Json& child : o.value("children", Json::array()))
            walk(child);
    };
    if (ui)
        walk(*ui);
    return cheapest;
}

// No bot ends the campaign sitting on more than this: the coins are there to be spent.
constexpr int kMostUnspent = 3000;

TEST(Balance, APlayerWhoNeverBuysWinsTheFirstLevelsAndNoneAfterTheSixth) {
    const SimResult r = Sim(SimBot::Saver, 24);
    ASSERT_EQ(r.exitCode, 0) << r.error;
    ASSERT_EQ(r.levels.size(), 24u);
    EXPECT_EQ(SimFaults(r.levels), std::vector<std::string>{});
    for (const SimLevel& l : r.levels) {
        SCOPED_TRACE(l.scene);
        EXPECT_EQ(l.horde, 5);
        EXPECT_EQ(l.alive + l.fallen, l.horde);
        if (l.level <= 3) {
            EXPECT_TRUE(l.goalFell) << "the first levels fall to the horde a new player has";
        } else if (l.level > 6) {
            EXPECT_FALSE(l.goalFell) << "later goals need cards";
        }
    }
    const int cheapest = CheapestCard();
    ASSERT_LT(cheapest, INT_MAX);
    EXPECT_GT(r.levels[0].totalCoins, cheapest) << "a card is within reach after the first level";
    EXPECT_LE(r.levels.back().totalCoins, kMostUnspent) << "all it earned, never spent";
}

// The first twelve levels, which hold both goals the cheapest cards cannot take (the barn and
// the town hall, each behind a barrier gate). The cheapest cards win most goals but not every
// one (at most one in six stands), and from the seventh level on a level takes a fifth to seven
// tenths of the horde on average: the goals strike back at every blow. The best value per coin
// with the videos wins every goal, and where the cheapest cards fall short it goes further.
TEST(Balance, TheCheapestCardsWinMostGoalsAndTheBestValueWinsThemAll) {
    constexpr int kLevels = 12;
    const SimResult next = Sim(SimBot::Next, kLevels);
    const SimResult greedy = Sim(SimBot::Greedy, kLevels);
    ASSERT_EQ(next.exitCode, 0) << next.error;
    ASSERT_EQ(greedy.exitCode, 0) << greedy.error;
    ASSERT_EQ(next.levels.size(), static_cast<size_t>(kLevels));
    ASSERT_EQ(greedy.levels.size(), static_cast<size_t>(kLevels));
    EXPECT_EQ(SimFaults(next.levels), std::vector<std::string>{});
    EXPECT_EQ(SimFaults(greedy.levels), std::vector<std::string>{});
    int stood = 0;
    double share = 0;  // of the horde fallen, summed from the seventh level on
    int counted = 0;
    for (size_t i = 0; i < next.levels.size(); ++i) {
        const SimLevel& n = next.levels[i];
        const SimLevel& g = greedy.levels[i];
        SCOPED_TRACE(n.scene);
        EXPECT_EQ(n.alive + n.fallen, n.horde);
        EXPECT_TRUE(g.goalFell) << "the best value wins every goal";
        EXPECT_LE(n.totalCoins, kMostUnspent);
        EXPECT_LE(g.totalCoins, kMostUnspent);
        if (!n.goalFell) {
            ++stood;
            EXPECT_GT(g.distance, n.distance) << "where the cheapest cards fall short";
        }
        if (n.level >= 7) {
            share += static_cast<double>(n.fallen) / n.horde;
            ++counted;
        }
    }
    EXPECT_GE(stood, 1) << "some goal stands against the cheapest cards";
    EXPECT_LE(stood * 6, kLevels);
    ASSERT_GT(counted, 0);
    EXPECT_GE(share / counted, 0.2);
    EXPECT_LE(share / counted, 0.7);
    EXPECT_GT(next.levels.back().horde, 5 * next.levels.front().horde)
        << "the cards grow the horde";
}

}  // namespace
