// The game events' queue: each scene hears only its own, every listener hears events in the
// order they were posted and never one inside another, and a listener is gone with its
// component (across scene loads only the run-wide ones keep listening).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/GameEvents.h"

using namespace horde;

namespace {

std::string Describe(const GameEvent& e) {
    return std::visit(Overloaded{
                          [](const PopUpNumber& p) { return "pop-up " + std::to_string(p.amount); },
                          [](const TipReached& t) { return "tip " + std::to_string(t.tip); },
                          [](const HudRefresh&) { return std::string("refresh"); },
                          [](const auto&) { return std::string("other"); },
                      },
                      e);
}

// Writes "its name: the event" to a log the test owns for everything it hears, then reacts.
class Hearer : public Component {
  public:
    std::vector<std::string>* log = nullptr;
    std::function<void(Hearer&, const GameEvent&)> react;
    bool runWide = false;  // survives scene loads

    void Awake() override {
        if (runWide)
            scene().DontDestroyOnLoad(gameObject());
        GameEvents::Of(*this).Listen(*this, &Hearer::Hear);
    }
    void Hear(const GameEvent& e) {
        if (log)
            log->push_back(gameObject().name() + ": " + Describe(e));
        if (react)
            react(*this, e);
    }
};

Hearer& MakeHearer(Scene& s, const std::string& name, std::vector<std::string>& log) {
    Hearer& h = s.CreateObject(name).AddComponent<Hearer>();
    h.log = &log;
    return h;
}

using Log = std::vector<std::string>;

TEST(GameEventsTest, ListenersHearEachEventInTheOrderTheyBeganToListen) {
    Scene s;
    Log log;
    MakeHearer(s, "A", log);
    MakeHearer(s, "B", log);
    GameEvents::Of(s).Post(PopUpNumber{25});
    GameEvents::Of(s).Post(TipReached{HELPFUL_03});
    EXPECT_EQ(log, (Log{"A: pop-up 25", "B: pop-up 25", "A: tip 2", "B: tip 2"}));
}

// A listener that posts while it hears (the HUD asked for a refresh while it shows a pop-up):
// the new event waits until every listener has heard the one before, or B would hear the
// refresh before the pop-up that caused it.
TEST(GameEventsTest, AnEventPostedWhileOneIsHeardWaitsForItsTurn) {
    Scene s;
    Log log;
    Hearer& a = MakeHearer(s, "A", log);
    MakeHearer(s, "B", log);
    a.react = [](Hearer& self, const GameEvent& e) {
        if (std::holds_alternative<PopUpNumber>(e)) {
            GameEvents::Of(self).Post(HudRefresh{});
            GameEvents::Of(self).Post(TipReached{HELPFUL_01});
        }
    };
    GameEvents::Of(s).Post(PopUpNumber{5});
    EXPECT_EQ(log, (Log{"A: pop-up 5", "B: pop-up 5", "A: refresh", "B: refresh", "A: tip 0",
                        "B: tip 0"}));
    log.clear();
    GameEvents::Of(s).Post(HudRefresh{});
    EXPECT_EQ(log, (Log{"A: refresh", "B: refresh"})) << "nothing was left waiting";
}

TEST(GameEventsTest, AListenerThatBeginsWhileHearingHearsOnlyTheEventsAfter) {
    Scene s;
    Log log;
    Hearer& a = MakeHearer(s, "A", log);
    a.react = [&log](Hearer& self, const GameEvent& e) {
        if (const auto* p = std::get_if<PopUpNumber>(&e); p && p->amount == 1)
            MakeHearer(self.scene(), "Late", log);
    };
    GameEvents::Of(s).Post(PopUpNumber{1});
    GameEvents::Of(s).Post(PopUpNumber{2});
    EXPECT_EQ(log, (Log{"A: pop-up 1", "A: pop-up 2", "Late: pop-up 2"}));
}

TEST(GameEventsTest, AListenerIsGoneWithItsComponentOrItsObject) {
    Scene s;
    Log log;
    Hearer& a = MakeHearer(s, "A", log);
    Hearer& b = MakeHearer(s, "B", log);
    MakeHearer(s, "C", log);
    EXPECT_EQ(GameEvents::Of(s).listenerCount(), 3u);
    s.Destroy(a.gameObject());
    s.Destroy(b);  // the component only; its object stays
    GameEvents::Of(s).Post(PopUpNumber{1});
    EXPECT_EQ(log, (Log{"A: pop-up 1", "B: pop-up 1", "C: pop-up 1"}))
        << "until the end of the frame they are alive";
    log.clear();
    s.Frame(1 / 60.0f);
    EXPECT_EQ(GameEvents::Of(s).listenerCount(), 1u);
    GameEvents::Of(s).Post(PopUpNumber{2});
    EXPECT_EQ(log, (Log{"C: pop-up 2"}));
}

TEST(GameEventsTest, EachSceneHearsOnlyItsOwnEvents) {
    Scene first;
    Scene second;
    Log log;
    MakeHearer(first, "First", log);
    MakeHearer(second, "Second", log);
    GameEvents::Of(first).Post(PopUpNumber{1});
    GameEvents::Of(second).Post(PopUpNumber{2});
    EXPECT_EQ(log, (Log{"First: pop-up 1", "Second: pop-up 2"}));
}

// A level scene: a listener of its own, and (when asked) a run-wide one.
class LevelScene : public Template {
  public:
    LevelScene(std::string name, Log& log, bool runWide)
        : name_(std::move(name)), log_(log), runWide_(runWide) {}
    const std::string& name() const override { return name_; }
    std::vector<Object*> Build(Scene& s, Object*) const override {
        std::vector<Object*> roots;
        Object& local = s.CreateUnborn(name_ + "Hud", nullptr);
        local.AddComponent<Hearer>().log = &log_;
        roots.push_back(&local);
        if (runWide_) {
            Object& keeper = s.CreateUnborn("Interface", nullptr);
            Hearer& h = keeper.AddComponent<Hearer>();
            h.log = &log_;
            h.runWide = true;
            roots.push_back(&keeper);
        }
        return roots;
    }

  private:
    std::string name_;
    Log& log_;
    bool runWide_;
};

TEST(GameEventsTest, AcrossASceneLoadOnlyTheRunWideListenersStay) {
    Scene s;
    Log log;
    s.SetSceneSource([&log](std::string_view name, std::vector<std::string>&) -> TemplateRef {
        return std::make_shared<LevelScene>(std::string(name), log, name == "One");
    });
    ASSERT_TRUE(s.LoadNow("One"));
    GameEvents::Of(s).Post(PopUpNumber{1});
    EXPECT_EQ(log, (Log{"OneHud: pop-up 1", "Interface: pop-up 1"}));
    log.clear();
    ASSERT_TRUE(s.LoadNow("Two"));
    GameEvents::Of(s).Post(PopUpNumber{2});
    EXPECT_EQ(log, (Log{"Interface: pop-up 2", "TwoHud: pop-up 2"}));
    EXPECT_EQ(GameEvents::Of(s).listenerCount(), 2u);
}

TEST(GameEventsTest, WithNobodyListeningAPostIsHarmlessAndKeepsNothing) {
    Scene s;
    GameEvents::Of(s).Post(PopUpNumber{1});
    Log log;
    MakeHearer(s, "A", log);
    GameEvents::Of(s).Post(HudRefresh{});
    EXPECT_EQ(log, (Log{"A: refresh"})) << "the event nobody heard is not delivered later";
}

}  // namespace
