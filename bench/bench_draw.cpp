// The CPU side of drawing a frame: culling, batching and the instance records of the first
// level with a horde of the given size running through it, seen by the default view.
//
//   BM_BuildDrawLists/<horde>  one frame's draw lists (what the window uploads and draws)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/Types.h"
#include "app/window/DrawLists.h"
#include "app/window/FrameView.h"
#include "level/LevelHandler.h"
#include "platform/content/Library.h"
#include "platform/render/Screen.h"
#include "platform/storage/AppData.h"
#include "profile/ProFile.h"

namespace {

using namespace horde;

struct TempFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("horde-bench-draw-" + std::to_string(::getpid()));
    TempFolder() { std::filesystem::create_directories(path); }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

void BM_BuildDrawLists(benchmark::State& state) {
    const int horde = static_cast<int>(state.range(0));
    ProcessState::ResetAll();
    TempFolder folder;
    AppData::SetFolder(folder.path.string());
    RegisterAllTypes();
    ContentLibrary lib(std::filesystem::path(HORDE_SOURCE_DIR) / "content");
    ProFile::Initialise();
    // The nine kinds in equal shares, as a grown profile holds them.
    ProFile::iQuestState = {};
    for (int k = 0; k < 9; ++k)
        ProFile::iQuestState[k] = horde / 9 + (k < horde % 9 ? 1 : 0);

    Scene scene;
    scene.SetSceneSource(lib.SceneSource());
    std::vector<std::string> errors;
    if (!scene.LoadNow("Level_01", &errors)) {
        state.SkipWithError(errors.empty() ? "Level_01 does not load" : errors.front().c_str());
        return;
    }
    const float dt = 1 / 60.0f;
    scene.Frame(dt);  // spawns the horde
    if (LevelHandler* level = LevelHandler::instace.get())
        level->en_LevelHandlerState = LEVEL_START;
    for (int i = 0; i < 120; ++i)  // two seconds: running and spread out
        scene.Frame(dt);

    Screen::SetCurrent({1280, 720}, false);
    FrameView view;
    const ViewSetup setup = view.Update(scene, dt, 1280, 720);
    DrawListBuilder builder;
    DrawLists lists;
    for (auto _ : state) {
        builder.Build(scene, setup, lists);
        benchmark::DoNotOptimize(lists.instances.data());
    }
    state.counters["renderers"] = static_cast<double>(lists.renderersSeen);
    state.counters["characters_culled"] = static_cast<double>(lists.charactersCulled);
    state.counters["drawn"] = static_cast<double>(lists.instances.size());
    state.counters["batches"] = static_cast<double>(lists.batches.size());
}
BENCHMARK(BM_BuildDrawLists)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
