#include "detail/DynamicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <new>

namespace horde::detail {
namespace {

class ContactIslands : public btSimulationIslandManager {
  public:
    // Numbers the dynamic bodies (static and kinematic objects never join an island) and joins
    // those a manifold with contact points links. Called once a step, after the narrow phase.
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        btCollisionObjectArray& objects = world->getCollisionObjectArray();
        int index = 0;
        for (int i = 0; i < objects.size(); ++i) {
            btCollisionObject* o = objects[i];
            if (!o->isStaticOrKinematicObject())
                o->setIslandTag(index++);
            o->setCompanionId(-1);
            o->setHitFraction(1);
        }
        initUnionFind(index);
        const int n = dispatcher->getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0)
                continue;
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            if (a->mergesSimulationIslands() && b->mergesSimulationIslands())
                getUnionFind().unite(a->getIslandTag(), b->getIslandTag());
        }
    }
};

}  // namespace

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                             btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    // The base made its own manager, and frees whichever it owns the same way.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = new (btAlignedAlloc(sizeof(ContactIslands), 16)) ContactIslands();
    m_ownsIslandManager = true;
}

}  // namespace horde::detail
