/*
 * Declares the scene command's options and, once they are parsed, hands them to RunScene and
 * reports the result. Parsing and checking of the paths, values and times inside the option texts
 * is left to RunScene. Notes and errors go to stderr, so stdout carries just the JSON. Failures
 * leave as CLI::RuntimeError, which carries the exit code.
 */
#include <iostream>

#include "Commands.h"
#include "Paths.h"
#include "SceneRun.h"

namespace horde {

void AddSceneCommand(CLI::App& app) {
    // Options are bound to these objects by reference and filled after this function returns; the
    // callback's copies of the pointers keep them alive.
    auto o = std::make_shared<SceneRunOptions>();
    auto content = std::make_shared<std::string>();
    auto ads = std::make_shared<std::string>("finish");
    auto* cmd = app.add_subcommand(
        "scene",
        "Run a scene headless on fixed 1/60 s frames, following the scenes it loads, and print "
        "the dumped state as JSON");
    cmd->add_option("name", o->scene, "Scene name (a plain name, from content/scenes/)")
        ->required();
    cmd->add_option("--content", *content, "Content folder (default: the game's own)");
    cmd->add_option("--data-dir", o->dataDir,
                    "Application-data folder (default: $HORDE_DATA_DIR or ~/.local/share/horde)")
        ->check(NotEmpty());
    cmd->add_option("--seed", o->seed, "Random seed (default 1)");
    cmd->add_option(
           "--ads", *ads,
           "Who answers the ads' videos: finish, skip, fail or never-ready (default finish)")
        ->check(AdsPolicyWord());
    // Rounded up to whole frames: 0.02 s is 1.2 frames of 1/60 s, so 2 are run.
    cmd->add_option("--seconds", o->seconds, "Game seconds to run (default: one frame)")
        ->check(CLI::NonNegativeNumber);
    cmd->add_option("--frames", o->frames, "Frames to run (wins over --seconds)")
        ->check(CLI::NonNegativeNumber);
    cmd->add_option("--set", o->sets,
                    "PATH:Component.field=VALUE, applied after loading, before the first frame");
    // A click comes before a frame, so it must be due by the start of the last one: with --seconds
    // 1 that is 59/60 s, and a click at 1 is refused with code 2.
    cmd->add_option("--click", o->clicks,
                    "PATH@T: after T seconds, press and release at the centre of the widget at "
                    "PATH (a hidden or covered one is not clicked; stderr says so)");
    cmd->add_option("--pointer", o->pointers,
                    "X,Y@T: after T seconds, press and release at canvas point X,Y (720 x 1280, "
                    "from the bottom-left)");
    cmd->add_option("--until", o->until, "PATH:Component.field==VALUE: stop as soon as it holds");
    // The text as given becomes the key in the printed JSON, so a repeated dump appears once.
    cmd->add_option("--dump", o->dumps, "PATH[:Component[.field]]: print this at the end");
    cmd->footer(
        "Paths run from the scene root (/Level/Horde), components by type name, fields by designer "
        "name.\n"
        "VALUE is JSON (42, true, [0,1,2], \"text\") or a bare word (an enum member such as "
        "LEVEL_START).\n"
        "Exit codes: 0 ran, 1 the scene does not load or the output or the player's data cannot "
        "be written, 2 bad arguments (unknown path, component or field, a value content could not "
        "hold).");
    cmd->callback([o, content, ads] {
        o->content = content->empty() ? DefaultContentDir() : std::filesystem::path(*content);
        std::string error;
        ParseAdsPolicy(*ads, o->ads, error);  // checked above
        const SceneRunResult r = RunScene(*o);
        for (const std::string& note : r.notes)
            std::cerr << "horde scene: " << note << "\n";
        if (!r.saveFailure.empty())
            std::cerr << "horde scene: the player's data was not saved: " << r.saveFailure << "\n";
        // The run's own code wins over a failed save, and no state is printed for a run that
        // failed.
        if (r.exitCode) {
            std::cerr << "horde scene: " << r.error << "\n";
            throw CLI::RuntimeError(r.exitCode);
        }
        std::cout << r.dump.dump(2) << "\n";
        // Thrown after the JSON is out: the run itself succeeded, so its state is still worth
        // printing.
        if (!r.saveFailure.empty())
            throw CLI::RuntimeError(1);
    });
}

}  // namespace horde
