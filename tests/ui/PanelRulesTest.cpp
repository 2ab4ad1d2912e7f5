// The interface's rules as a player meets them on the shipped content, by taps through the hit
// test: one coin balance on every label that shows it, a market that stops selling at its
// last unit, an option that reaches the music playing, options open from the main menu and
// showing what is stored, a video card offered only while a video can play.
#include <map>

#include "ShippedGameFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/Ads.h"
#include "platform/ui/Controls.h"
#include "sfx/LevelMusic.h"

using namespace horde;
using namespace horde::test;

namespace {

class PanelRulesTest : public ShippedGameTest {
  protected:
    // A new start of the game on a profile of its own holding `coins`, the tips off; `more`
    // edits the stored profile further.
    void StartWith(int coins, const std::function<void()>& more = {}) {
        folder = dir / ("coins-" + std::to_string(coins) + "-" + std::to_string(++starts));
        StartGame([&] {
            ProFile::str_PlayerData.iCoins = coins;
            ProFile::str_PlayerData.iShowHelp = 0;
            if (more)
                more();
        });
    }
    // Every coin label the interface has, by what it is, read as the screen shows it.
    std::map<std::string, std::string> Balances() const {
        return {{"hud", Text("/Interface/Hud/Coins/Value")},
                {"board", Text("/Interface/MainMenu/Board/Coins/Value")},
                {"cards", Text("/Interface/Cards/Card/Balance/Value")},
                {"market", Text("/Interface/Market/Card/Balance/Value")}};
    }
    static std::map<std::string, std::string> All(int coins) {
        const std::string c = std::to_string(coins);
        return {{"hud", c}, {"board", c}, {"cards", c}, {"market", c}};
    }
    int starts = 0;
};

// Whatever changed the coins, every label that shows the player's coins shows the stored figure
// on the next frame.
TEST_F(PanelRulesTest, EveryCoinLabelShowsTheStoredBalance) {
    struct Case {
        const char* what;
        int coins;
        std::vector<std::string> taps;  // from the main menu
        int stored;
    } cases[] = {
        {"a tank card", 1000, {"MainMenu/CardsButton", "Cards/Card/Grid/Tank"}, 100},
        {"two cards",
         500,
         {"MainMenu/CardsButton", "Cards/Card/Grid/Drinker", "Cards/Card/Grid/Soldier"},
         175},
        {"a market unit", 5500, {"MainMenu/MarketButton", "Market/Card/Buy"}, 4500},
        {"a while on the menu", 300, {}, 300},  // the scene's props pay before play
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartWith(c.coins);
        ToTheMainMenu();
        EXPECT_EQ(Balances(), All(c.coins));
        Run(12);
        for (const std::string& tap : c.taps) {
            ASSERT_EQ(Tap("/Interface/" + tap), "");
            Run(0.6f);
        }
        EXPECT_EQ(ProFile::str_PlayerData.iCoins, c.stored);
        EXPECT_EQ(Balances(), All(c.stored));
        for (const char* close : {"/Interface/Cards/Card/Close", "/Interface/Market/Card/Close"})
            if (Shown(close)) {
                ASSERT_EQ(Tap(close), "");
            }
        Run(0.2f);
        ASSERT_TRUE(Shown("/Interface/MainMenu"));
        EXPECT_EQ(Balances(), All(c.stored)) << "back on the main menu";
    }
}

// A level left for the main menu before its results banks nothing, so the main menu shows one
// balance on the HUD and the board, and the next level does not bank the coins of this one.
TEST_F(PanelRulesTest, ALevelLeftForTheMainMenuLeavesItsCoinsBehind) {
    StartWith(40);
    ToTheMainMenu();
    ASSERT_EQ(Tap("/Interface/MainMenu"), "");
    const GameParameter* gp = GameParameter::instace.get();
    ASSERT_TRUE(gp);
    ASSERT_TRUE(RunUntil([&] { return gp->iCurentCoins > 0; }, 60)) << "coins earned in play";
    ASSERT_EQ(Tap("/Interface/Hud/MenuButton"), "");
    ASSERT_EQ(Tap("/Interface/Pause/Card/MainMenu"), "");
    // Back on the first level: its help first, then the main menu.
    ASSERT_TRUE(RunUntil([&] { return Shown("/Interface/Help/Card/Ok"); }, 5));
    ASSERT_EQ(Tap("/Interface/Help/Card/Ok"), "");
    Run(0.1f);
    EXPECT_EQ(Balances(), All(40));
    EXPECT_EQ(gp->iCurentCoins, 0);
}

// A market of four entries sells three units; past the last its button greys and takes nothing.
TEST_F(PanelRulesTest, TheMarketSellsOutAtItsLastUnit) {
    struct Case {
        int coins;
        int taps;
        int units, coinsAfter;
        bool greyed;
    } cases[] = {
        {5500, 3, 3, 2500, true},   // the last unit sold
        {5500, 6, 3, 2500, true},   // later taps take nothing
        {5500, 2, 2, 3500, false},  // one still to buy
        {1000, 1, 0, 1000, true},   // too dear: greyed from the opening
        {1500, 1, 1, 500, true},    // the price is now above the coins held
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins, " << c.taps << " taps");
        StartWith(c.coins);
        ToTheMainMenu();
        ASSERT_EQ(Tap("/Interface/MainMenu/MarketButton"), "");
        Run(0.2f);
        for (int i = 0; i < c.taps; ++i) {
            Tap("/Interface/Market/Card/Buy");  // a greyed button may take the tap or not
            Run(0.1f);
        }
        EXPECT_EQ(ProFile::str_PlayerData.i_Car, c.units);
        EXPECT_EQ(ProFile::str_PlayerData.iCoins, c.coinsAfter);
        EXPECT_EQ(Shown("/Interface/Market/Card/Buy/Gray"), c.greyed);
        // What was stored: the next start of the game reads the same.
        StartGame();
        EXPECT_EQ(ProFile::str_PlayerData.i_Car, c.units);
        EXPECT_EQ(ProFile::str_PlayerData.iCoins, c.coinsAfter);
    }
}

// The options' music switch and slider reach the music that plays, at once, paused or not.
TEST_F(PanelRulesTest, TheMusicOptionReachesTheLevelsMusicAtOnce) {
    StartWith(0);
    ToTheMainMenu();
    ASSERT_EQ(Tap("/Interface/MainMenu"), "");
    Run(5);
    const LevelMusic* music = LevelMusic::instance.get();
    ASSERT_TRUE(music && music->MusicSource.get());
    const AudioSource& source = *music->MusicSource.get();
    ASSERT_FLOAT_EQ(source.volume, 1);
    ASSERT_EQ(Tap("/Interface/Hud/MenuButton"), "");
    ASSERT_EQ(Tap("/Interface/Pause/Card/Options"), "");
    Run(0.3f);
    ASSERT_EQ(Tap("/Interface/Options/Card/Music/Toggle"), "");
    Run(1 / 60.0f);
    EXPECT_EQ(source.volume, 0) << "switched off";
    ASSERT_EQ(Tap("/Interface/Options/Card/Music/Toggle"), "");
    Run(1 / 60.0f);
    EXPECT_FLOAT_EQ(source.volume, 1) << "switched on again";
    ASSERT_EQ(Tap("/Interface/Options/Card/MusicVolume/Slider"), "") << "its middle";
    Run(1 / 60.0f);
    EXPECT_NEAR(source.volume, ProFile::str_ProFileData.OPTONS_dMusicVol, 1e-6);
    EXPECT_NEAR(source.volume, 0.5, 0.1);
}

}  // namespace

namespace {

// The options open from the main menu too, pause nothing there and come back to the menu; the
// music option reaches the menu's music at once.
TEST_F(PanelRulesTest, TheOptionsOpenFromTheMainMenu) {
    StartWith(0);
    ToTheMainMenu();
    Run(5);
    const LevelMusic* music = LevelMusic::instance.get();
    ASSERT_TRUE(music && music->MusicSource.get());
    const AudioSource& source = *music->MusicSource.get();
    ASSERT_GT(source.volume, 0);
    ASSERT_EQ(Tap("/Interface/MainMenu/OptionsButton"), "");
    Run(0.3f);
    EXPECT_TRUE(Shown("/Interface/Options"));
    EXPECT_FALSE(Shown("/Interface/MainMenu"));
    EXPECT_EQ(Time::timeScale, 1);
    ASSERT_EQ(Tap("/Interface/Options/Card/Music/Toggle"), "");
    Run(1 / 60.0f);
    EXPECT_EQ(source.volume, 0);
    ASSERT_EQ(Tap("/Interface/Options/Card/Close"), "");
    EXPECT_TRUE(Shown("/Interface/MainMenu"));
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(ProFile::str_ProFileData.OPTONS_dMusicVol, 0);
}

// Every opening of the options shows what is stored, whatever another control changed since.
TEST_F(PanelRulesTest, TheOptionsShowTheStoredValuesAtEveryOpening) {
    struct Case {
        const char* tapped;  // a control tapped in one opening
        int taps;
        const char* slider;  // what the next opening shows on this slider
        float shows;
    } cases[] = {
        {"Sound/Toggle", 2, "SoundVolume/Slider", 1},  // off and on again: full volume
        {"Music/Toggle", 1, "MusicVolume/Slider", 0},
        {"Music/Toggle", 2, "MusicVolume/Slider", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tapped << " x" << c.taps);
        StartWith(0, [] {
            ProFile::str_ProFileData.OPTONS_dSoundVol = 0.6;
            ProFile::str_ProFileData.OPTONS_dMusicVol = 0.6;
        });
        ToTheMainMenu();
        const auto slider = [&](const std::string& at) {
            const Object* o = scene->FindByPath("/Interface/Options/Card/" + at);
            const Slider* s = o ? o->GetComponent<Slider>() : nullptr;
            return s ? s->value : -1.0f;
        };
        ASSERT_EQ(Tap("/Interface/MainMenu/OptionsButton"), "");
        Run(0.3f);
        EXPECT_FLOAT_EQ(slider(c.slider), 0.6f);
        for (int i = 0; i < c.taps; ++i)
            ASSERT_EQ(Tap(std::string("/Interface/Options/Card/") + c.tapped), "");
        ASSERT_EQ(Tap("/Interface/Options/Card/Close"), "");
        ASSERT_EQ(Tap("/Interface/MainMenu/OptionsButton"), "");
        Run(0.3f);
        EXPECT_FLOAT_EQ(slider(c.slider), c.shows);
        const double stored = std::string(c.slider).rfind("Sound", 0) == 0
                                  ? ProFile::str_ProFileData.OPTONS_dSoundVol
                                  : ProFile::str_ProFileData.OPTONS_dMusicVol;
        EXPECT_FLOAT_EQ(slider(c.slider), static_cast<float>(stored));
    }
}

// The video card is offered only while a video can play: greyed, and a tap shows nothing,
// while none is ready.
TEST_F(PanelRulesTest, TheVideoCardIsGreyedWhileNoVideoIsReady) {
    struct Case {
        AdsPolicy policy;
        bool offered;
    } cases[] = {{AdsPolicy::NeverReady, false}, {AdsPolicy::Finish, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.policy));
        StartWith(0);
        Ads::SetPolicy(c.policy);
        ToTheMainMenu();
        ASSERT_EQ(Tap("/Interface/MainMenu/CardsButton"), "");
        Run(1.5f);
        const std::string video = "/Interface/Cards/Card/Grid/Video";
        EXPECT_EQ(Shown((video + "/Gray").c_str()), !c.offered);
        EXPECT_EQ(Shown((video + "/Buy").c_str()), c.offered);
        Tap(video);  // a greyed card may take the tap or not
        Run(0.1f);
        EXPECT_EQ(Ads::isShowing(), c.offered);
        if (c.offered) {
            ASSERT_TRUE(RunUntil([] { return !Ads::isShowing(); }, 10));
            Run(0.1f);
            EXPECT_EQ(ProFile::str_PlayerData.iCoins, 150) << "the video card's pay";
            EXPECT_TRUE(Shown((video + "/Gray").c_str())) << "until the next video is loaded";
        }
    }
}

}  // namespace

namespace {

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class LayoutTest : public PanelRulesTest {
  protected:
    Rect RectOf(const std::string& path) const {
        const Object* o = scene->FindByPath(path);
        const Widget* w = o ? o->GetComponent<Widget>() : nullptr;
        return w ? w->ComputeWorldRect() : Rect{};
    }
    // The tip on show, "" for none.
    std::string Tip() const {
        const Object* tips = scene->FindByPath("/Interface/Tips");
        if (tips)
            for (const Transform* c : tips->transform().children())
                if (c->gameObject().activeInHierarchy())
                    return "/Interface/Tips/" + c->gameObject().name();
        return "";
    }
    std::vector<std::string> NumbersShown() const {
        std::vector<std::string> shown;
        for (int i = 0; i < 6; ++i) {
            const std::string n = "/Interface/PopUpNumbers/N" + std::to_string(i);
            if (Shown(n.c_str()))
                shown.push_back(n);
        }
        return shown;
    }
};

// The main menu's tip sits clear of the title.
TEST_F(LayoutTest, TheMainMenusTipLeavesTheTitleClear) {
    StartWith(100, [] {
        ProFile::str_PlayerData.iShowHelp = 1;
        ProFile::str_PlayerData.i_TotalLevelCount = 3;
    });
    ToTheMainMenu();
    Run(0.5f);
    const std::string tip = Tip();
    ASSERT_NE(tip, "") << "a card within reach: its tip";
    for (const char* text : {"/Interface/MainMenu/Title", "/Interface/MainMenu/Subtitle",
                             "/Interface/Hud/Coins", "/Interface/MainMenu/OptionsButton"})
        EXPECT_FALSE(Overlap(RectOf(tip), RectOf(text))) << text;
}

// At the gate the record pop-up and the floating numbers keep apart; the results panel opens
// with neither over it, its first tip whole above its card, its two buttons apart.
TEST_F(LayoutTest, NothingFloatsOverTheResultsAndTheGatesNumbersKeepApart) {
    StartWith(0, [] { ProFile::str_PlayerData.iShowHelp = 1; });
    ToTheMainMenu();
    ASSERT_EQ(Tap("/Interface/MainMenu"), "");
    const LevelHandler* level = LevelHandler::instace.get();
    ASSERT_TRUE(level);
    int recordFrames = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (Shown("/Interface/NewRecords")) {
                ++recordFrames;
                for (const std::string& n : NumbersShown())
                    EXPECT_FALSE(Overlap(RectOf(n), RectOf("/Interface/NewRecords/Title")) ||
                                 Overlap(RectOf(n), RectOf("/Interface/NewRecords/Number")))
                        << n << " at frame " << Time::frameCount;
            }
            return level->b_ShowResults;
        },
        120));
    EXPECT_GT(recordFrames, 0) << "a first level sets a record";
    for (int frame = 0; frame < 90; ++frame) {
        Frame();
        EXPECT_FALSE(Shown("/Interface/NewRecords/Number"));
        EXPECT_TRUE(NumbersShown().empty());
    }
    ASSERT_TRUE(Shown("/Interface/ResultsWin"));
    const Rect card = RectOf("/Interface/ResultsWin/Card");
    const std::string tip = Tip();
    ASSERT_NE(tip, "") << "the first results' tip";
    EXPECT_FALSE(Overlap(RectOf(tip), card));
    EXPECT_FALSE(Overlap(RectOf(tip), RectOf("/Interface/ResultsWin/TopClose")));
    ASSERT_TRUE(Shown("/Interface/ResultsWin/Card/Reward"));
    const Rect next = RectOf("/Interface/ResultsWin/Card/Next");
    const Rect reward = RectOf("/Interface/ResultsWin/Card/Reward");
    EXPECT_GE(reward.y - (next.y + next.h), 8) << "a finger's gap between the buttons";
    EXPECT_GE(RectOf("/Interface/ResultsWin/Card/Best").y - (reward.y + reward.h), 8);
}

}  // namespace
