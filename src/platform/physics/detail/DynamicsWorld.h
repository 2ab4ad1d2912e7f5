#pragma once
// Bullet's world with islands made of touching bodies.
//
// Bullet joins two bodies in one island when their padded boxes overlap, and an island sleeps
// only when every body in it is at rest. Along a road strewn with the pieces of walls and crates
// nearly every piece overlaps some other piece's box, so one piece still rolling kept dozens at
// rest awake (and in the solver) for the whole level. Here an island is the bodies joined by
// contact points, as the solver sees them: a pile sleeps when it is still, whatever lies beside
// it; a body that starts touching a sleeping pile joins its island in that step and wakes it.
#include <btBulletDynamicsCommon.h>

namespace horde::detail {

class DynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                  btConstraintSolver* solver, btCollisionConfiguration* config);
};

}  // namespace horde::detail
