/*
 * Gives the interface tests a scene, a profile and widgets, and steps them frame by frame. SetUp
 * registers the types and calls FreshProcess, which leaves an empty scene; a test then adds what
 * it needs with Params, Levels and Bar, clicks or calls the code under test, and lets Frame or Run
 * carry out what waits for a frame. The raw pointers kept here point into the current scene, so
 * after another FreshProcess they dangle until Params and Bar have run again. The profile folder
 * outlives FreshProcess, which is how a test reads back what was saved.
 */
#pragma once
// A tiny interface built in code: the run's parameters, a profile in the test's own folder,
// and a GameBarManager whose panels are plain widget objects (hidden until shown), with the
// results panels, pop-ups, boost bar and fader wired as the shipped interface wires them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/Types.h"
#include "platform/core/Core.h"
#include "platform/storage/AppData.h"
#include "platform/ui/Ui.h"
#include "profile/GameParameter.h"
#include "profile/ProFile.h"
#include "profile/QuestHandler.h"
#include "support/TempDir.h"
#include "ui/Interface.h"

namespace horde::test {

// A scene of one empty object named after it: enough to see which scene a flow loads.
class NamedScene : public Template {
  public:
    explicit NamedScene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const override { return name_; }
    std::vector<Object*> Build(Scene& scene, Object* parent) const override {
        // A load of "L1" leaves a single root named "L1Root"; the tests tell scenes apart by
        // activeSceneName.
        return {&scene.CreateUnborn(name_ + "Root", parent)};
    }

  private:
    std::string name_;
};

class InterfaceTest : public testing::Test {
  protected:
    void SetUp() override {
        RegisterAllTypes();
        FreshProcess();
    }
    // As a new start of the game, in a new scene: run-wide state forgotten, the default
    // profile loaded from the test's folder (what earlier cases saved there stays).
    void FreshProcess() {
        // The old scene goes before the reset, so whatever its objects do while being destroyed
        // cannot touch the state of the new run. From here gp, bar and the other raw pointers are
        // invalid.
        scene.reset();
        ProcessState::ResetAll();
        // The folder has to be set before Initialise, which reads the profile from it. It is the
        // same folder on each call within a test, so a value changed but not saved is lost here
        // and a saved one comes back.
        AppData::SetFolder(dir.path());
        ProFile::Initialise();
        scene.emplace();
        // The source answers whatever name it is asked for and leaves the second argument alone,
        // so a flow can load a scene that the test never declared.
        scene->SetSceneSource([](std::string_view name, std::vector<std::string>&) -> TemplateRef {
            return std::make_shared<NamedScene>(std::string(name));
        });
    }

    Object& Make(const std::string& name, Object* parent = nullptr, bool active = true) {
        Object& o = scene->CreateObject(name, parent);
        o.AddComponent<Widget>().size = {100, 100};
        o.SetActive(active);
        return o;
    }
    Label& Text(const std::string& name, Object* parent) {
        Object& o = scene->CreateObject(name, parent);
        return o.AddComponent<Label>();
    }
    // The tween is left as AddComponent makes it; callers that want it to wait for the code under
    // test disable it themselves.
    template <class T>
    T& Tween(Object& o, float duration) {
        T& t = o.AddComponent<T>();
        t.duration = duration;
        return t;
    }

    // Call this before changing ProFile::str_PlayerData, as the tests do: the component loads the
    // player, so an earlier change could be lost.
    GameParameter& Params() {
        Object& o = scene->CreateObject("GameParameter");
        gp = &o.AddComponent<GameParameter>();
        return *gp;
    }
    // Entry i gets the ID i and loads scenes[i]; an empty vector gives a list without entries. The
    // list belongs to the current scene, so a test that loads several scenes has to keep it with
    // DontDestroyOnLoad.
    QuestHandler& Levels(std::vector<std::string> scenes) {
        QuestHandler& q = scene->CreateObject("Levels").AddComponent<QuestHandler>();
        for (size_t i = 0; i < scenes.size(); ++i) {
            Quest entry;
            entry.ID_InQuestList = static_cast<int>(i);
            entry.s_Level.value = scenes[i];
            q.m_QuestList.push_back(entry);
        }
        // Set by hand, so the list can be found before a frame has run.
        QuestHandler::instance = Ref<QuestHandler>(&q);
        return q;
    }

    // One results panel: five number labels, a hidden button with a label fading in, a top
    // close button.
    UI_HudResultsPanel& Results(const std::string& name, Object& parent) {
        Object& panel = Make(name, &parent, false);
        UI_HudResultsPanel& r = panel.AddComponent<UI_HudResultsPanel>();
        const auto number = [&](const char* n) { return Ref<Label>(&Text(n, &panel)); };
        r.sTotalLevel = number("Level");
        r.sCurentCoins = number("Coins");
        r.sX3_CurentCoins = number("Triple");
        r.sCurentScores = number("Distance");
        r.sTopRecords = number("Best");
        Object& next = Make("Next", &panel, false);
        Object& label = scene->CreateObject("Label", &next);
        label.AddComponent<Label>();
        TweenColor& fade = Tween<TweenColor>(label, 0.4f);
        fade.from = {0.5f, 0.5f, 0.5f, 0};
        fade.to = {1, 1, 1, 1};
        // Off at first, so the 0.4 s fade from clear grey to opaque white does not play until
        // something enables it.
        fade.SetEnabled(false);
        r.m_HidenButton = Ref<Object>(&next);
        r.m_HidenButtonLabel = Ref<Object>(&label);
        r.m_TopClose = Ref<Object>(&Make("TopClose", &panel, false));
        r.m_RewardButton = Ref<Object>(&Make("Reward", &panel, false));
        return r;
    }

    // The whole interface, as the first one of the run.
    GameBarManager& Bar() {
        Object& root = scene->CreateObject("Interface");
        bar = &root.AddComponent<GameBarManager>();
        GameBarManager& b = *bar;
        // Panels start hidden, so one that a test finds shown was opened by the code under test.
        const auto panel = [&](const char* n) { return Ref<Object>(&Make(n, &root, false)); };
        b.m_MainMenuBoard = panel("MainMenu");
        b.m_HudMenuBotton = panel("MenuButton");
        b.m_HudAcceleration = panel("Acceleration");
        b.m_HudDataRegular = panel("Regular");
        b.m_HudDataHide = panel("Hide");
        b.m_TapToPlay = panel("TapToPlay");
        b.m_TapToPlayLight = panel("TapToPlayLight");
        b.m_HudHelp = panel("Help");
        // The counters hang under the panels they belong to and are out of sight with them, but
        // TextOf reads their text either way.
        b.sCurentCoins = Ref<Label>(&Text("Coins", b.m_HudDataRegular.get()));
        b.sTotalNpc = Ref<Label>(&Text("Total", b.m_HudDataHide.get()));
        b.sCurentNpc = Ref<Label>(&Text("Alive", b.m_HudDataHide.get()));
        b.s_MenuRecords = Ref<Label>(&Text("Best", b.m_MainMenuBoard.get()));
        b.s_MenuLevel = Ref<Label>(&Text("Level", b.m_MainMenuBoard.get()));
        b.s_MenuCoins = Ref<Label>(&Text("MenuCoins", b.m_MainMenuBoard.get()));
        win = &Results("Win", root);
        recovery = &Results("Recovery", root);
        restart = &Results("Restart", root);
        b.m_HudResultsWin = Ref<Object>(&win->gameObject());
        b.m_HudResultsRecovery = Ref<Object>(&recovery->gameObject());
        b.m_HudResultsRestart = Ref<Object>(&restart->gameObject());

        Object& boost = Make("Boost", &root, false);
        ProgressBar& progress = boost.AddComponent<ProgressBar>();
        boostBar = &boost.AddComponent<UI_TimeBar>();
        boostBar->m_UIProgressBar = Ref<ProgressBar>(&progress);
        b.m_Boost = Ref<Object>(&boost);

        Object& pool = Make("PopUp", &root, false);
        numbers = &pool.AddComponent<UI_RewardNumber>();
        // Two entries let a test see whether a later payout moves on to the next number or starts
        // again at entry 0.
        for (int i = 0; i < 2; ++i) {
            Object& n = Make("N" + std::to_string(i), &pool);
            n.AddComponent<Label>();
            Tween<TweenColor>(n, 1).SetEnabled(false);
            Tween<TweenScale>(n, 1).SetEnabled(false);
            Tween<TweenPosition>(n, 1).SetEnabled(false);
            numbers->m_RewardNum.emplace_back(&n);
        }
        b.m_PopUpNumber = Ref<Object>(&pool);

        Object& record = Make("NewRecords", &root, false);
        popup = &record.AddComponent<UI_PopupNumber>();
        Object& number = scene->CreateObject("Number", &record);
        number.AddComponent<Label>();
        Tween<TweenColor>(number, 1).SetEnabled(false);
        Tween<TweenScale>(number, 1).SetEnabled(false);
        popup->m_ResultsNum = Ref<Object>(&number);
        b.m_NewRecords = Ref<Object>(&record);

        Object& bonus = Make("VideoBonus", &root, false);
        videoBonus = &bonus.AddComponent<UI_PopupNumber>();
        // Unlike the record's number, this one has a label and no tweens.
        Object& amount = scene->CreateObject("Number", &bonus);
        amount.AddComponent<Label>();
        videoBonus->m_ResultsNum = Ref<Object>(&amount);
        b.m_VideoBonus = Ref<Object>(&bonus);

        Object& fade = scene->CreateObject("Fader", &root);
        fader = &fade.AddComponent<UI_ScreenFader>();
        // The names describe the overlay the other way round from the picture: FadeOut goes from
        // alpha 1 to 0 and uncovers the screen, FadeIn goes from 0 to 1 and covers it. Each
        // reports its end to the fader by method name, after 0.5 s.
        for (const char* n : {"FadeOut", "FadeIn"}) {
            Object& overlay = Make(n, &fade, false);
            TweenAlpha& t = Tween<TweenAlpha>(overlay, 0.5f);
            const bool out = std::string(n) == "FadeOut";
            t.from = out ? 1.0f : 0.0f;
            t.to = out ? 0.0f : 1.0f;
            t.onFinished.push_back(Binding::To(*fader, out ? "FadeOutFinished" : "FadeInFinished"));
            (out ? fader->m_FadeOut : fader->m_FadeIn) = Ref<Object>(&overlay);
        }
        b.m_ScreenFader = Ref<Object>(&fade);
        return b;
    }

    // An empty reference counts as not shown, and so does an active object under a hidden parent.
    static bool Shown(const Ref<Object>& o) { return o.get() && o.get()->activeInHierarchy(); }
    static std::string TextOf(const Ref<Label>& l) { return l.get() ? l.get()->text : "(none)"; }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            scene->Frame(1 / 60.0f);
    }
    // Game seconds, on frames of 1/60 s.
    void Run(float seconds) { Frame(static_cast<int>(seconds * 60 + 0.5f)); }

    // Declared before the scene, so it is destroyed after it and the folder is still there while
    // the scene is torn down.
    TempDir dir;
    std::optional<Scene> scene;
    GameParameter* gp = nullptr;
    GameBarManager* bar = nullptr;
    UI_HudResultsPanel *win = nullptr, *recovery = nullptr, *restart = nullptr;
    UI_TimeBar* boostBar = nullptr;
    UI_RewardNumber* numbers = nullptr;
    UI_PopupNumber* popup = nullptr;
    UI_PopupNumber* videoBonus = nullptr;  // what a finished coins video paid
    UI_ScreenFader* fader = nullptr;
};

}  // namespace horde::test
