// The campaign's balance as the bots play it from a new profile: a player who never buys wins
// the first levels and none after the sixth; a horde grown by the cheapest cards wins most goals
// and pays for them in members.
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
}

// The cheapest cards win most goals but not every one (at most one in six stands, as four of the
// campaign's twenty-four), and from the seventh level on a level takes a fifth to seven tenths of
// the horde on average: the goals strike back at every blow.
TEST(Balance, TheCheapestCardsWinMostGoalsAndPayInMembers) {
    const SimResult r = Sim(SimBot::Next, 8);
    ASSERT_EQ(r.exitCode, 0) << r.error;
    ASSERT_EQ(r.levels.size(), 8u);
    EXPECT_EQ(SimFaults(r.levels), std::vector<std::string>{});
    int stood = 0;
    double share = 0;  // of the horde fallen, summed from the seventh level on
    int counted = 0;
    for (const SimLevel& l : r.levels) {
        SCOPED_TRACE(l.scene);
        EXPECT_EQ(l.alive + l.fallen, l.horde);
        stood += l.goalFell ? 0 : 1;
        if (l.level >= 7) {
            share += static_cast<double>(l.fallen) / l.horde;
            ++counted;
        }
    }
    EXPECT_GE(stood, 1) << "some goal stands against the cheapest cards";
    EXPECT_LE(stood * 6, static_cast<int>(r.levels.size()));
    ASSERT_GT(counted, 0);
    EXPECT_GE(share / counted, 0.2);
    EXPECT_LE(share / counted, 0.7);
    EXPECT_GT(r.levels.back().horde, 5 * r.levels.front().horde) << "the cards grow the horde";
}

}  // namespace
