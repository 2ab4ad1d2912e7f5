/*
 * Fills in the balancing facts of a level row from the running scene, in two steps. Load comes
 * first and remembers the goal obstacle; End uses that memory at the results to tell whether it
 * fell.
 */
#include "SimLevelFacts.h"

#include <cmath>
#include <iterator>

#include "defenders/GunTurret_AI.h"
#include "profile/GameParameter.h"
#include "world/ObstacleHandler.h"

namespace horde {

std::string SimKindName(int kind) {
    // Indexed by kind, so the order must stay that of the indexes of cardsByKind.
    static constexpr const char* kNames[] = {"drinker", "medic",   "soldier", "chicken", "mask",
                                             "fat",     "monster", "gunner",  "tank"};
    return kind >= 0 && kind < static_cast<int>(std::size(kNames)) ? kNames[kind] : "?";
}

std::string SimBoughtText(const SimLevel& row) {
    std::string out;
    for (size_t k = 0; k < row.cardsByKind.size(); ++k)
        if (row.cardsByKind[k] > 0)
            out += (out.empty() ? "" : ", ") + std::to_string(row.cardsByKind[k]) + " " +
                   SimKindName(static_cast<int>(k));
    return out.empty() ? "-" : out;
}

void SimLevelFacts::Load(Scene& scene, SimLevel& row) {
    const Object* target = scene.FindWithTag("MainTarget");
    // Rounded to whole metres: z 199.6 gives 200.
    row.road = target ? static_cast<int>(std::lround(target->transform().position().z)) : 0;
    row.guns = static_cast<int>(scene.FindObjectsOfType<GunTurret_AI>().size());
    // Forgets the goal of the level before, so one object can serve several levels.
    goal_.reset();
    hadGoal_ = false;
    row.goalLife = 0;
    for (ObstacleHandler* o : scene.FindObjectsOfType<ObstacleHandler>())
        if (o->b_MissionGoal && !hadGoal_) {
            goal_ = Ref<ObstacleHandler>(o);
            hadGoal_ = true;
            row.goalLife = o->fLifePoints;
        }
}

void SimLevelFacts::End(SimLevel& row) const {
    // A goal whose object went with its wreck has fallen too.
    const ObstacleHandler* goal = goal_.get();
    // An empty reference alone could also mean a level without a goal; hadGoal_ tells the two
    // apart.
    row.goalFell = hadGoal_ && (!goal || goal->bDead);
    if (const GameParameter* gp = GameParameter::instace.get()) {
        row.alive = gp->iLeftEnemy;
        row.fallen = gp->iTotalEnemy - gp->iLeftEnemy;
        row.damageFactor = gp->fAdjustment_Damage;
    }
}

}  // namespace horde
