#pragma once
// `horde play`: the game in a window.
#include "app/PlayOptions.h"

namespace horde {

// Exit codes: 0 played (closed, or the frames and screenshots asked for are done), 1 the
// content does not load or a screenshot cannot be written, 3 no display or no OpenGL 3.3.
int RunPlay(const PlayOptions& options);

}  // namespace horde
