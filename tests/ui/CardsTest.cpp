// The horde cards: affordability against the coins held, the purchase and what it writes, the
// opening pop of the usable cards, and the limits a purchase never passes.
#include <fmt/format.h>

#include <filesystem>
#include <fstream>

#include "InterfaceFixture.h"
#include "ads/AdsHandler.h"
#include "level/LevelHandler.h"
#include "platform/content/Library.h"
#include "platform/services/Ads.h"
#include "platform/ui/ModelView.h"
#include "support/EventLog.h"
#include "ui/Cards.h"

using namespace horde;
using namespace horde::test;

namespace {

// Panel() has to run before Card() for cards to join a panel: a card made with no panel stands
// alone at the scene's root, and the tests use both arrangements. The tests set the coins and
// member counts straight in ProFile, tap with OnClick() and read the result back from ProFile, the
// card's own parts and the event log.
class CardsTest : public InterfaceTest {
  protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        Params();
        events = &Make("Events").AddComponent<EventLog>();
        Frame();
    }
    // A card as the shipped panel builds it: price plate with its label, grey cover, buy
    // caption, title, and the pop tween on its own object.
    UI_RewardCard& Card(UI_RewardCard::enum_CardType type, int cost) {
        // The running number gives each card its own object name, so a test can make several of
        // one type.
        Object& o =
            Make("Card" + std::to_string(cards_++), panel_ ? &panel_->gameObject() : nullptr);
        UI_RewardCard& c = o.AddComponent<UI_RewardCard>();
        c.en_CardType = type;
        c.i_CardCost = cost;
        Object& plate = Make("Cost", &o);
        c.m_CoinsCost = Ref<Object>(&plate);
        c.l_CoinsCost = Ref<Label>(&Text("Value", &plate));
        c.m_Gray = Ref<Object>(&Make("Gray", &o));
        c.l_Buy = Ref<Label>(&Text("Buy", &o));
        c.l_CardName = Ref<Label>(&Text("Name", &o));
        // The tween starts disabled, so a test that finds it enabled knows that opening the panel
        // switched it on.
        TweenScale& pop = Tween<TweenScale>(o, 0.3f);
        pop.from = {0.6f, 0.6f};
        pop.SetEnabled(false);
        // The link is made both ways: the card knows its panel and the panel lists the card. Cards
        // are listed in the order of the Card() calls, which is the order the pop delays are
        // checked against.
        if (panel_) {
            c.m_CardsPanel = Ref<UI_CardsPanel>(panel_);
            panel_->m_RewardCards.emplace_back(&c);
        }
        return c;
    }
    // The panel is made inactive so that its cards can be added first; a test opens it with
    // SetActive(true).
    UI_CardsPanel& Panel() {
        Object& o = Make("Cards", nullptr, false);
        panel_ = &o.AddComponent<UI_CardsPanel>();
        return *panel_;
    }
    // Greyed takes all three signs together: the flag, the cover shown and the buy caption
    // switched off. A false result means that at least one of them is absent.
    static bool Greyed(const UI_RewardCard& c) {
        return c.b_Reward && c.m_Gray.get()->activeSelf() && !c.l_Buy.get()->enabled();
    }
    static TweenScale& Pop(UI_RewardCard& c) { return *c.gameObject().GetComponent<TweenScale>(); }

    UI_CardsPanel* panel_ = nullptr;
    int cards_ = 0;
    EventLog* events = nullptr;  // there is no HUD: what the cards ask of it
};

// The comparison is strict. With 75 coins a price of 75 is refused, while 76 coins buy it and keep
// 1. Even a price of 0 is refused at 0 coins, but sells at 1 coin and leaves that coin.
TEST_F(CardsTest, APriceSellsOnlyBelowTheCoinsHeldAndNeverLeavesThemBelowZero) {
    struct Case {
        int coins, price;
        bool sells;
        int coinsAfter;
    } const cases[] = {
        {75, 75, false, 75}, {76, 75, true, 1},   {0, 0, false, 0},
        {1, 0, true, 1},     {74, 75, false, 74},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.coins << " coins, price " << k.price);
        // The profile is shared by all rows, so the count goes back to 0 for the check after the
        // click to be exactly 1 or 0.
        ProFile::iQuestState[UI_RewardCard::ZOMBIE_MEDIC] = 0;
        ProFile::str_PlayerData.iCoins = k.coins;
        UI_RewardCard& c = Card(UI_RewardCard::ZOMBIE_MEDIC, k.price);
        c.ResetCard();
        EXPECT_EQ(Greyed(c), !k.sells);
        EXPECT_EQ(c.l_CoinsCost.get()->text, std::to_string(k.price));
        EXPECT_FLOAT_EQ(c.l_CoinsCost.get()->color.a, k.sells ? 1.0f : 0.4f);
        EXPECT_TRUE(c.m_CoinsCost.get()->activeSelf());
        // Emptied just before the click, so that only refreshes caused by the tap are counted, not
        // those of earlier rows.
        events->heard.clear();
        c.OnClick();
        EXPECT_EQ(ProFile::str_PlayerData.iCoins, k.coinsAfter);
        EXPECT_EQ(ProFile::iQuestState[UI_RewardCard::ZOMBIE_MEDIC], k.sells ? 1 : 0);
        EXPECT_EQ(events->Count<HudRefresh>(), k.sells ? 1u : 0u)
            << "a sale asks the HUD to redraw";
    }
}

TEST_F(CardsTest, APurchaseIsStoredAndReGreysTheCardsItCanNoLongerPay) {
    // From 200 coins the drinker's 100 leaves 100. The drinker (100) and the tank (150) are then
    // out of reach, and only the chicken (50) is still below the coins held.
    ProFile::str_PlayerData.iCoins = 200;
    UI_CardsPanel& p = Panel();
    UI_RewardCard& drinker = Card(UI_RewardCard::ZOMBIE_DRINKER, 100);
    UI_RewardCard& tank = Card(UI_RewardCard::ZOMBIE_TANK, 150);
    UI_RewardCard& chicken = Card(UI_RewardCard::ZOMBIE_CHICKEN, 50);
    // No card gets a ResetCard() call from the test, so the states checked below must come from
    // opening the panel and from the purchase itself.
    p.gameObject().SetActive(true);
    EXPECT_FALSE(Greyed(drinker));
    EXPECT_FALSE(Greyed(tank));
    drinker.OnClick();
    EXPECT_EQ(ProFile::str_PlayerData.iCoins, 100);
    EXPECT_TRUE(Greyed(drinker)) << "the price now equals the coins";
    EXPECT_TRUE(Greyed(tank));
    EXPECT_FALSE(Greyed(chicken));
    tank.OnClick();
    EXPECT_EQ(ProFile::str_PlayerData.iCoins, 100) << "a greyed card sells nothing";

    // Memory is reset and the profile loaded again from the same folder, so the 100 coins and the
    // sixth drinker can come only from what the purchase stored.
    FreshProcess();
    EXPECT_EQ(ProFile::str_PlayerData.iCoins, 100);
    EXPECT_EQ(ProFile::iQuestState[UI_RewardCard::ZOMBIE_DRINKER], 6) << "five of a new profile";
    EXPECT_EQ(ProFile::iQuestState[UI_RewardCard::ZOMBIE_TANK], 0);
}

// Without its panel, nothing refreshed the card's flag after a purchase: every tap after the
// first bought a member, paid with coins no longer there.
TEST_F(CardsTest, ACardWithoutItsPanelTestsItsOwnPriceAtEveryTap) {
    // The first tap takes 60 of 100 coins and leaves 40. The other two find 60 above 40 and must
    // change nothing, so one member is bought, not three.
    ProFile::iQuestState[UI_RewardCard::ZOMBIE_SOLDIER] = 0;
    ProFile::str_PlayerData.iCoins = 100;
    UI_RewardCard& c = Card(UI_RewardCard::ZOMBIE_SOLDIER, 60);
    ASSERT_FALSE(c.m_CardsPanel.get());
    c.ResetCard();
    for (int tap = 0; tap < 3; ++tap)
        c.OnClick();
    EXPECT_EQ(ProFile::iQuestState[UI_RewardCard::ZOMBIE_SOLDIER], 1);
    EXPECT_EQ(ProFile::str_PlayerData.iCoins, 40);
    EXPECT_TRUE(Greyed(c)) << "the refused tap shows it cannot be bought";
}

TEST_F(CardsTest, TheUsableCardsPopOneAfterAnotherAndTheGreyedOnesStayStill) {
    ProFile::str_PlayerData.iCoins = 100;
    UI_CardsPanel& p = Panel();
    UI_RewardCard* c[] = {
        &Card(UI_RewardCard::ZOMBIE_DRINKER, 10), &Card(UI_RewardCard::ZOMBIE_MEDIC, 500),
        &Card(UI_RewardCard::ZOMBIE_SOLDIER, 20), &Card(UI_RewardCard::VIDEO_REWARD, 150)};
    c[3]->b_Reward = true;
    // The gap sits between the medic and the soldier. The array `c` keeps its own pointers, so its
    // indices don't shift.
    p.m_RewardCards.insert(p.m_RewardCards.begin() + 2, Ref<UI_RewardCard>());  // an empty entry
    // A video ready, so the video card is offered.
    ASSERT_TRUE(Ads::Initialize("cards", true));
    // Waits just past the time the ad settings give for a rewarded video to be ready, since the
    // panel must open with the video on offer.
    Run(Ads::settings().ReadySeconds(AdsHandler::RewardedPlacement()) + 0.1f);
    ASSERT_TRUE(Ads::IsReady(AdsHandler::RewardedPlacement()));
    p.gameObject().SetActive(true);
    // Usable cards start at 0.2 s and follow 0.3 s apart: 0.2, 0.5, 0.8. Neither the greyed medic
    // nor the empty entry takes a turn, or the soldier would start later than 0.5 s.
    const float delays[] = {0.2f, 0, 0.5f, 0.8f};
    const bool pops[] = {true, false, true, true};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Pop(*c[i]).enabled(), pops[i]);
        EXPECT_FLOAT_EQ(Pop(*c[i]).startDelay, delays[i]);
    }
    EXPECT_EQ(c[3]->l_CoinsCost.get()->text, "+150");
    EXPECT_TRUE(c[3]->b_Reward) << "the video card keeps what the scene set";
    // 0.3 s is past the first card's delay of 0.2 s but short of the video card's 0.8 s.
    Run(0.3f);
    EXPECT_GT(Pop(*c[0]).elapsed(), 0);
    EXPECT_EQ(Pop(*c[3]).factor(), 0) << "not started before its delay";
    EXPECT_EQ(Pop(*c[1]).elapsed(), 0);
}

TEST_F(CardsTest, TheVideoCardNeverSellsAMemberWhateverItsFlagSays) {
    // 1000 coins would easily pay 150, so a refusal can't be put down to the price.
    ProFile::str_PlayerData.iCoins = 1000;
    UI_RewardCard& video = Card(UI_RewardCard::VIDEO_REWARD, 150);
    video.b_Reward = false;  // a scene that forgot to set it
    video.ResetCard();
    video.OnClick();
    EXPECT_EQ(ProFile::str_PlayerData.iCoins, 1000);
    EXPECT_EQ(ProFile::iQuestState[UI_RewardCard::VIDEO_REWARD], 0) << "a loot flag, not a kind";
}

TEST_F(CardsTest, NoCardRaisesTheHordePastWhatTheGridStands) {
    EXPECT_EQ(MaxHordeMembers(), 9000);
    struct Case {
        int drinkers, tanks;
        bool sells;
    } const cases[] = {{8999, 0, true}, {9000, 0, false}, {4000, 5000, false}, {5, 0, true}};
    // The limit applies to the sum over the kinds: 8999 members still allow one more, while 9000
    // refuse, whether all drinkers or 4000 drinkers with 5000 tanks.
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.drinkers << " drinkers, " << k.tanks << " tanks");
        ProFile::iQuestState[0] = k.drinkers;
        ProFile::iQuestState[8] = k.tanks;
        // Coins far above the price of 10 leave the horde's size as the only reason to refuse.
        ProFile::str_PlayerData.iCoins = 1000;
        UI_RewardCard& c = Card(UI_RewardCard::ZOMBIE_TANK, 10);
        c.ResetCard();
        // The main menu's card tip asks the same question.
        EXPECT_EQ(c.Sellable(), k.sells);
        EXPECT_EQ(Greyed(c), !k.sells);
        c.OnClick();
        EXPECT_EQ(ProFile::iQuestState[8], k.tanks + (k.sells ? 1 : 0));
        EXPECT_LE(ProFile::TotalHordeCount(), MaxHordeMembers());
    }
}

TEST_F(CardsTest, TheTitleIsTheTextOfItsKey) {
    // The label is expected to receive the key itself, not a finished text, once a frame has run.
    UI_RewardCard& c = Card(UI_RewardCard::ZOMBIE_FAT, 10);
    c.s_CardName = "card.fat";
    Frame();
    EXPECT_EQ(c.l_CardName.get()->key, "card.fat");
}

}  // namespace

// A zombie card shows what it sells from the level's member template of its kind: the model
// for its picture, the template's life and damage, and how many the horde has; a purchase
// counts one more and floats "+1".
TEST_F(CardsTest, ACardShowsItsKindAndItsCountAndFloatsPlusOneAtAPurchase) {
    const std::filesystem::path content = std::filesystem::path(HORDE_SOURCE_DIR) / "content";
    ContentLibrary lib(content);
    ContentErrors errors;
    const TemplateRef medic = lib.Template("zombie_medic", errors);
    ASSERT_TRUE(medic);
    // The expected life and damage are read from the template's own file, so changing the medic's
    // values there doesn't break the test.
    const Json file = Json::parse(std::ifstream(content / "prefabs" / "zombie_medic.json"));
    Json npc;
    for (const Json& c : file["components"])
        if (c["type"] == "Npc_AI")
            npc = c;
    ASSERT_TRUE(npc.contains("fLifePoints") && npc.contains("fDemagePoints"));

    LevelHandler& level = Make("Level", nullptr).AddComponent<LevelHandler>();
    // The list is indexed by card type, so the medic's template must sit at the medic's own index;
    // the other entries stay null.
    level.m_NpcPrefabsList.assign(9, nullptr);
    level.m_NpcPrefabsList[UI_RewardCard::ZOMBIE_MEDIC] = medic;
    UI_RewardCard& c = Card(UI_RewardCard::ZOMBIE_MEDIC, 50);
    Object& picture = Make("Picture", &c.gameObject());
    c.m_Picture = Ref<ModelView>(&picture.AddComponent<ModelView>());
    c.l_Stats = Ref<Label>(&Text("Stats", &c.gameObject()));
    c.l_Owned = Ref<Label>(&Text("Owned", &c.gameObject()));
    // Both the object and its fade start switched off, so the purchase has to turn on each of
    // them.
    Object& plus = Make("PlusOne", &c.gameObject(), false);
    TweenColor& fade = Tween<TweenColor>(plus, 1);
    fade.SetEnabled(false);
    c.m_PlusOne = Ref<Object>(&plus);

    ProFile::iQuestState[UI_RewardCard::ZOMBIE_MEDIC] = 3;
    ProFile::str_PlayerData.iCoins = 500;
    c.ResetCard();
    EXPECT_EQ(c.m_Picture.get()->model, medic);
    const std::string stats = c.l_Stats.get()->text;
    // Only the whole-number value is searched for, which leaves the wording around it free.
    EXPECT_NE(stats.find(fmt::format("{:.0f}", npc["fLifePoints"].get<float>())), std::string::npos)
        << stats;
    EXPECT_NE(stats.find(fmt::format("{:.0f}", npc["fDemagePoints"].get<float>())),
              std::string::npos)
        << stats;
    EXPECT_EQ(c.l_Owned.get()->text, "x3");
    EXPECT_FALSE(plus.activeSelf());

    // Without a level (the menu scene) there is no template to show, and the purchase still
    // counts and floats its "+1".
    level.gameObject().SetActive(false);
    // The static handle is cleared as well as the object switched off, so the card can't reach the
    // level through it.
    LevelHandler::instace = {};
    c.OnClick();
    EXPECT_EQ(ProFile::iQuestState[UI_RewardCard::ZOMBIE_MEDIC], 4);
    // Redrawn with no level, the card still takes its count from the profile, and its picture must
    // be emptied, not left showing the medic.
    c.ResetCard();
    EXPECT_EQ(c.l_Owned.get()->text, "x4");
    EXPECT_EQ(c.m_Picture.get()->model, nullptr);
    EXPECT_TRUE(plus.activeSelf());
    EXPECT_TRUE(fade.enabled());
}
