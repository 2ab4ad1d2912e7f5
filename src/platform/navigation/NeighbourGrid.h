#pragma once
// A uniform grid over the ground plane, rebuilt every crowd update, that finds the agents near
// a point without looking at the whole crowd. It is laid over the navmesh's bounds; the agents
// are sorted by cell, so the cells of one row of a query are one run of memory.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace horde {

class NeighbourGrid {
  public:
    // Files each id at its position's cell, with its radius and height for the queries. The
    // cells are at least `cellSize` wide (wider when the bounds are vast), so a query of a range
    // up to cellSize visits at most 3 x 3 of them. Points outside [lo, hi] count as on its edge.
    void Build(const std::vector<int>& ids, const std::vector<Vec3>& positions,
               const std::vector<float>& radii, const std::vector<float>& heights, float cellSize,
               Vec3 lo, Vec3 hi);

    // Calls f(id, x, y, z, radius, height) for every filed id in the cells that the square
    // p ± range overlaps: a superset of those within `range` of p, each once, with the
    // positions they had at Build.
    template <class F>
    void ForEachNear(Vec3 p, float range, F&& f) const {
        const int x0 = CellX(p.x - range), x1 = CellX(p.x + range);
        const int z0 = std::max(CellZ(p.z - range), firstRow_);
        const int z1 = std::min(CellZ(p.z + range), lastRow_);
        for (int z = z0; z <= z1; ++z) {
            const int row = (z - firstRow_) * width_;
            for (uint32_t i = start_[row + x0], e = start_[row + x1 + 1]; i < e; ++i) {
                const Item& it = items_[i];
                f(it.id, it.x, it.y, it.z, it.radius, it.height);
            }
        }
    }

  private:
    struct Item {
        float x, y, z, radius, height;
        int id;
    };
    // floor(v) as an int, without the library's floor (which the baseline instruction set
    // lacks): the same for every v an int holds.
    static int FloorToInt(float v) {
        const int i = static_cast<int>(v);
        return i - (v < static_cast<float>(i));
    }
    int CellX(float x) const {
        return std::clamp(FloorToInt((x - lo_.x) * invCell_), 0, width_ - 1);
    }
    int CellZ(float z) const {
        return std::clamp(FloorToInt((z - lo_.z) * invCell_), 0, depth_ - 1);
    }

    Vec3 lo_{0};
    float invCell_ = 1;
    int width_ = 1, depth_ = 1;
    // Only the rows from the first to the last one holding an agent are kept (a horde covers a
    // short stretch of a long level): the same cells, so the same items in the same order.
    int firstRow_ = 0, lastRow_ = -1;
    std::vector<uint32_t> start_{
        0};  // cell c of the kept rows holds items_[start_[c], start_[c + 1])
    std::vector<Item> items_;
    std::vector<uint32_t> cellOf_, next_;  // scratch of Build
};

}  // namespace horde
