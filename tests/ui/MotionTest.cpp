// What the shipped interface draws on its way to a new figure, played by taps: the balances
// count down after a purchase, a payout's coin flies into the HUD's counter before the counter
// counts it in, and the results count their figures up from 0 and mark only a new record. The
// labels' texts are the true figures all along; only what is drawn moves, and it settles.
#include "ShippedGameFixture.h"
#include "platform/render/ParticleSystem.h"
#include "ui/CoinFlight.h"

using namespace horde;
using namespace horde::test;

namespace {

class MotionTest : public ShippedGameTest {
  protected:
    void StartWith(int coins, int best) {
        StartGame([coins, best] {
            ProFile::str_PlayerData.iCoins = coins;
            ProFile::str_PlayerData.iTopScores = best;
        });
    }
    const Label& LabelAt(const std::string& path) const {
        const Object* o = scene->FindByPath(path);
        const Label* l = o ? o->GetComponent<Label>() : nullptr;
        EXPECT_NE(l, nullptr) << path;
        static const Label none;
        return l ? *l : none;
    }
    // What the window draws of the label at `path`, as a number.
    long long Drawn(const std::string& path) const { return std::stoll(LabelAt(path).drawnText()); }
    void Play() { ASSERT_EQ(Tap("/Interface/MainMenu"), ""); }
    bool ResultsOpen() const {
        const LevelHandler* l = LevelHandler::instace.get();
        return l && l->b_ShowResults;
    }
    // Particle emitters standing where the horde's last spawned member stands.
    int PuffsAtTheNewestMember() const {
        const LevelHandler* level = LevelHandler::instace.get();
        const Object* newest =
            level && !level->m_NpcList.empty() ? level->m_NpcList.back().get() : nullptr;
        EXPECT_NE(newest, nullptr);
        if (!newest)
            return 0;
        int n = 0;
        for (const ParticleSystem* p : scene->FindObjectsOfType<ParticleSystem>())
            n += glm::distance(p->transform().position(), newest->transform().position()) < 0.01f;
        return n;
    }
    static Vec2 Centre(const Widget& w) {
        const Rect& r = w.worldRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }

    const std::string hud = "/Interface/Hud/Coins/Value";
};

TEST_F(MotionTest, APurchaseCountsTheBalancesDownToTheCoinsLeft) {
    StartWith(500, 0);
    ToTheMainMenu();
    ASSERT_EQ(Tap("/Interface/MainMenu/CardsButton"), "");
    Run(1.5f);
    const std::string balance = "/Interface/Cards/Card/Balance/Value";
    ASSERT_EQ(Drawn(balance), 500);
    ASSERT_EQ(Tap("/Interface/Cards/Card/Grid/Drinker"), "");
    Run(0.2f);
    EXPECT_EQ(Text(balance), "425") << "the text is the balance at once";
    EXPECT_EQ(Text(hud), "425");
    EXPECT_GT(Drawn(balance), 425) << "on its way down";
    EXPECT_LT(Drawn(balance), 500);
    Run(1.5f);
    EXPECT_EQ(Drawn(balance), 425);
    EXPECT_EQ(Drawn(hud), 425);

    // Back in sight of the standing horde, a puff where its newest member stands, and none
    // while the panel covered it.
    EXPECT_EQ(PuffsAtTheNewestMember(), 0);
    const std::string board = "/Interface/MainMenu/Board/Coins/Value";
    ASSERT_EQ(Tap("/Interface/Cards/Card/Close"), "");
    Frame();
    Frame();
    EXPECT_EQ(PuffsAtTheNewestMember(), 1);

    // The board was out of sight meanwhile: it counts down once it is shown again.
    Run(0.2f);
    EXPECT_EQ(Text(board), "425");
    EXPECT_GT(Drawn(board), 425);
    Run(1.0f);
    EXPECT_EQ(Drawn(board), 425);
}

TEST_F(MotionTest, APayoutsCoinFliesIntoTheCounterWhichCountsItInAfterwards) {
    StartWith(0, 0);
    ToTheMainMenu();
    Play();
    const GameParameter* gp = GameParameter::instace.get();
    ASSERT_NE(gp, nullptr);
    const auto* flight = scene->FindByPath("/Interface/CoinFlight")->GetComponent<UI_CoinFlight>();
    ASSERT_NE(flight, nullptr);
    ASSERT_TRUE(RunUntil(
        [&] {
            return LevelHandler::instace.get()->en_LevelHandlerState == LEVEL_PLAY &&
                   flight->Flying() == 0;
        },
        10));
    const int before = gp->iCurentCoins;
    ASSERT_TRUE(RunUntil([&] { return gp->iCurentCoins > before; }, 60)) << "no payout";
    Frame();

    // Its coin, followed to its landing: it ends on the counter's icon, which swells.
    const Object* coin = nullptr;
    for (int i = 0; i < 8 && !coin; ++i) {
        const Object* c =
            scene->FindByPath("/Interface/CoinFlight/C" + std::to_string(i) + "/Coin");
        if (c && c->activeInHierarchy())
            coin = c;
    }
    ASSERT_NE(coin, nullptr);
    const Widget& icon = *scene->FindByPath("/Interface/Hud/Coins/Icon")->GetComponent<Widget>();
    const Vec2 start = Centre(*coin->GetComponent<Widget>());
    Vec2 last = start;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!coin->activeInHierarchy())
                return true;
            last = Centre(*coin->GetComponent<Widget>());
            return false;
        },
        2));
    const Rect& target = icon.worldRect();
    EXPECT_GT(last.y - start.y, 300) << "it flew up";
    EXPECT_NEAR(last.x, target.x + target.w / 2, target.w) << "onto the icon";
    EXPECT_NEAR(last.y, target.y + target.h / 2, target.h);
    EXPECT_TRUE(icon.GetComponent<TweenScale>()->enabled()) << "the icon swells as it lands";

    // Whenever the counter's balance changes from rest, what it draws waits for the coin's
    // flight, then counts its way there.
    ASSERT_TRUE(RunUntil([&] { return LabelAt(hud).drawnText() == LabelAt(hud).text; }, 10));
    const std::string rest = Text(hud);
    ASSERT_TRUE(RunUntil([&] { return Text(hud) != rest; }, 60)) << "the balance never changed";
    Run(0.4f);
    EXPECT_EQ(LabelAt(hud).drawnText(), rest) << "nothing counted before the coin is there";
    ASSERT_TRUE(RunUntil([&] { return LabelAt(hud).drawnText() != rest; }, 1));
    EXPECT_GT(Drawn(hud), std::stoll(rest));

    // Once the payouts are over, the counter draws the balance it holds.
    ASSERT_TRUE(RunUntil([&] { return ResultsOpen(); }, 120));
    EXPECT_EQ(LabelAt(hud).drawnText(), LabelAt(hud).text);
}

TEST_F(MotionTest, TheResultsCountTheirFiguresUpAndMarkOnlyANewRecord) {
    const std::string card = "/Interface/ResultsWin/Card/";
    struct Case {
        const char* name;
        int best;
        bool record;
    } const cases[] = {{"a first level is a record", 0, true},
                       {"below the best distance", 100000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(0, c.best);
        ToTheMainMenu();
        Play();
        ASSERT_TRUE(RunUntil([&] { return ResultsOpen(); }, 120));
        const GameParameter* gp = GameParameter::instace.get();
        const int coins = gp->iCurentCoins, distance = gp->iScores;
        ASSERT_GT(coins, 0);
        Run(0.2f);
        EXPECT_EQ(Text(card + "Coins/Value"), std::to_string(coins));
        EXPECT_EQ(Drawn(card + "Coins/Value"), 0) << "counted up from 0";
        EXPECT_EQ(Shown((card + "Record").c_str()), c.record);
        Run(0.6f);
        EXPECT_GT(Drawn(card + "Coins/Value"), 0);
        EXPECT_LT(Drawn(card + "Coins/Value"), coins);
        Run(1.0f);
        EXPECT_EQ(Drawn(card + "Coins/Value"), coins) << "the coins the level banks";
        EXPECT_EQ(Drawn(card + "Triple/Value"), 3 * static_cast<long long>(coins))
            << "what the video adds";
        EXPECT_EQ(Drawn(card + "Distance/Value"), distance);
        EXPECT_EQ(Shown((card + "Record").c_str()), c.record);
    }
}

}  // namespace
