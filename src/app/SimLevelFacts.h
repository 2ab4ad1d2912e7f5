#pragma once
// What a designer balances a level by, read from the running scene for `horde sim`: what the
// level's content puts in the horde's way (road, guns, damage factor, goal life) when it loads,
// and at its results whether the goal fell and how many members were still standing.
#include <string>

#include "Sim.h"
#include "platform/core/Core.h"

namespace horde {

class ObstacleHandler;

// The word for a member kind (its Npc_Type without the prefix, lower case: "drinker").
std::string SimKindName(int kind);
// The members bought before the level by kind ("3 drinker, 1 tank"), "-" for none.
std::string SimBoughtText(const SimLevel& row);

class SimLevelFacts {
  public:
    // On the level's first frame: the road (the main target's z), the turrets, the goal's
    // life points (the obstacle whose breaking wins the level; 0 for a level without one).
    void Load(Scene& scene, SimLevel& row);
    // At the results: the goal fell, members alive and fallen, the damage factor played.
    void End(SimLevel& row) const;

  private:
    Ref<ObstacleHandler> goal_;
    bool hadGoal_ = false;
};

}  // namespace horde
