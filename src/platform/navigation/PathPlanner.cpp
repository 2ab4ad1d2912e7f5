/*
 * Answers corridor requests from a cache keyed by the two polygons, running a Detour search on a
 * miss and keeping its result, even a failed or partial one.
 */
#include "PathPlanner.h"

#include <DetourNavMeshQuery.h>

namespace horde {
namespace {
constexpr size_t kMaxCachedPaths = 4096;  // beyond this the cache starts over
}

const PolyPath& PathPlanner::Plan(PolyRef start, Vec3 startPos, PolyRef end, Vec3 endPos) {
    const uint64_t key = (static_cast<uint64_t>(start) << 32) | end;
    if (auto it = cache_.find(key); it != cache_.end())
        return it->second;
    // Clearing invalidates the references that earlier calls returned; an insert alone does not,
    // as unordered_map never moves its elements.
    if (cache_.size() >= kMaxCachedPaths)
        cache_.clear();

    PolyPath path;
    scratch_.resize(maxPath_);
    int n = 0;
    const dtStatus status = mesh_.query().findPath(start, end, &startPos.x, &endPos.x,
                                                   &mesh_.filter(), scratch_.data(), &n, maxPath_);
    if (dtStatusFailed(status) || n == 0) {
        path.polys = {start};
    } else {
        path.polys.assign(scratch_.begin(), scratch_.begin() + n);
    }
    path.complete = path.polys.back() == end;
    return cache_.emplace(key, std::move(path)).first->second;
}

}  // namespace horde
