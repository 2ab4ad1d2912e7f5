#include "NeighbourGrid.h"

#include <algorithm>
#include <cmath>

namespace horde {

void NeighbourGrid::Build(const std::vector<int>& ids, const std::vector<Vec3>& positions,
                          float cellSize) {
    invCell_ = 1.0f / std::max(cellSize, 1e-3f);
    uint32_t buckets = 16;
    while (buckets < 2 * ids.size())
        buckets *= 2;
    mask_ = buckets - 1;
    // Counting sort by bucket: count, prefix sum, place.
    start_.assign(buckets + 1, 0);
    bucketOf_.resize(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        const Vec3 p = positions[ids[i]];
        bucketOf_[i] = Bucket(Cell(p.x), Cell(p.z));
        ++start_[bucketOf_[i] + 1];
    }
    for (uint32_t b = 0; b < buckets; ++b)
        start_[b + 1] += start_[b];
    next_.assign(start_.begin(), start_.end() - 1);
    items_.resize(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        const Vec3 p = positions[ids[i]];
        items_[next_[bucketOf_[i]]++] = Item{p.x, p.z, Cell(p.x), Cell(p.z), ids[i]};
    }
}

}  // namespace horde
