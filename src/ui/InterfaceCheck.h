#pragma once
// The check `horde check` runs on every scene for the interface: the panels that the
// interface scripts must find are given, and each carries the script it is used through
// (the results panels their UI_HudResultsPanel, the fader its UI_ScreenFader, ...). A missing
// one is reported at the component's pointer, naming the field. Every button of a results panel
// calls something (an onClick entry or a script of its object that takes the click).
#include <vector>

#include "platform/content/Compiled.h"

namespace horde {

void CheckInterfaceReferences(const std::vector<CompiledNode>& roots, const CompileContext& scene);

}  // namespace horde
