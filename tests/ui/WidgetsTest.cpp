// The small widgets: the paged help and its buttons, the one-time tips, the market, the
// version label and the address button.
#include "InterfaceFixture.h"
#include "platform/services/Application.h"
#include "ui/Widgets.h"

using namespace horde;
using namespace horde::test;

namespace {

// Fixture for the widget tests. Each test builds a small tree of objects in code, calls the
// widget's own methods such as OnClick or SetHelpful rather than tapping through the hit test, and
// reads the outcome from the objects' active flags and from the static ProFile::str_PlayerData.
// Help and Control are used together: one makes the viewer, the other a button that turns its
// pages.
class WidgetsTest : public InterfaceTest {
  protected:
    UI_Help& Help(int pages) {
        // Made inactive so that the page and button lists are filled before the viewer first
        // opens; activating it below is the opening that the tests count from.
        Object& o = Make("Help", nullptr, false);
        UI_Help& h = o.AddComponent<UI_Help>();
        for (int i = 0; i < pages; ++i)
            h.PageList.emplace_back(&Make("Page" + std::to_string(i), &o));
        // The order is relied on: index 0 is the back button and index 1 the forward one, which is
        // how Buttons reads them.
        for (const char* n : {"Back", "Forward"})
            h.mButtons.emplace_back(&Make(n, &o));
        o.SetActive(true);
        Frame();
        return h;
    }
    // A direct of 1 turns forward and 0 turns back. h may be null, which leaves the control
    // without a viewer.
    UI_HelpControl& Control(UI_Help* h, int direct) {
        UI_HelpControl& c = Make("Control").AddComponent<UI_HelpControl>();
        c.m_UI_Help = Ref<UI_Help>(h);
        c.iListDirect = direct;
        return c;
    }
    static std::vector<bool> Pages(const UI_Help& h) {
        std::vector<bool> v;
        // Reads each page's own flag, so the result does not depend on whether the viewer above it
        // is active.
        for (const Ref<Object>& p : h.PageList)
            v.push_back(p.get()->activeSelf());
        return v;
    }
    static std::pair<bool, bool> Buttons(const UI_Help& h) {
        return {h.mButtons[0].get()->activeSelf(), h.mButtons[1].get()->activeSelf()};
    }
};

// The first page hides the back button, the middle one shows both and the last hides the forward
// button, so the pairs run (false, true), (true, true), (true, false).
TEST_F(WidgetsTest, ThreeHelpPagesTurnBetweenTheirEndsAndEveryOpeningStartsAtTheFirst) {
    UI_Help& h = Help(3);
    UI_HelpControl& forward = Control(&h, 1);
    UI_HelpControl& back = Control(&h, 0);
    EXPECT_EQ(Pages(h), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Buttons(h), std::make_pair(false, true));
    forward.OnClick();
    EXPECT_EQ(Buttons(h), std::make_pair(true, true));
    forward.OnClick();
    EXPECT_EQ(Pages(h), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Buttons(h), std::make_pair(true, false));
    forward.OnClick();
    EXPECT_EQ(h.iCurentPage, 2) << "stays on the last page";
    back.OnClick();
    EXPECT_EQ(Pages(h), (std::vector<bool>{false, true, false}));
    // Closed while on page 1, so a viewer that merely kept its page would fail the next check.
    h.gameObject().SetActive(false);
    h.gameObject().SetActive(true);
    EXPECT_EQ(Pages(h), (std::vector<bool>{true, false, false}));
    back.OnClick();
    EXPECT_EQ(h.iCurentPage, 0) << "stays on the first";
    Control(nullptr, 1).OnClick();  // no viewer: nothing
}

// A single page is the first and the last at once, so both end rules apply together.
TEST_F(WidgetsTest, OneHelpPageShowsNeitherButton) {
    UI_Help& h = Help(1);
    EXPECT_EQ(Buttons(h), std::make_pair(false, false));
}

// A template built in code, so SetHelpful has something to create without loading content. The
// name is a member because name() returns a reference, which must outlive the call.
class TipTemplate : public Template {
  public:
    const std::string& name() const override { return name_; }
    std::vector<Object*> Build(Scene& scene, Object* parent) const override {
        return {&scene.CreateUnborn("Tip", parent)};
    }

  private:
    std::string name_ = "tip";
};

TEST_F(WidgetsTest, ATipShowsOncePerProfileAndATipShownBeforeLeavesTheCurrentOne) {
    Object& parent = Make("Tips");
    UI_Helpful& h = Make("Helpful").AddComponent<UI_Helpful>();
    h.m_HelpfulParent = Ref<Object>(&parent);
    // All nine entries share one template; only the position in the list ties an entry to its tip.
    h.m_HelpfulPrefab.assign(9, std::make_shared<TipTemplate>());
    h.en_Helpful = HELPFUL_03;
    EXPECT_TRUE(h.SetHelpful());
    EXPECT_EQ(ProFile::str_PlayerData.iShowHelpful_03, 1);
    Object* shown = h.m_CurentHelpful.get();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->parent(), &parent);
    EXPECT_FALSE(h.SetHelpful()) << "shown before";
    EXPECT_EQ(h.m_CurentHelpful.get(), shown);

    // The ninth tip has index 8, while the shortened list holds indices 0 to 3. The flag must be
    // set only when a tip is really made, or the player would lose it for good.
    h.en_Helpful = HELPFUL_09;
    h.m_HelpfulPrefab.resize(4);  // a list too short for the tip
    EXPECT_FALSE(h.SetHelpful());
    EXPECT_EQ(ProFile::str_PlayerData.iShowHelpful_09, 0) << "not marked: it was never shown";
    // Flags exist for indices 0 to 8; one step outside at either end gives null rather than a
    // neighbouring field.
    EXPECT_EQ(HelpfulFlag(9), nullptr);
    EXPECT_EQ(HelpfulFlag(-1), nullptr);
}

// The price is 1000 and the comparison is strict: 1000 coins buy nothing, 1001 leave 1. Entry 0 is
// always shown and entry e once i_Car reaches e, so i_Car 2 becomes 3 and shows all four.
TEST_F(WidgetsTest, TheMarketSellsBelowTheCoinsHeldAndUnlocksOneButtonPerUnit) {
    struct Case {
        int coins, car;
        bool sells;
        int buttons;  // shown after the click
    } const cases[] = {{1000, 0, false, 1},      {1001, 0, true, 2},
                       {5000, -3, true, 1},         // damaged: -2 shows entry 0 alone, and is kept
                       {5000, 2, true, 4},          // the last of the list's three units
                       {5000, 3, false, 4},         // sold out: no coins taken
                       {5000, 1 << 30, false, 4}};  // damaged past the list: sold out too
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.coins << " coins, i_Car " << k.car);
        ProFile::str_PlayerData.iCoins = k.coins;
        ProFile::str_PlayerData.i_Car = k.car;
        // Inactive until its list is complete, so that opening the market finds every entry and
        // its button.
        Object& m = Make("Market", nullptr, false);
        UI_Market& market = m.AddComponent<UI_Market>();
        // The id 7 is deliberately wrong for all four entries: the market must replace it with the
        // entry's index, as the check on entry 3 shows.
        for (int e = 0; e < 4; ++e)
            market.m_CarUnitList.push_back({7, Ref<Object>(&Make("B", &m)), {}});
        m.SetActive(true);
        UI_CarBuySelect& buy = Make("Buy").AddComponent<UI_CarBuySelect>();
        // This flag turns the click into a purchase; the selection tests leave it unset and the
        // click stores i_CurUnitId instead.
        buy.b_Buy = true;
        buy.m_UI_Market = Ref<UI_Market>(&market);
        buy.OnClick();
        EXPECT_EQ(ProFile::str_PlayerData.iCoins, k.sells ? k.coins - 1000 : k.coins);
        int shown = 0;
        for (const UI_Market::CarUnit& u : market.m_CarUnitList)
            shown += u.m_CarUnitButton.get()->activeSelf();
        EXPECT_EQ(shown, k.buttons);
        EXPECT_EQ(market.m_CarUnitList[3].iCarUnitId, 3);
        EXPECT_EQ(ProFile::str_PlayerData.i_Car, k.car + (k.sells ? 1 : 0));
    }
}

// The market marks the selected unit, and the mark follows a new selection.
TEST_F(WidgetsTest, TheMarketMarksTheSelectedUnitOnly) {
    // Each mark is an outline with a tick drawn over it, a widget of its own.
    std::vector<Sprite*> marks, ticks;
    for (int id = 0; id < 3; ++id) {
        Object& o = scene->CreateObject("Mark" + std::to_string(id));
        marks.push_back(&o.AddComponent<Sprite>());
        o.AddComponent<UI_SelectedMark>().i_UnitId = id;
        ticks.push_back(&scene->CreateObject("Tick", &o).AddComponent<Sprite>());
    }
    UI_CarBuySelect& select = Make("Select").AddComponent<UI_CarBuySelect>();
    // Two rounds are needed: the second proves that unit 0 loses its mark when unit 2 gains one.
    for (int chosen : {0, 2}) {
        select.i_CurUnitId = chosen;
        // No market is linked here, so the marks have to follow the selection itself.
        select.OnClick();
        Frame();
        for (size_t id = 0; id < 3; ++id) {
            SCOPED_TRACE(testing::Message() << "unit " << id << " with " << chosen << " selected");
            EXPECT_EQ(marks[id]->enabled(), static_cast<int>(id) == chosen);
            EXPECT_EQ(ticks[id]->enabled(), static_cast<int>(id) == chosen);
        }
    }
}

TEST_F(WidgetsTest, ASelectionIsStoredAndTheVersionAndAddressGoThroughThePlatform) {
    UI_CarBuySelect& select = Make("Select").AddComponent<UI_CarBuySelect>();
    select.i_CurUnitId = 2;
    select.OnClick();
    // Drops what is held in memory, so the 2 read next must come from the stored profile.
    FreshProcess();
    EXPECT_EQ(ProFile::str_PlayerData.i_SelectCar, 2);

    UI_AvtoVersion& v = Make("Version").AddComponent<UI_AvtoVersion>();
    v.s_Version = Ref<Label>(&Text("Label", &v.gameObject()));
    Frame();
    EXPECT_EQ(v.s_Version.get()->text, std::string(Application::version()));

    std::vector<std::string> opened;
    // Takes the place of the platform's opener, recording each address in order; returning true
    // reports it as opened.
    Application::SetOpener([&](const std::string& a) {
        opened.emplace_back(a);
        return true;
    });
    UI_OpenUrl& url = Make("Url").AddComponent<UI_OpenUrl>();
    // The web schemes https and http reach the opener, while the file address between them must be
    // dropped without stopping the one after it.
    for (const char* a : {"https://example.org/horde", "file:///etc/passwd", "http://x.org"}) {
        url.sUrlAdress = a;
        url.OnClick();
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/horde", "http://x.org"}));
}

}  // namespace
