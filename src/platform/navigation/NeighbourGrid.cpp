/*
 * Files agents into square cells with a counting sort, so that ForEachNear reads each row of a
 * query as one run of items_. Build settles the cell size, finds the rows in use, then counts and
 * places. Items hold copies, so moved agents need a new Build.
 */
#include "NeighbourGrid.h"

namespace horde {
namespace {
// Beyond this many cells (or four per agent) the cells grow: clearing the grid each update
// must stay cheap next to the agents themselves.
constexpr long long kMinCellBudget = 1 << 14;
}  // namespace

void NeighbourGrid::Build(const std::vector<int>& ids, const std::vector<Vec3>& positions,
                          const std::vector<float>& radii, const std::vector<float>& heights,
                          float cellSize, Vec3 lo, Vec3 hi) {
    const float sizeX = std::max(hi.x - lo.x, 0.0f), sizeZ = std::max(hi.z - lo.z, 0.0f);
    const long long budget = std::max(kMinCellBudget, 4ll * static_cast<long long>(ids.size()));
    float cell = std::max(cellSize, 1e-3f);
    // For 1000 x 1000 m and 100 agents the budget is 16384 cells, so cells are at least 7.8 m
    // wide.
    cell = std::max(cell, std::sqrt(sizeX * sizeZ / static_cast<float>(budget)));
    lo_ = lo;
    invCell_ = 1.0f / cell;
    width_ = static_cast<int>(sizeX * invCell_) + 1;
    depth_ = static_cast<int>(sizeZ * invCell_) + 1;
    while (static_cast<long long>(width_) * depth_ > 2 * budget) {  // rounding of very thin areas
        invCell_ *= 0.5f;
        width_ = static_cast<int>(sizeX * invCell_) + 1;
        depth_ = static_cast<int>(sizeZ * invCell_) + 1;
    }

    firstRow_ = depth_;
    lastRow_ = -1;
    for (int id : ids) {
        const int z = CellZ(positions[id].z);
        firstRow_ = std::min(firstRow_, z);
        lastRow_ = std::max(lastRow_, z);
    }
    // Without agents this leaves zero rows, and queries end before reading start_.
    if (lastRow_ < firstRow_)
        firstRow_ = 0;

    // Counting sort by cell: count, prefix sum, place.
    const size_t cells =
        static_cast<size_t>(width_) * static_cast<size_t>(lastRow_ - firstRow_ + 1);
    start_.assign(cells + 1, 0);
    cellOf_.resize(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        const Vec3 p = positions[ids[i]];
        cellOf_[i] = static_cast<uint32_t>((CellZ(p.z) - firstRow_) * width_ + CellX(p.x));
        // Counted one slot on, so the sums give each cell's start: counts 2, 0, 3 become 0, 2, 2,
        // 5.
        ++start_[cellOf_[i] + 1];
    }
    for (size_t c = 0; c < cells; ++c)
        start_[c + 1] += start_[c];
    // Placing advances these copies; start_ must stay intact for queries.
    next_.assign(start_.begin(), start_.end() - 1);
    items_.resize(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        const int id = ids[i];
        const Vec3 p = positions[id];
        items_[next_[cellOf_[i]]++] = Item{p.x, p.y, p.z, radii[id], heights[id], id};
    }
}

}  // namespace horde
