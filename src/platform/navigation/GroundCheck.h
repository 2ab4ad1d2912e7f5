#pragma once
// The content check of a scene's walkable ground, run by the content library on every scene
// (`horde check` and every load): each ground box must pass GroundBoxProblem, and the navmesh
// must build on the whole of it, so that a scene the horde could never walk is refused before
// it starts.
#include <vector>

#include "platform/content/Registry.h"

namespace horde {

void CheckSceneGround(const std::vector<CompiledNode>& roots, const CompileContext& scene);

}  // namespace horde
