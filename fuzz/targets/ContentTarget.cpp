// A content folder made from one input: a scene and up to two templates it may use.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "Support.h"
#include "Targets.h"
#include "app/Types.h"
#include "platform/content/Library.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/storage/AppData.h"

namespace horde::fuzz {
namespace fs = std::filesystem;

namespace {
constexpr std::string_view kSeparator = "\n----\n";
// Enough frames for every Start, a physics step and the first navmesh build; more frames
// mostly repeat them and slow the fuzzer.
constexpr int kFrames = 4;
constexpr std::array<const char*, 3> kFiles = {"scenes/Fuzz.json", "prefabs/a.json",
                                               "prefabs/b.json"};

std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < kFiles.size()) {
        const size_t at = text.find(kSeparator);
        if (at == std::string_view::npos)
            break;
        parts.push_back(text.substr(0, at));
        text.remove_prefix(at + kSeparator.size());
    }
    parts.push_back(text);
    return parts;
}
}  // namespace

int FuzzContent(const uint8_t* data, size_t size) {
    const fs::path& root = ScratchFolder("content");
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "prefabs");
    const std::vector<std::string_view> parts =
        Split(std::string_view(reinterpret_cast<const char*>(data), size));
    for (size_t i = 0; i < kFiles.size(); ++i) {
        std::error_code ec;
        if (i < parts.size())
            WriteFile(root / kFiles[i], parts[i]);
        else
            fs::remove(root / kFiles[i], ec);
    }

    FreshProcess();
    RegisterAllTypes();
    // A scene that saves the profile saves it here, never in the player's folder.
    AppData::SetFolder((root / "data").string());
    Random::InitState(1);
    {
        ContentLibrary lib(root);
        const bool valid = lib.CheckAll().empty();
        Scene scene;
        scene.SetSceneSource(lib.SceneSource());
        std::vector<std::string> errors;
        const bool loaded = scene.LoadNow("Fuzz", &errors);
        for (const std::string& e : errors)
            Log::Write(e);
        // A scene that does not load says why.
        HORDE_FUZZ_CHECK("content", loaded || !errors.empty());
        // Content that passes the check plays: its first frames start every component, build
        // the navmesh and step physics, navigation and animation once or more.
        if (loaded && valid)
            for (int f = 0; f < kFrames; ++f)
                scene.Frame(1 / 60.0f);
    }
    FreshProcess();
    return 0;
}

}  // namespace horde::fuzz
