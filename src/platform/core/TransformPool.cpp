/*
 * Hands out transform slots, the most recently freed first, and starts a new block only when the
 * last one is full.
 */
#include "TransformPool.h"

namespace horde {

static_assert(sizeof(Transform) == 64, "a transform is meant to fill one cache line");

Transform& TransformPool::Acquire(Object& owner) {
    Transform* t;
    if (!free_.empty()) {
        t = free_.back();
        free_.pop_back();
    } else {
        if (usedInLast_ == kBlock) {
            blocks_.emplace_back(new Transform[kBlock]);
            usedInLast_ = 0;
        }
        t = &blocks_.back()[usedInLast_++];
    }
    t->object_ = &owner;
    return *t;
}

void TransformPool::Release(Transform& t) {
    Retire(t);
    // Reset here because Acquire sets only the owner: a reused slot must already be at its
    // defaults.
    t.localPosition = Vec3(0);
    t.localRotation = Identity();
    t.localScale = Vec3(1);
    t.object_ = nullptr;
    t.parent_ = nullptr;
    free_.push_back(&t);
}

}  // namespace horde
