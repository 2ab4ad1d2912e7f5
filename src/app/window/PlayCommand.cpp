/*
 * Registers the `play` subcommand and turns its arguments into the PlayOptions that RunPlay takes.
 * CLI11 fills the shared objects while parsing; the callback then converts the window size and
 * screenshot requests from text and starts the game. Failures leave as CLI::RuntimeError carrying
 * the exit code, so whoever runs the parse has to catch it.
 */
#include "PlayCommand.h"

#include <iostream>

#include "Play.h"
#include "app/Commands.h"

namespace horde {

void AddPlayCommand(CLI::App& app) {
    // CLI11 writes into these objects during the parse, after this function has returned. The
    // callback's captured copies of the pointers keep them alive until then.
    auto o = std::make_shared<PlayOptions>();
    auto window = std::make_shared<std::string>();
    auto shots = std::make_shared<std::vector<std::string>>();
    auto* cmd = app.add_subcommand("play", "Play the game in a window");
    cmd->add_option("--data-dir", o->dataDir,
                    "Application-data folder (default: $HORDE_DATA_DIR or ~/.local/share/horde)")
        ->check(NotEmpty());
    cmd->add_option("--content", o->content, "Content folder (default: the game's own)");
    cmd->add_option(
        "--window", *window,
        "Window size WIDTHxHEIGHT (default: portrait 9:16, as tall as the display allows)");
    cmd->add_flag("--fullscreen", o->fullScreen, "Start full screen");
    cmd->add_option("--seed", o->seed, "Random seed (default 1)");
    cmd->add_option("--frames", o->frames, "Frames to draw, then quit")
        ->check(CLI::NonNegativeNumber);
    cmd->add_option("--screenshot", *shots,
                    "PATH@T: write what the window shows after T real seconds as PNG; without "
                    "--frames the run ends after the last one");
    cmd->footer(
        "Controls: mouse or touch to press the interface, left button or Space for Fire1, "
        "Escape opens the pause panel or closes the open one, F11 toggles full screen; losing the "
        "focus pauses.\n"
        "Exit codes: 0 played, 1 the content does not load or a screenshot cannot be written, 2 "
        "bad arguments, 3 no display, no OpenGL 3.3 context (run headless instead).");
    cmd->callback([o, window, shots] {
        std::string error;
        if (!window->empty()) {
            const auto size = ParseWindowSize(*window, error);
            if (!size) {
                std::cerr << "horde play: " << error << "\n";
                throw CLI::RuntimeError(2);
            }
            o->width = size->first;
            o->height = size->second;
            o->windowGiven = true;
        }
        // Rebuilt from the text on each run of the callback, so a second parse does not add to the
        // first one's requests.
        o->screenshots.clear();
        for (const std::string& s : *shots) {
            const auto shot = ParseScreenshot(s, error);
            if (!shot) {
                std::cerr << "horde play: " << error << "\n";
                throw CLI::RuntimeError(2);
            }
            o->screenshots.push_back(*shot);
        }
        // Ordered by time; stable, so equal times keep their command-line order: a@2 b@1 c@2
        // becomes b, a, c.
        std::stable_sort(
            o->screenshots.begin(), o->screenshots.end(),
            [](const ScreenshotRequest& a, const ScreenshotRequest& b) { return a.time < b.time; });
        if (const int code = RunPlay(*o))
            throw CLI::RuntimeError(code);
    });
}

}  // namespace horde
