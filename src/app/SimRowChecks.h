#pragma once
// What every row of `horde sim` must show for the campaign to be playable: the level came to
// its results within kMaxLevelSeconds of game time, the horde got somewhere (a positive
// distance), and no coins fell below 0.
#include <string>
#include <vector>

#include "Sim.h"

namespace horde {

// A row's seconds count from the level's load to its results, so the menus and the taps
// before play count too: a level that keeps to this keeps to it in play alone.
inline constexpr float kMaxLevelSeconds = 180;

// Each rule the row breaks, as a short sentence ("190.5 s of game time, above 180 s"); empty
// when the row keeps them all.
std::vector<std::string> SimRowFaults(const SimLevel& row);

// Every fault of every row, each naming its level and scene ("level 2 (Level_02): ...").
std::vector<std::string> SimFaults(const std::vector<SimLevel>& rows);

}  // namespace horde
