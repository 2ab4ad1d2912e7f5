#include <chrono>
#include <iostream>
#include <optional>
#include <system_error>

#include "Commands.h"
#include "Paths.h"
#include "SceneRun.h"
#include "ScratchFolder.h"
#include "Types.h"

namespace horde {

// Until the window exists, the program's default job is a headless showcase: check the
// content, then play every level from its start to its results with a fresh profile and report
// how far the horde got.
int RunDefault() {
    RegisterAllTypes();
    const auto dir = DefaultContentDir();
    std::cout << "Horde " << HORDE_VERSION << " (no window yet: playing the levels headless)\n";
    ContentLibrary lib(dir);
    const ContentErrors errors = lib.CheckAll();
    for (const ContentError& e : errors)
        std::cerr << e.ToString() << "\n";
    std::vector<std::string> levels;
    for (const std::string& name : lib.List("scenes", ".json"))
        if (name.rfind("Level_", 0) == 0)
            levels.push_back(name);
    std::cout << "Checked " << dir.string() << ": " << lib.List("scenes", ".json").size()
              << " scenes, " << lib.List("prefabs", ".json").size() << " templates, "
              << errors.size() << " errors\n";
    if (!errors.empty())
        return 1;

    std::optional<ScratchFolder> profile;
    try {
        profile.emplace();
    } catch (const std::system_error& e) {
        std::cerr << "horde: " << e.what() << "\n";
        return 1;
    }
    const std::string gp = "/GameParameter:GameParameter.";
    for (const std::string& name : levels) {
        SceneRunOptions o;
        o.content = dir;
        o.dataDir = profile->path().string();
        o.scene = name;
        o.seconds = 600;
        o.sets = {"/LevelHandler:LevelHandler.en_LevelHandlerState=LEVEL_START"};
        o.until = "/LevelHandler:LevelHandler.b_ShowResults==true";
        o.dumps = {gp + "iScores", gp + "iCurentCoins", gp + "iTotalEnemy",
                   gp + "iDeathEnemyCounter"};
        const auto start = std::chrono::steady_clock::now();
        const SceneRunResult r = RunScene(o);
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (r.exitCode) {
            std::cerr << "horde: " << name << ": " << r.error << "\n";
            return r.exitCode;
        }
        const double simulated = r.framesRun * o.frameTime;
        std::cout << name << ": horde of " << r.dump[gp + "iTotalEnemy"] << ", "
                  << r.dump[gp + "iDeathEnemyCounter"] << " fell, distance "
                  << r.dump[gp + "iScores"] << " m, " << r.dump[gp + "iCurentCoins"] << " coins; "
                  << (r.untilMet ? "results shown" : "still running after 600 s") << " after "
                  << simulated << " s of play ("
                  << static_cast<int>(simulated / std::max(wall, 1e-3)) << "x real time)\n";
    }
    std::cout
        << "See horde --help; horde scene NAME --dump /Path runs one scene and shows its state.\n";
    return 0;
}

}  // namespace horde
