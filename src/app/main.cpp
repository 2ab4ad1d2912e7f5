// horde: the game's program. Subcommands run the game, simulate levels, run one scene
// headless, check the content and look after the player's profile.
#include "Commands.h"

int main(int argc, char** argv) {
    return horde::RunCommandLine(argc, argv);
}
