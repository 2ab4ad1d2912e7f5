// The interface's cost.
//
//   BM_UiFrame    one frame of the game's whole run-wide interface (content/ui/Interface.json):
//                 every panel shown, every tween running, one pointer event (a press or a
//                 release) a frame. It is on screen in every frame of every level.
//   BM_LoadLevel  from the results panel's next-level click (bank, save, load) to the end of
//                 the first frame of the next level, content already parsed as the game keeps
//                 it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "app/SceneRun.h"
#include "app/Types.h"
#include "level/LevelHandler.h"
#include "platform/content/Library.h"
#include "platform/input/InputSystem.h"
#include "platform/services/Ads.h"
#include "platform/storage/AppData.h"
#include "platform/ui/Ui.h"
#include "profile/GameParameter.h"
#include "profile/ProFile.h"
#include "ui/Interface.h"

using namespace horde;

namespace {

const std::filesystem::path kContent = std::filesystem::path(HORDE_SOURCE_DIR) / "content";

struct TempFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("horde-bench-ui-" + std::to_string(::getpid()));
    TempFolder() { std::filesystem::create_directories(path); }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

void ForTree(Object& o, const std::function<void(Object&)>& f) {
    f(o);
    for (Transform* c : o.transform().children())
        ForTree(c->gameObject(), f);
}

void BM_UiFrame(benchmark::State& state) {
    TempFolder data;
    ProcessState::ResetAll();
    RegisterAllTypes();
    AppData::SetFolder(data.path);
    ContentLibrary lib(kContent);
    ContentErrors errors;
    Localization::Load(lib, errors);
    TemplateRef interface = lib.Template("Interface", errors);
    if (!interface) {
        state.SkipWithError(errors.empty() ? "content/ui/Interface.json does not load"
                                           : errors.front().ToString().c_str());
        return;
    }
    Scene scene;
    scene.GetSystem<InputSystem>();
    scene.CreateObject("GameParameter").AddComponent<GameParameter>();
    Object* root = scene.Instantiate(*interface, {}, Identity());
    scene.Frame(1.0f / 60);

    // Everything on screen at once, every tween playing for ever (a finished one would stop
    // costing), and nothing bound to a tween's end (a fade's end loads a scene).
    int tweens = 0;
    ForTree(*root, [&](Object& o) {
        o.SetActive(true);
        for (auto& c : o.components())
            if (auto* t = dynamic_cast<Tween*>(c.get())) {
                t->style = TweenStyle::PingPong;
                t->onFinished.clear();
                t->SetEnabled(true);
                ++tweens;
            }
    });
    UiSystem& ui = scene.GetSystem<UiSystem>();
    scene.Frame(1.0f / 60);
    const Vec2 press{360, 640};
    bool down = false;
    for (auto _ : state) {
        down = !down;
        if (down)
            ui.PointerDown(press);
        else
            ui.PointerUp(press);
        scene.Frame(1.0f / 60);
    }
    state.counters["widgets"] = static_cast<double>(ui.widgets().size());
    state.counters["tweens"] = tweens;
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

void BM_LoadLevel(benchmark::State& state) {
    TempFolder data;
    ProcessState::ResetAll();
    RegisterAllTypes();
    AppData::SetFolder(data.path);
    // No ad: an interstitial ready after a few levels' time would pause the game over the
    // results and cover the button; what is timed is the bank, the save and the load.
    Ads::SetPolicy(AdsPolicy::NeverReady);
    ContentLibrary lib(kContent);
    ContentErrors errors;
    Localization::Load(lib, errors);
    Scene scene;
    scene.SetSceneSource(lib.SceneSource());
    scene.GetSystem<InputSystem>();
    // Both levels parsed once, as a running game has them after their first load.
    for (const char* name : {"Level_01", "Level_02"})
        if (!lib.SceneByName(name, errors)) {
            state.SkipWithError(errors.empty() ? "a level does not load"
                                               : errors.front().ToString().c_str());
            return;
        }
    const char* next = "/Interface/ResultsWin/Card/Next";
    for (auto _ : state) {
        state.PauseTiming();
        // The first level at its results: the profile back at it, the panel open and its
        // button shown.
        ProFile::str_PlayerData.i_CurentLevel = 0;
        scene.LoadNow("Level_01");
        scene.Frame(1.0f / 60);
        if (GameBarManager* bar = GameBarManager::instance.get())
            bar->SetResultsPanel();
        for (int i = 0; i < 15; ++i)
            scene.Frame(1.0f / 60);
        state.ResumeTiming();

        if (const std::string why = ClickWidget(scene, next); !why.empty()) {
            state.SkipWithError(("the next-level button cannot be clicked: " + why).c_str());
            return;
        }
        for (int i = 0; i < 60 && scene.activeSceneName() != "Level_02"; ++i)
            scene.Frame(1.0f / 60);
        if (scene.activeSceneName() != "Level_02") {
            state.SkipWithError("the next level did not load");
            return;
        }
        scene.Frame(1.0f / 60);
    }
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
