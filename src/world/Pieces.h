#pragma once
// Letting the pieces of a broken thing go to physics.
#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/Rigidbody.h"

namespace horde {

// Lets one part of a complex wall or structure go: its body falls free under gravity, its box
// collider comes on and it leaves its parent to stand in the world by itself. A part without a
// body or without a box collider skips that step.
void ReleaseComplexPart(Object& part);

// The held pieces of a wall or an obstacle become free bodies that collide, each removed once it
// falls far below where it was set free; empty references are skipped.
void ReleasePieces(const std::vector<Ref<Rigidbody>>& pieces);

}  // namespace horde
