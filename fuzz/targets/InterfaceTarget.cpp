// An interface panel as content writes one (ui/<name>.json): its widgets, bindings, tweens and
// tips, placed in a scene of its own and played with taps.
#include <string_view>

#include "Support.h"
#include "Targets.h"
#include "app/Types.h"
#include "platform/content/Library.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/storage/AppData.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Ui.h"
#include "ui/WindowKeys.h"

namespace horde::fuzz {
namespace fs = std::filesystem;

namespace {
// Enough frames for every Start and the first steps of the tweens a tap starts.
constexpr int kFrames = 6;
// Taps over the canvas (720 x 1280): its centre, where panels put their buttons, and corners.
constexpr Vec2 kTaps[] = {{360, 640}, {360, 190}, {360, 400}, {680, 1130}, {40, 1240}, {360, 900}};
}  // namespace

int FuzzInterface(const uint8_t* data, size_t size) {
    const fs::path& root = ScratchFolder("interface");
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "ui");
    fs::create_directories(root / "locale");
    WriteFile(root / "ui/Fuzz.json", std::string_view(reinterpret_cast<const char*>(data), size));
    WriteFile(root / "scenes/Fuzz.json", R"({"objects": [{"prefab": "Fuzz"}]})");
    WriteFile(root / "locale/EN.json", R"({"play": "Play", "tip.01.line1": "A tip"})");

    FreshProcess();
    RegisterAllTypes();
    AppData::SetFolder((root / "data").string());
    Random::InitState(1);
    {
        ContentLibrary lib(root);
        ContentErrors errors = lib.CheckAll();
        Localization::CheckTexts(lib, errors);
        ContentErrors textErrors;
        HORDE_FUZZ_CHECK("interface", Localization::Load(lib, textErrors));
        bool valid = true;
        for (const ContentError& e : errors) {
            Log::Write(e.ToString());
            // A key no language has is no fault of the panel's structure: it still plays.
            if (e.message.rfind("no text for ", 0) != 0)
                valid = false;
        }
        Scene scene;
        scene.SetSceneSource(lib.SceneSource());
        std::vector<std::string> loadErrors;
        const bool loaded = scene.LoadNow("Fuzz", &loadErrors);
        for (const std::string& e : loadErrors)
            Log::Write(e);
        HORDE_FUZZ_CHECK("interface", loaded || !loadErrors.empty());
        if (loaded && valid) {
            UiSystem& ui = scene.GetSystem<UiSystem>();
            for (int f = 0; f < kFrames; ++f) {
                scene.Frame(1 / 60.0f);
                ui.ClickAt(kTaps[static_cast<size_t>(f) % std::size(kTaps)]);
            }
            PressEscape(scene);
            scene.Frame(1 / 60.0f);
        }
    }
    FreshProcess();
    return 0;
}

}  // namespace horde::fuzz
