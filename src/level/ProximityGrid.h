#pragma once
// "The first entry of a list, in list order, that lies within a distance of a point": the
// question defenders ask about the horde and the horde about defenders, many times a frame.
// A uniform grid over the ground plane (x, z) answers it from the cells the query's sphere
// overlaps instead of the whole list, with the same answer a scan from index 0 upward would
// give: within each cell the entries keep list order, so each cell is read only up to its first
// match below the best index found so far.
//
// The grid holds a snapshot of the points; Build takes a new one.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace horde {

class ProximityGrid {
  public:
    // `points[k]` belongs to list index `indices[k]`; indices must be increasing. A point
    // that is not finite is left out: no distance to it is below anything.
    void Build(const std::vector<Vec3>& points, const std::vector<int>& indices, float cellSize);
    void Clear();
    size_t size() const { return entries_.size(); }

    // The lowest list index whose point is strictly nearer than `distance` to `p` (straight
    // 3D distance) and that `accept` takes; -1 when there is none.
    template <class Accept>
    int FirstWithin(Vec3 p, float distance, Accept&& accept) const;

  private:
    struct Entry {
        Vec3 point;
        int index;
    };
    // The cells overlapping the square of half side `distance` around p; false when none.
    bool CellRange(Vec3 p, float distance, int& x0, int& x1, int& z0, int& z1) const;

    std::vector<Entry> entries_;       // by cell, list order within a cell
    std::vector<uint32_t> cellStart_;  // entries of cell c: [cellStart_[c], cellStart_[c + 1])
    double minX_ = 0, minZ_ = 0, cell_ = 1;
    int nx_ = 0, nz_ = 0;
    std::vector<uint32_t> cellOfPoint_, fill_;  // scratch of Build, kept to spare allocations
};

template <class Accept>
int ProximityGrid::FirstWithin(Vec3 p, float distance, Accept&& accept) const {
    int x0, x1, z0, z1;
    if (!CellRange(p, distance, x0, x1, z0, z1))
        return -1;
    int best = -1;
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const size_t c = static_cast<size_t>(z) * nx_ + x;
            for (uint32_t k = cellStart_[c], end = cellStart_[c + 1]; k < end; ++k) {
                const Entry& e = entries_[k];
                if (best >= 0 && e.index >= best)
                    break;
                if (glm::distance(e.point, p) < distance && accept(e.index)) {
                    best = e.index;
                    break;
                }
            }
        }
    return best;
}

}  // namespace horde
