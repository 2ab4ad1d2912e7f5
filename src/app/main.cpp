// horde: the game's program. Subcommands play the game in a window, run one scene headless,
// check the content and look after the player's profile.
#include "Commands.h"
#include "window/PlayCommand.h"

int main(int argc, char** argv) {
    return horde::RunCommandLine(argc, argv, {horde::AddPlayCommand});
}
