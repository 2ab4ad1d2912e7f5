#pragma once
// Going on from a results panel, as both of its ways on (the next-level button and the rewarded
// button) do it.
#include "platform/core/Core.h"

namespace horde {

class GameParameter;

// Only the first call for the results on show acts (GameParameter::bResultsAnswered). A failed
// level is played again with nothing banked or stored. Otherwise the level's coins are
// banked `times` over (added in 64 bits and held to [0, INT32_MAX], so coins near the top stay
// there) with the marks of the bags that paid them, the level counts as played, the profile moves
// to the next entry of the level list (past its end to entry `wrapTo`) and is stored. Then `panel`
// closes, the main menu opens at the start or play state, and the profile's level loads. The
// first time a profile passes the end of the list, the bar's campaign-complete panel opens
// instead (iGameWiner marks it, stored with the rest) and its button loads the level.
void GoOnFromResults(GameParameter& gp, int times, int wrapTo, const Ref<Object>& panel,
                     bool toMainMenu);

}  // namespace horde
