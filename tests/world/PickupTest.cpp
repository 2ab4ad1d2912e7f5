// Pickups: coin bags paid once and remembered in the profile, the save indices content
// refuses, jackpots lit by a ball, nitro cans that only give feedback.
#include <filesystem>
#include <fstream>

#include "WorldFixture.h"
#include "app/Types.h"
#include "platform/content/Library.h"

using namespace horde;
using namespace horde::test;

namespace {

TEST(PickupTablesTest, BagsAndJackpotsPayTheirAmountsAndNothingOutsideThem) {
    const std::pair<int, int> loot[] = {{0, 1000}, {1, 1500}, {2, 500}, {3, 2000},
                                        {4, 0},    {-1, 0},   {99, 0}};
    for (const auto& [type, coins] : loot)
        EXPECT_EQ(LootAmount(static_cast<enumLootType>(type)), coins) << type;
    const std::pair<int, int> jack[] = {{0, 100}, {1, 50}, {2, 25}, {3, 0}, {-1, 0}};
    for (const auto& [type, coins] : jack)
        EXPECT_EQ(JackPodAmount(static_cast<enumJackPodType>(type)), coins) << type;
}

class LootTest : public WorldTest {
  protected:
    BonusLoot& Loot(Scene& in, int32_t index, enumLootType type = LOOT_COIN_1000) {
        Object& o = in.CreateObject("Bag");
        BonusLoot& l = o.AddComponent<BonusLoot>();
        l.i_SaveCounter = index;
        l.en_LootType = type;
        return l;
    }
    BonusLoot& Loot(int32_t index, enumLootType type = LOOT_COIN_1000) {
        return Loot(scene, index, type);
    }
};

TEST_F(LootTest, ABagTakenByAPlayerPaysRefreshesNotesItsIndexAndGoes) {
    struct Case {
        enumLootType type;
        int32_t index;
        int coins;
    };
    const Case cases[] = {{LOOT_COIN_500, 9, 500},
                          {LOOT_COIN_1000, 12, 1000},
                          {LOOT_COIN_1500, 15, 1500},
                          {LOOT_COIN_2000, 19, 2000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        gp->iCurentCoins = 10;
        events->heard.clear();
        BonusLoot& l = Loot(c.index, c.type);
        const Ref<Object> bag(&l.gameObject());
        Frame();
        ASSERT_TRUE(bag);
        for (const char* tag : {"Enemy", "Ball", "PlayerBound", "Ufo"})
            l.OnTriggerEnter(Toucher(tag));
        EXPECT_FALSE(l.b_EnterTriger);
        EXPECT_EQ(gp->iCurentCoins, 10);
        const size_t selections = Pulses(HapticPattern::Selection);
        Heard();
        l.OnTriggerEnter(Toucher("Player"));
        l.OnTriggerEnter(Toucher("Player"));  // in the same frame, before it is gone
        EXPECT_EQ(gp->iCurentCoins, 10 + c.coins);
        EXPECT_EQ(events->Count<HudRefresh>(), 1u);
        ASSERT_EQ(events->Count<PopUpNumber>(), 1u);
        EXPECT_EQ(events->Of<PopUpNumber>()[0].amount, c.coins);
        // Marked in the profile when the results bank its coins, not before.
        EXPECT_EQ(ProFile::iQuestState[c.index], 0);
        EXPECT_EQ(gp->iLootTaken, std::vector<int32_t>{c.index});
        gp->iLootTaken.clear();
        EXPECT_EQ(Heard(), LOOT_COIN);
        EXPECT_EQ(Pulses(HapticPattern::Selection), selections + 1);
        Frame();
        EXPECT_FALSE(bag);
    }
    // The horde counts were not touched.
    EXPECT_EQ(ProFile::iQuestState[0], 5);
    for (int i = 1; i < 9; ++i)
        EXPECT_EQ(ProFile::iQuestState[i], 0) << i;
}

// A bag taken is back at the next start of the game until the results bank its coins, even
// when the profile was saved in between (a card bought, the options closed): it never goes
// without having paid.
TEST_F(LootTest, ATakenBagIsBackUntilItsCoinsAreBanked) {
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "saved" : "not saved");
        FreshProcess();
        Params();
        BonusLoot& l = Loot(11, LOOT_COIN_500);
        Frame();
        l.OnTriggerEnter(Toucher("Player"));
        Frame();
        if (saved)
            ProFile::SaveProFile();

        FreshProcess();
        EXPECT_EQ(ProFile::iQuestState[11], 0);
        EXPECT_EQ(ProFile::iQuestState[0], 5);
        Scene replay;
        const Ref<Object> again(&Loot(replay, 11).gameObject());
        const Ref<Object> other(&Loot(replay, 12).gameObject());
        replay.Frame(1 / 60.0f);
        EXPECT_TRUE(again);
        EXPECT_TRUE(other);
    }
}

// Whatever wrote the 1 at the bag's index, the bag counts as taken; any other value does not.
TEST_F(LootTest, ABagIsGoneWheneverItsEntryHoldsExactlyOne) {
    const std::pair<int32_t, bool> entries[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& [value, gone] : entries) {
        ProFile::iQuestState[14] = value;
        const Ref<Object> bag(&Loot(14).gameObject());
        Frame();
        EXPECT_EQ(!bag, gone) << value;
    }
}

// A bag outside the profile's entries pays at every play and is never remembered; a negative
// index writes nowhere.
TEST_F(LootTest, ABagOutsideTheEntriesPaysEveryTimeAndLeavesNoMark) {
    for (const int32_t index : {20, 25, -1, -20, INT32_MIN}) {
        SCOPED_TRACE(index);
        const auto before = ProFile::iQuestState;
        for (int play = 0; play < 2; ++play) {
            gp->iCurentCoins = 0;
            BonusLoot& l = Loot(index, LOOT_COIN_1500);
            const Ref<Object> bag(&l.gameObject());
            Frame();
            ASSERT_TRUE(bag) << play;
            l.OnTriggerEnter(Toucher("Player"));
            EXPECT_EQ(gp->iCurentCoins, 1500);
            EXPECT_EQ(ProFile::iQuestState, before);
            EXPECT_TRUE(gp->iLootTaken.empty());
        }
    }
}

// Content refuses a bag whose mark would land on the horde counts or past the profile's
// entries (such a bag would pay at every play), with the file and the JSON pointer of the
// field; from 9 to 19, the profile's extra entries, it loads.
TEST(LootContentTest, ContentRefusesABagOutsideSaveIndicesNineToNineteen) {
    RegisterAllTypes();
    TempDir dir;
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "prefabs");
    const std::pair<int, bool> cases[] = {{-1, false},          {0, false}, {8, false},
                                          {-2147483647, false}, {9, true},  {19, true},
                                          {20, false},          {25, false}};
    int n = 0;
    for (const auto& [index, loads] : cases) {
        SCOPED_TRACE(index);
        const std::string name = "Bags" + std::to_string(n++);
        std::ofstream(dir / ("scenes/" + name + ".json"))
            << R"({"objects": [{"name": "Plain"}, {"name": "Bag", "components": [)"
            << R"({"type": "SphereCollider", "isTrigger": true},)"
            << R"({"type": "BonusLoot", "en_LootType": "LOOT_COIN_500", "i_SaveCounter": )" << index
            << "}]}]}";
        const ContentLibrary lib(dir.path());
        ContentErrors errors;
        const bool built = lib.SceneByName(name, errors) != nullptr;
        EXPECT_EQ(built, loads);
        if (loads) {
            EXPECT_TRUE(errors.empty());
            continue;
        }
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].file.find("scenes/" + name + ".json"), std::string::npos)
            << errors[0].file;
        EXPECT_EQ(errors[0].pointer, "/objects/1/components/1/i_SaveCounter");
        EXPECT_NE(errors[0].message.find("must be 9 to 19"), std::string::npos)
            << errors[0].message;
    }
    // A template that leaves the index at its default is refused too, and so is an instance
    // that overrides a good one with a bad one.
    std::ofstream(dir / "prefabs/bag.json")
        << R"({"name": "bag", "components": [{"type": "BonusLoot"}]})";
    std::ofstream(dir / "prefabs/good_bag.json")
        << R"({"name": "good_bag", "components": [{"type": "BonusLoot", "i_SaveCounter": 10}]})";
    std::ofstream(dir / "scenes/Override.json")
        << R"({"objects": [{"prefab": "good_bag", "override": {"BonusLoot": {"i_SaveCounter": 3}}}]})";
    const ContentLibrary lib(dir.path());
    ContentErrors errors;
    EXPECT_FALSE(lib.Template("bag", errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].pointer, "/components/0/i_SaveCounter");
    errors.clear();
    EXPECT_TRUE(lib.Template("good_bag", errors));
    EXPECT_FALSE(lib.SceneByName("Override", errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].file.find("Override.json"), std::string::npos) << errors[0].file;
    EXPECT_EQ(errors[0].pointer, "/objects/0/override/BonusLoot/i_SaveCounter");
}

// Two bags of one level on one save index would vanish together: `horde check` refuses the
// later one at its own index, naming the earlier. Bags of different levels may share an index,
// and an instance that gives a template's bag another index is judged by the index it ends with.
TEST(LootContentTest, TheCheckRefusesTwoBagsOfALevelOnOneSaveIndex) {
    RegisterAllTypes();
    const auto bag = [](int index) {
        return R"({"name": "B", "components": [{"type": "BonusLoot", "i_SaveCounter": )" +
               std::to_string(index) + "}]}";
    };
    struct Case {
        const char* name;
        std::vector<std::string> levels;   // the objects of each level
        std::vector<std::string> refused;  // pointers of the errors, in level 0
    };
    const Case cases[] = {
        {"apart", {bag(9) + "," + bag(10) + "," + bag(19)}, {}},
        {"twice",
         {bag(9) + "," + bag(10) + "," + bag(9) + "," + bag(9)},
         {"/objects/2/components/0/i_SaveCounter", "/objects/3/components/0/i_SaveCounter"}},
        {"nested",
         {R"({"name": "G", "children": [)" + bag(11) + "]}," + bag(11)},
         {"/objects/1/components/0/i_SaveCounter"}},
        {"templates", {R"({"prefab": "bag"}, {"prefab": "bag"})"}, {"/objects/1"}},
        {"moved",
         {R"({"prefab": "bag"}, {"prefab": "bag", "override": {"BonusLoot": )"
          R"({"i_SaveCounter": 13}}})"},
         {}},
        {"two levels", {bag(9), bag(9)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "prefabs");
        std::ofstream(dir / "prefabs/bag.json")
            << R"({"name": "bag", "components": [{"type": "BonusLoot", "i_SaveCounter": 12}]})";
        for (size_t i = 0; i < c.levels.size(); ++i)
            std::ofstream(dir / ("scenes/Level_" + std::to_string(i) + ".json"))
                << R"({"objects": [)" << c.levels[i] << "]}";
        const ContentErrors errors = ContentLibrary(dir.path()).CheckAll();
        ASSERT_EQ(errors.size(), c.refused.size());
        for (size_t i = 0; i < errors.size(); ++i) {
            EXPECT_NE(errors[i].file.find("Level_0.json"), std::string::npos) << errors[i].file;
            EXPECT_EQ(errors[i].pointer, c.refused[i]);
            EXPECT_NE(errors[i].message.find("already"), std::string::npos) << errors[i].message;
        }
    }
}

class JackPodTest : public WorldTest {};

TEST_F(JackPodTest, ABallLightsItItPaysOnceWithoutAPopUpAndStaysLit) {
    const std::pair<enumJackPodType, int> cases[] = {
        {JACK_POD_100, 100}, {JACK_POD_50, 50}, {JACK_POD_25, 25}};
    for (const auto& [type, coins] : cases) {
        SCOPED_TRACE(coins);
        gp->iCurentCoins = 0;
        events->heard.clear();
        Object& root = Make("JackPod", {0, 0, 20});
        BonusJackPod& j = root.AddComponent<BonusJackPod>();
        j.en_JackPodType = type;
        Object& off = scene.CreateObject("Off", &root);
        Object& on = scene.CreateObject("On", &root);
        off.SetActive(false);  // the start puts the looks right, whatever content left
        j.m_JackPod_Off = Ref<Object>(&off);
        j.m_JackPod_On = Ref<Object>(&on);
        Frame();
        EXPECT_TRUE(off.activeSelf());
        EXPECT_FALSE(on.activeSelf());
        for (const char* tag : {"Player", "Enemy", "PlayerBound", "Ufo"})
            j.OnTriggerEnter(Toucher(tag));
        EXPECT_FALSE(j.b_EnterTriger);
        const size_t pulses = Haptics::playCount();
        Heard();
        j.OnTriggerEnter(Toucher("Ball"));
        EXPECT_EQ(gp->iCurentCoins, coins);
        EXPECT_EQ(events->Count<HudRefresh>(), 1u);
        EXPECT_EQ(events->Count<PopUpNumber>(), 0u);
        EXPECT_EQ(Heard(), LOOT_COIN);
        EXPECT_EQ(Haptics::playCount(), pulses);
        EXPECT_FALSE(off.activeSelf());
        EXPECT_TRUE(on.activeSelf());
        j.OnTriggerEnter(Toucher("Ball"));
        Frame();
        EXPECT_EQ(gp->iCurentCoins, coins);
        EXPECT_EQ(Heard(), -1);
        EXPECT_FALSE(root.destroyRequested());
        EXPECT_TRUE(on.activeSelf());
    }
}

TEST_F(JackPodTest, WithoutItsLooksItStillPays) {
    BonusJackPod& j = Make("Bare", {}).AddComponent<BonusJackPod>();
    Frame();
    j.OnTriggerEnter(Toucher("Ball"));
    EXPECT_EQ(gp->iCurentCoins, 25);  // the default amount
}

class NitroTest : public WorldTest {};

TEST_F(NitroTest, ACanTakenByThePlayersBoundsRingsAndVanishesWithoutPaying) {
    gp->iCurentCoins = 40;
    LootNitro& n = Make("Nitro", {0, 0, 15}).AddComponent<LootNitro>();
    const Ref<Object> can(&n.gameObject());
    Frame();
    for (const char* tag : {"Player", "Enemy", "Ball", "Ufo"})
        n.OnTriggerEnter(Toucher(tag));
    Frame();
    ASSERT_TRUE(can);
    EXPECT_FALSE(n.b_EnterTriger);
    const size_t selections = Pulses(HapticPattern::Selection);
    Heard();
    n.OnTriggerEnter(Toucher("PlayerBound"));
    n.OnTriggerEnter(Toucher("PlayerBound"));
    EXPECT_TRUE(n.b_EnterTriger);
    EXPECT_EQ(Heard(), LOOT_COIN);
    EXPECT_EQ(Pulses(HapticPattern::Selection), selections + 1);
    Frame();
    EXPECT_FALSE(can);
    EXPECT_EQ(gp->iCurentCoins, 40);
    EXPECT_EQ(events->Count<HudRefresh>(), 0u);
    const std::vector<TipReached> tips = events->Of<TipReached>();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].tip, HELPFUL_06);
}

// The event entry point takes the can without any touch or test, taken already or not.
TEST_F(NitroTest, InstantStartTakesItWithoutATouch) {
    LootNitro& n = Make("Nitro", {}).AddComponent<LootNitro>();
    n.b_EnterTriger = true;
    const Ref<Object> can(&n.gameObject());
    Frame();
    const size_t selections = Pulses(HapticPattern::Selection);
    Heard();
    n.InstantStart();
    EXPECT_EQ(Heard(), LOOT_COIN);
    EXPECT_EQ(Pulses(HapticPattern::Selection), selections + 1);
    Frame();
    EXPECT_FALSE(can);
    EXPECT_EQ(gp->iCurentCoins, 0);
}

}  // namespace
