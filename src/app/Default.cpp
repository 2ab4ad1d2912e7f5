#include <chrono>
#include <iostream>
#include <optional>
#include <system_error>

#include "CheckCommand.h"
#include "Commands.h"
#include "HeadlessFlow.h"
#include "Paths.h"
#include "SceneRun.h"
#include "ScratchFolder.h"
#include "Types.h"

namespace horde {

// Until the window exists, the program's default job is a headless showcase: check the
// content, then play the game as a new player would, by clicks on its interface, from the
// splash to the results of each of the first three levels, and report how far the horde got.
int RunDefault() {
    RegisterAllTypes();
    const auto dir = DefaultContentDir();
    std::cout << "Horde " << HORDE_VERSION
              << " (headless: playing the levels; `horde play` opens the window)\n";
    ContentLibrary lib(dir);
    const ContentErrors errors = CheckContent(lib);
    for (const ContentError& e : errors)
        std::cerr << e.ToString() << "\n";
    std::cout << "Checked " << dir.string() << ": " << lib.List("scenes", ".json").size()
              << " scenes, " << TemplateCount(lib) << " templates, " << errors.size()
              << " errors\n";
    if (!errors.empty())
        return 1;

    std::optional<ScratchFolder> profile;
    try {
        profile.emplace();
    } catch (const std::system_error& e) {
        std::cerr << "horde: " << e.what() << "\n";
        return 1;
    }
    FlowOptions o;
    o.content = dir;
    o.dataDir = profile->path().string();
    o.levels = 3;
    auto last = std::chrono::steady_clock::now();
    o.onLevel = [&](const FlowLevel& l) {
        const auto now = std::chrono::steady_clock::now();
        const double wall = std::chrono::duration<double>(now - last).count();
        last = now;
        std::cout << l.scene << ": horde of " << l.horde << ", " << l.fell << " fell, distance "
                  << l.distance << " m, " << l.coins << " coins; results shown after " << l.seconds
                  << " s of play (" << static_cast<int>(l.seconds / std::max(wall, 1e-3))
                  << "x real time)\n";
    };
    const FlowResult r = PlayFlow(o);
    if (!r.saveFailure.empty())
        std::cerr << "horde: the player's data was not saved: " << r.saveFailure << "\n";
    if (r.exitCode) {
        std::cerr << "horde: " << r.error << "\n";
        return r.exitCode;
    }
    if (!r.saveFailure.empty())
        return 1;
    std::cout << "Played from the splash by " << r.clicks.size()
              << " clicks. See horde --help; horde scene NAME --dump /Path runs one scene and "
                 "shows its state.\n";
    return 0;
}

}  // namespace horde
