#include <iostream>

#include "Commands.h"
#include "Paths.h"
#include "SceneRun.h"
#include "Types.h"

namespace horde {

// Until the window exists, the program's default job is a smoke run: check the content, then
// play every scene headless for a few seconds and say how each one fared.
int RunDefault() {
    RegisterAllTypes();
    const auto dir = DefaultContentDir();
    std::cout << "Horde " << HORDE_VERSION << " (no window yet: running headless)\n";
    ContentLibrary lib(dir);
    const ContentErrors errors = lib.CheckAll();
    for (const ContentError& e : errors)
        std::cerr << e.ToString() << "\n";
    const auto scenes = lib.List("scenes", ".json");
    std::cout << "Checked " << dir.string() << ": " << scenes.size() << " scenes, "
              << lib.List("prefabs", ".json").size() << " templates, " << errors.size()
              << " errors\n";
    if (!errors.empty())
        return 1;
    for (const std::string& name : scenes) {
        SceneRunOptions o;
        o.content = dir;
        o.scene = name;
        o.seconds = 3;
        const SceneRunResult r = RunScene(o);
        if (r.exitCode) {
            std::cerr << "horde: " << name << ": " << r.error << "\n";
            return r.exitCode;
        }
        std::cout << "Ran " << name << " for " << r.framesRun << " frames (3 s of game time)\n";
    }
    std::cout
        << "See horde --help; horde scene NAME --dump /Path runs one scene and shows its state.\n";
    return 0;
}

}  // namespace horde
