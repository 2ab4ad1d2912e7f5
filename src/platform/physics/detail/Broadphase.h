#pragma once
// Bullet's two-tree broadphase with a third tree for the movers (kinematic bodies and solids
// driven by something else). Movers never pair with each other, yet a running horde packs them
// close together: kept in a tree of their own they are never visited when one of them looks
// for pairs, only when something that can pair with them does.
#include <btBulletCollisionCommon.h>

namespace horde::detail {

class Broadphase : public btDbvtBroadphase {
  public:
    // Proxies of this group go to the movers' tree.
    explicit Broadphase(int moverGroup) : moverGroup_(moverGroup) {}

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int group, int mask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                 btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                 const btVector3& aabbMax) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void resetPool(btDispatcher* dispatcher) override;

  private:
    bool IsMover(const btBroadphaseProxy* p) const {
        return p->m_collisionFilterGroup == moverGroup_;
    }
    // Pairs `proxy` with what overlaps its leaf in the other trees.
    void PairMover(btDbvtProxy& proxy);

    int moverGroup_;
    btDbvt movers_;
};

}  // namespace horde::detail
