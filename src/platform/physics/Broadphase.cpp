/*
 * Keeps the proxies of one collision group, the movers, in a tree of their own beside the two of
 * Bullet's broadphase. A mover that appears or outgrows its leaf looks for partners in Bullet's
 * trees, and any other proxy that appears or changes its leaf looks in the movers' tree. Pairs
 * across the two sides are thus found from either end, while two movers are never paired. All
 * pairs land in Bullet's one pair cache, whose cleanup drops those that have parted.
 */
#include "detail/Broadphase.h"

#include <utility>

namespace horde::detail {
namespace {

// Adds the pair of a leaf met in a tree and the proxy looking, as Bullet's own trees do.
struct PairWith : btDbvt::ICollide {
    btDbvtBroadphase* broadphase = nullptr;
    btDbvtProxy* proxy = nullptr;
    void Process(const btDbvtNode* na, const btDbvtNode* nb) override {
        if (na == nb)
            return;
        auto* a = static_cast<btDbvtProxy*>(na->data);
        auto* b = static_cast<btDbvtProxy*>(nb->data);
        // Ordering by address gives a pair the same first and second proxy whichever side did the
        // looking.
        if (a > b)
            std::swap(a, b);
        broadphase->m_paircache->addOverlappingPair(a, b);
        ++broadphase->m_newpairs;
    }
    void Process(const btDbvtNode* n) override { Process(n, proxy->leaf); }
};

struct RayTester : btDbvt::ICollide {
    btBroadphaseRayCallback* callback = nullptr;
    void Process(const btDbvtNode* leaf) override {
        callback->process(static_cast<btDbvtProxy*>(leaf->data));
    }
};

struct AabbTester : btDbvt::ICollide {
    btBroadphaseAabbCallback* callback = nullptr;
    void Process(const btDbvtNode* leaf) override {
        callback->process(static_cast<btDbvtProxy*>(leaf->data));
    }
};

// Compares exactly, since even a slightly different leaf may touch a mover it missed before.
bool SameVolume(const btDbvtVolume& a, const btDbvtVolume& b) {
    return a.Mins() == b.Mins() && a.Maxs() == b.Maxs();
}

}  // namespace

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                           int shapeType, void* userPtr, int group, int mask,
                                           btDispatcher* dispatcher) {
    if (group != moverGroup_) {
        auto* proxy = static_cast<btDbvtProxy*>(btDbvtBroadphase::createProxy(
            aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher));
        PairWith pair;
        pair.broadphase = this;
        pair.proxy = proxy;
        // The base call searched only Bullet's own trees, so the movers already present are met
        // here.
        movers_.collideTV(movers_.m_root, btDbvtVolume::FromMM(aabbMin, aabbMax), pair);
        return proxy;
    }
    auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
        btDbvtProxy(aabbMin, aabbMax, userPtr, group, mask);
    proxy->stage = -1;  // in no stage list: movers never change tree
    proxy->m_uniqueId = ++m_gid;
    proxy->leaf = movers_.insert(btDbvtVolume::FromMM(aabbMin, aabbMax), proxy);
    PairMover(*proxy);
    return proxy;
}

void Broadphase::destroyProxy(btBroadphaseProxy* p, btDispatcher* dispatcher) {
    if (!IsMover(p)) {
        btDbvtBroadphase::destroyProxy(p, dispatcher);
        return;
    }
    auto* proxy = static_cast<btDbvtProxy*>(p);
    movers_.remove(proxy->leaf);
    // The pairs must go before the memory does, as the cache holds pointers to the proxy.
    m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
    btAlignedFree(proxy);
    m_needcleanup = true;
}

void Broadphase::setAabb(btBroadphaseProxy* p, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(p);
    if (!IsMover(p)) {
        const btDbvtNode* leaf = proxy->leaf;
        // A copy, because Bullet may refit the leaf in place; a changed leaf pointer instead means
        // the proxy was inserted anew.
        const btDbvtVolume before = leaf->volume;
        btDbvtBroadphase::setAabb(p, aabbMin, aabbMax, dispatcher);
        // Bullet looked in its own trees when the leaf changed; the movers' tree is ours.
        if (proxy->leaf != leaf || !SameVolume(before, proxy->leaf->volume)) {
            PairWith pair;
            pair.broadphase = this;
            pair.proxy = proxy;
            movers_.collideTTpersistentStack(movers_.m_root, proxy->leaf, pair);
        }
        return;
    }
    // As Bullet moves a leaf of its dynamic tree: stretched ahead along the motion, re-fitted
    // only when the bounds leave it.
    ATTRIBUTE_ALIGNED16(btDbvtVolume) aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
    bool moved = true;
    if (Intersect(proxy->leaf->volume, aabb)) {
        const btVector3 delta = aabbMin - proxy->m_aabbMin;
        // Half the box's size times m_prediction, signed by the motion on each axis: with a
        // prediction of 0.5, a box 2 wide stretches by 0.5, or by -0.5 when moving towards
        // negative x.
        btVector3 ahead((proxy->m_aabbMax - proxy->m_aabbMin) / 2 * m_prediction);
        for (int k = 0; k < 3; ++k)
            if (delta[k] < 0)
                ahead[k] = -ahead[k];
        // False while the old leaf still contains the new bounds: its volume is unchanged, so the
        // pairs found for it still hold and no search is needed.
        moved = movers_.update(proxy->leaf, aabb, ahead, gDbvtMargin);
    } else {
        movers_.update(proxy->leaf, aabb);  // teleported
    }
    // Stored only now, as the motion above is measured from the previous bounds.
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    if (moved) {
        m_needcleanup = true;
        PairMover(*proxy);
    }
}

void Broadphase::PairMover(btDbvtProxy& proxy) {
    PairWith pair;
    pair.broadphase = this;
    pair.proxy = &proxy;
    // Visits Bullet's dynamic and fixed trees but not movers_, which is what keeps movers from
    // pairing with each other.
    for (btDbvt& set : m_sets)
        set.collideTTpersistentStack(set.m_root, proxy.leaf, pair);
}

void Broadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                         btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                         const btVector3& aabbMax) {
    btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    RayTester tester;
    tester.callback = &rayCallback;
    btDbvt::rayTest(movers_.m_root, rayFrom, rayTo, tester);
}

void Broadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                          btBroadphaseAabbCallback& callback) {
    btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
    AabbTester tester;
    tester.callback = &callback;
    movers_.collideTV(movers_.m_root, btDbvtVolume::FromMM(aabbMin, aabbMax), tester);
}

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    // Bullet's call tends only its own two trees, so the movers' tree gets its small step of
    // rebalancing here.
    movers_.optimizeIncremental(1);
}

void Broadphase::resetPool(btDispatcher* dispatcher) {
    if (movers_.empty())  // ids restart from zero: only once every tree is empty
        btDbvtBroadphase::resetPool(dispatcher);
}

}  // namespace horde::detail
