#pragma once
// A uniform grid over the ground plane, rebuilt every crowd update, that finds the agents near
// a point without looking at the whole crowd. Cells are hashed into a table twice the size of
// the crowd, so the grid costs the same on a small yard and on a kilometre of corridor.
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace horde {

class NeighbourGrid {
  public:
    // Files each id at its position's cell; `cellSize` must be at least the largest range
    // later asked of ForEachNear.
    void Build(const std::vector<int>& ids, const std::vector<Vec3>& positions, float cellSize);

    // Calls f(id, x, z) for every filed id in the 3 x 3 cells around p (a superset of those
    // within one cell size); the positions are those at Build.
    template <class F>
    void ForEachNear(Vec3 p, F&& f) const {
        const int cx = Cell(p.x), cz = Cell(p.z);
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = cx + dx, z = cz + dz;
                const uint32_t b = Bucket(x, z);
                for (uint32_t i = start_[b], e = start_[b + 1]; i < e; ++i) {
                    const Item& it = items_[i];
                    if (it.cx == x && it.cz == z)
                        f(it.id, it.x, it.z);
                }
            }
    }

  private:
    struct Item {
        float x, z;
        int32_t cx, cz;
        int id;
    };
    int Cell(float v) const { return static_cast<int>(std::floor(v * invCell_)); }
    uint32_t Bucket(int x, int z) const {
        return ((static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(z) * 19349663u)) &
               mask_;
    }

    float invCell_ = 1;
    uint32_t mask_ = 0;
    std::vector<uint32_t> start_{0, 0};  // bucket b holds items_[start_[b], start_[b + 1])
    std::vector<Item> items_;
    std::vector<uint32_t> bucketOf_, next_;  // scratch of Build
};

}  // namespace horde
