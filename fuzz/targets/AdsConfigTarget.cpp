// An AdsConfig component's fields (the object content writes for it, without its "type"), in a
// scene of its own: checked, loaded, and the service run with its timings under every policy.
#include <string>
#include <string_view>

#include "Support.h"
#include "Targets.h"
#include "app/Types.h"
#include "platform/content/Library.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/services/Ads.h"

namespace horde::fuzz {
namespace fs = std::filesystem;

namespace {
constexpr int kFrames = 8;
constexpr float kFrameSeconds = 0.5f;  // past the seeds' delays in a few frames
}  // namespace

int FuzzAdsConfig(const uint8_t* data, size_t size) {
    const fs::path& root = ScratchFolder("ads_config");
    fs::create_directories(root / "scenes");
    const std::string fields(reinterpret_cast<const char*>(data), size);
    // The fields go inside the component's object; what does not make JSON of it is refused
    // by the parser, as any broken scene is.
    WriteFile(
        root / "scenes/Ads.json",
        R"({"objects": [{"name": "Ads", "components": [{"type": "AdsConfig", )" + fields + "}]}]}");

    for (AdsPolicy policy : {AdsPolicy::Finish, AdsPolicy::Skip, AdsPolicy::Fail}) {
        FreshProcess();
        RegisterAllTypes();
        Ads::SetPolicy(policy);
        ContentLibrary lib(root);
        const bool valid = lib.CheckAll().empty();
        Scene scene;
        scene.SetSceneSource(lib.SceneSource());
        std::vector<std::string> errors;
        const bool loaded = scene.LoadNow("Ads", &errors);
        HORDE_FUZZ_CHECK("ads_config", loaded || !errors.empty());
        if (!loaded || !valid)
            continue;
        const AdsSettings settings = Ads::settings();
        Ads::Initialize("1234567", true);
        for (int f = 0; f < kFrames; ++f) {
            scene.Frame(kFrameSeconds);
            for (const AdsPlacementDelay& d : settings.placements)
                if (Ads::IsReady(d.placement))
                    Ads::Show(d.placement);
            Ads::ShowBanner("banner");
        }
    }
    FreshProcess();
    return 0;
}

}  // namespace horde::fuzz
