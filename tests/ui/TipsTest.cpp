// The one-time tips, the market and the level music on the shipped content, driven by taps
// through the hit test as a player would: each tip shows at its moment in play, once per
// profile (a saved and reloaded profile never sees it again), never with the tips switched off;
// the market sells a unit only below the coins held; the music fades out on the pause panel's
// main-menu button.
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "ShippedGameFixture.h"
#include "defenders/GunTurret_AI.h"
#include "platform/audio/AudioSource.h"
#include "sfx/LevelMusic.h"
#include "ui/Tips.h"
#include "world/Destroyable.h"
#include "world/ObstacleHandler.h"
#include "world/Pickups.h"
#include "world/WallTrigers.h"

using namespace horde;
using namespace horde::test;

namespace {

class ShippedTipsTest : public ShippedGameTest {
  protected:
    // The name of the tip on show ("" for none).
    std::string TipOnShow() const {
        const Object* tips = scene->FindByPath("/Interface/Tips");
        if (!tips)
            return "(no tips)";
        for (const Transform* c : tips->transform().children())
            if (c->gameObject().activeInHierarchy())
                return c->gameObject().name();
        return "";
    }
    static std::set<int> FlagsSet() {
        std::set<int> set;
        for (int k = 0; k < 9; ++k)
            if (*HelpfulFlag(k) == 1)
                set.insert(k);
        return set;
    }
};

// Counts of what a tip's moment is in play: every crate, wall and obstacle down, every shot
// left a turret's volley, every nitro can taken, whether play runs and a results panel is shown.
struct Moments {
    int crates = 0, walls = 0, obstacles = 0, shots = 0, nitros = 0;
    bool playing = false, results = false, menu = false;
};

class TipMomentsTest : public ShippedTipsTest {
  protected:
    Moments Now() const {
        Moments m;
        for (const Destroyable* d : scene->FindObjectsOfType<Destroyable>())
            m.crates += d->b_EnterTriger;
        for (const WallTrigers* w : scene->FindObjectsOfType<WallTrigers>())
            m.walls += w->b_EnterTriger;
        for (const ObstacleHandler* o : scene->FindObjectsOfType<ObstacleHandler>())
            m.obstacles += o->bDead;
        for (const LootNitro* n : scene->FindObjectsOfType<LootNitro>())
            m.nitros += !n->b_EnterTriger;
        for (const GunTurret_AI* g : scene->FindObjectsOfType<GunTurret_AI>())
            m.shots -= g->i_AutomaticShootCount;
        m.playing = Shown("/Interface/Hud/MenuButton");
        m.menu = Shown("/Interface/MainMenu");
        m.results = Shown("/Interface/ResultsWin") || Shown("/Interface/ResultsRecovery") ||
                    Shown("/Interface/ResultsRestart");
        return m;
    }
    // Whether, between two looks a frame apart, play reached the moment of `tip`. A shot shows
    // as one fewer left in a volley; a volley reloaded counts as none.
    static bool Reached(int tip, const Moments& was, const Moments& now) {
        switch (tip) {
            case HELPFUL_01:
                return now.playing && !was.playing;
            case HELPFUL_02:
                return now.crates > was.crates;
            case HELPFUL_03:
                return now.walls > was.walls;
            case HELPFUL_04:
                return now.shots > was.shots;
            case HELPFUL_05:
                return now.obstacles > was.obstacles;
            case HELPFUL_06:
                return now.nitros < was.nitros;
            case HELPFUL_07:
                return now.results && !was.results;
            case HELPFUL_08:
            case HELPFUL_09:
                return now.menu && !was.menu;
        }
        return false;
    }
    void Frame() override {
        Watch([&] { ShippedTipsTest::Frame(); });
    }
    // Runs `step` (a frame, a tap) and checks every tip it showed against the moment it reached.
    void Watch(const std::function<void()>& step) {
        const Moments was = Now();
        const std::set<int> before = FlagsSet();
        step();
        const Moments now = Now();
        for (int k : FlagsSet())
            if (!before.contains(k)) {
                shownAt[k] = Time::frameCount;
                EXPECT_TRUE(Reached(k, was, now)) << "tip " << k + 1 << " away from its moment";
                char name[16];
                std::snprintf(name, sizeof name, "Tip_%02d", k + 1);
                EXPECT_EQ(TipOnShow(), name);
            }
        for (int k : before)
            EXPECT_TRUE(FlagsSet().contains(k)) << "tip " << k + 1 << " unmarked";
    }
    // Plays the profile's level from its main menu to the results.
    void PlayALevel() {
        std::string tapped;
        Watch([&] { tapped = Tap("/Interface/MainMenu"); });
        ASSERT_EQ(tapped, "");
        ASSERT_NO_FATAL_FAILURE(RunToTheResults());
    }

    std::map<int, int> shownAt;  // tip -> frame it showed
};

TEST_F(TipMomentsTest, EachTipShowsAtItsMomentOnceAndNeverAgainAfterAReload) {
    StartGame();
    ToTheMainMenu();
    PlayALevel();
    // The tips of the first level, each shown whole (5 s) before the next can: the first crate
    // falls and the saucer's skid takes the nitro can while another tip is on show (the can's
    // while the first shot's), so their tips wait for a later crate or can.
    const std::set<int> firstLevel = {HELPFUL_01, HELPFUL_03, HELPFUL_04, HELPFUL_05, HELPFUL_07};
    std::set<int> shown;
    for (auto& [k, frame] : shownAt)
        shown.insert(k);
    EXPECT_EQ(shown, firstLevel);
    EXPECT_EQ(FlagsSet(), firstLevel);

    // The results' button banks and saves; a new start of the game plays the next level, and
    // no tip of the first shows again.
    ASSERT_EQ(Tap("/Interface/ResultsWin/Card/Next"), "");
    Run(2);
    StartGame();
    EXPECT_EQ(FlagsSet(), firstLevel) << "the flags are stored";
    shownAt.clear();
    ToTheMainMenu();
    PlayALevel();
    for (auto& [k, frame] : shownAt)
        EXPECT_FALSE(firstLevel.contains(k)) << "tip " << k + 1 << " shown twice";
}

// The first level's nitro can, taken by the saucer's skid, shows its tip to a player who has
// seen the tips that come before it.
TEST_F(TipMomentsTest, TheNitroCanShowsItsTip) {
    StartGame([] {
        for (int k : {HELPFUL_01, HELPFUL_02, HELPFUL_03, HELPFUL_04, HELPFUL_05})
            *HelpfulFlag(k) = 1;
    });
    ProFile::Initialise();  // the flags seen from the start, as the game will load them
    ToTheMainMenu();
    PlayALevel();
    EXPECT_TRUE(shownAt.contains(HELPFUL_06));
}

TEST_F(TipMomentsTest, WithTheTipsSwitchedOffNoTipShowsAndNoneIsMarked) {
    StartGame([] { ProFile::str_PlayerData.iShowHelp = 0; });
    ToTheMainMenu();
    PlayALevel();
    EXPECT_TRUE(shownAt.empty());
    EXPECT_TRUE(FlagsSet().empty());
}

TEST_F(TipMomentsTest, TheOptionsTipsSwitchStopsTheTipsStillToCome) {
    StartGame();
    ToTheMainMenu();
    std::string tapped;
    Watch([&] { tapped = Tap("/Interface/MainMenu"); });
    ASSERT_EQ(tapped, "");
    EXPECT_EQ(FlagsSet(), std::set<int>{HELPFUL_01});
    // Paused at once, before the first crate: the options' tips switch off, and back to play.
    ASSERT_EQ(Tap("/Interface/Hud/MenuButton"), "");
    Run(0.3f);
    ASSERT_EQ(Tap("/Interface/Pause/Card/Options"), "");
    Run(0.3f);
    ASSERT_EQ(Tap("/Interface/Options/Card/Tips/Toggle"), "");
    ASSERT_EQ(Tap("/Interface/Options/Card/Close"), "");
    ASSERT_EQ(Tap("/Interface/Pause/Card/Resume"), "");
    ASSERT_NO_FATAL_FAILURE(RunToTheResults());
    EXPECT_EQ(FlagsSet(), std::set<int>{HELPFUL_01});
    EXPECT_EQ(ProFile::str_PlayerData.iShowHelp, 0);
}

// The main menu's tips, by the coins held: a card within reach first, then a market unit.
TEST_F(ShippedTipsTest, TheMainMenuShowsTheTipOfWhatTheCoinsBuy) {
    struct Case {
        int coins;
        bool cardTipSeen;
        std::string expected;
    } cases[] = {
        {0, false, ""},           // nothing within reach
        {76, false, "Tip_08"},    // the cheapest card costs 75
        {1500, false, "Tip_08"},  // the card's tip first
        {1500, true, "Tip_09"},   // then the market's
        {1000, true, ""},         // a unit costs 1000: not within reach at 1000
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        folder = dir / ("menu-" + std::to_string(&c - cases));
        StartGame([&] {
            ProFile::str_PlayerData.iCoins = c.coins;
            ProFile::str_PlayerData.iShowHelpful_08 = c.cardTipSeen;
        });
        ToTheMainMenu();
        EXPECT_EQ(TipOnShow(), c.expected);
        // A tip goes by itself after its five seconds, paused game or not.
        Run(5.5f);
        EXPECT_EQ(TipOnShow(), "");
    }
}

TEST_F(ShippedTipsTest, TheMarketSellsAUnitOnlyBelowTheCoinsHeld) {
    struct Case {
        int coins;
        int coinsAfter, units;
    } cases[] = {{1001, 1, 1}, {1000, 1000, 0}, {2500, 500, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        folder = dir / ("market-" + std::to_string(&c - cases));
        StartGame([&] {
            ProFile::str_PlayerData.iCoins = c.coins;
            ProFile::str_PlayerData.iShowHelp = 0;
        });
        ToTheMainMenu();
        ASSERT_EQ(Tap("/Interface/MainMenu/MarketButton"), "");
        Run(0.2f);
        ASSERT_TRUE(Shown("/Interface/Market/Card/Buy"));
        EXPECT_TRUE(Shown("/Interface/Market/Card/Units/Unit0/Select"));
        EXPECT_FALSE(Shown("/Interface/Market/Card/Units/Unit1/Select"));
        ASSERT_EQ(Tap("/Interface/Market/Card/Buy"), "");
        ASSERT_EQ(Tap("/Interface/Market/Card/Buy"), "");
        Run(0.1f);
        EXPECT_EQ(ProFile::str_PlayerData.iCoins, c.coinsAfter);
        EXPECT_EQ(ProFile::str_PlayerData.i_Car, c.units);
        for (int e = 1; e < 4; ++e)
            EXPECT_EQ(
                Shown(
                    ("/Interface/Market/Card/Units/Unit" + std::to_string(e) + "/Select").c_str()),
                e <= c.units)
                << e;
        if (c.units > 0) {
            ASSERT_EQ(Tap("/Interface/Market/Card/Units/Unit1/Select"), "");
            EXPECT_EQ(ProFile::str_PlayerData.i_SelectCar, 1);
        }
        ASSERT_EQ(Tap("/Interface/Market/Card/Close"), "");
        Run(0.2f);
        EXPECT_TRUE(Shown("/Interface/MainMenu"));
        // What was bought and selected is stored at once.
        StartGame();
        EXPECT_EQ(ProFile::str_PlayerData.iCoins, c.coinsAfter);
        EXPECT_EQ(ProFile::str_PlayerData.i_Car, c.units);
        EXPECT_EQ(ProFile::str_PlayerData.i_SelectCar, c.units > 0 ? 1 : 0);
    }
}

TEST_F(ShippedTipsTest, TheLevelsMusicFadesInAndFadesOutOnTheMainMenuButton) {
    StartGame([] { ProFile::str_ProFileData.OPTONS_dMusicVol = 1.0; });
    ToTheMainMenu();
    const LevelMusic* music = LevelMusic::instance.get();
    ASSERT_TRUE(music);
    const AudioSource* source = music->MusicSource.get();
    ASSERT_TRUE(source);
    // The theme, then the ambient track in turn, from the load of the level on.
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip->name, "music_loop");
    EXPECT_EQ(music->str_MusikState.en_NextMusikType, LEVEL_MUSIK_AMBIENT);
    EXPECT_EQ(music->str_MusikState.iUseNextMusik, 1);
    ASSERT_EQ(Tap("/Interface/MainMenu"), "");
    Run(4.5f);
    EXPECT_EQ(music->str_MusikState.en_MusikState, LevelMusic::MUSIK_UPDATE_STATE_PLAY);
    EXPECT_FLOAT_EQ(source->volume, 1.0f);
    EXPECT_TRUE(source->isPlaying());

    ASSERT_EQ(Tap("/Interface/Hud/MenuButton"), "");
    Run(0.3f);
    ASSERT_EQ(Tap("/Interface/Pause/Card/MainMenu"), "");
    EXPECT_EQ(music->str_MusikState.en_MusikState, LevelMusic::MUSIK_UPDATE_STATE_FADE_OUT);
    // It fades until the level's scene goes (the black screen loads the menu scene).
    float last = source->volume;
    int falling = 0;
    while (LevelMusic::instance.get() == music && falling < 600) {
        Frame();
        if (LevelMusic::instance.get() != music)
            break;
        EXPECT_LE(source->volume, last);
        last = source->volume;
        ++falling;
    }
    // The whole 1.9 s fade is heard: the black screen waits for it before the scene goes.
    EXPECT_NEAR(falling / 60.0f, 1.9f, 0.1f);
    EXPECT_EQ(last, 0);
}

}  // namespace
