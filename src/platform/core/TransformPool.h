#pragma once
// The transforms of one scene's objects, in fixed blocks that never move. Objects made one
// after another (a character and its parts) get neighbouring slots, so the sweeps that visit
// every part each frame (animation, physics, navigation) stream through memory instead of
// jumping between scattered object allocations. A freed slot is reused; its generation
// changes first, which is what TransformHandle checks.
#include <memory>
#include <vector>

#include "Transform.h"

namespace horde {

class TransformPool {
  public:
    TransformPool() = default;
    TransformPool(const TransformPool&) = delete;
    TransformPool& operator=(const TransformPool&) = delete;

    // A transform at the origin with no parent, owned by `owner`.
    Transform& Acquire(Object& owner);
    // The object is gone: handles to the transform stop answering.
    static void Retire(Transform& t) { ++t.generation_; }
    // The object is deleted: the slot may be handed out again.
    void Release(Transform& t);

  private:
    static constexpr size_t kBlock = 1024;
    std::vector<std::unique_ptr<Transform[]>> blocks_;
    size_t usedInLast_ = kBlock;
    std::vector<Transform*> free_;
};

}  // namespace horde
