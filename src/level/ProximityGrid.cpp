#include "ProximityGrid.h"

#include <algorithm>
#include <cmath>

namespace horde {
namespace {
// Enough cells for a long corridor at a fine grain, few enough that an outlier far away
// (a body thrown off the level) coarsens the grid instead of filling memory.
constexpr int kMaxCellsPerAxis = 512;
}  // namespace

void ProximityGrid::Clear() {
    entries_.clear();
    cellStart_.clear();
    nx_ = nz_ = 0;
}

void ProximityGrid::Build(const std::vector<Vec3>& points, const std::vector<int>& indices,
                          float cellSize) {
    Clear();
    float minX = INFINITY, maxX = -INFINITY, minZ = INFINITY, maxZ = -INFINITY;
    size_t finite = 0;
    for (const Vec3& q : points)
        if (std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z)) {
            minX = std::min(minX, q.x);
            maxX = std::max(maxX, q.x);
            minZ = std::min(minZ, q.z);
            maxZ = std::max(maxZ, q.z);
            ++finite;
        }
    if (finite == 0)
        return;

    const double extentX = static_cast<double>(maxX) - minX;
    const double extentZ = static_cast<double>(maxZ) - minZ;
    double cell = std::max<double>(cellSize > 0 ? cellSize : 1, 1e-3);
    cell = std::max({cell, extentX / (kMaxCellsPerAxis - 1), extentZ / (kMaxCellsPerAxis - 1)});
    cell_ = cell;
    minX_ = minX;
    minZ_ = minZ;
    nx_ = static_cast<int>(extentX / cell) + 1;
    nz_ = static_cast<int>(extentZ / cell) + 1;

    auto cellOf = [&](const Vec3& q) {
        const int x =
            std::min(nx_ - 1, static_cast<int>((static_cast<double>(q.x) - minX_) / cell));
        const int z =
            std::min(nz_ - 1, static_cast<int>((static_cast<double>(q.z) - minZ_) / cell));
        return static_cast<size_t>(z) * nx_ + x;
    };
    // A counting sort by cell that keeps list order within each cell.
    cellStart_.assign(static_cast<size_t>(nx_) * nz_ + 1, 0);
    std::vector<uint32_t>& cellOfPoint = cellOfPoint_;
    cellOfPoint.assign(points.size(), UINT32_MAX);
    for (size_t k = 0; k < points.size(); ++k) {
        const Vec3& q = points[k];
        if (!(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z)))
            continue;
        cellOfPoint[k] = static_cast<uint32_t>(cellOf(q));
        ++cellStart_[cellOfPoint[k] + 1];
    }
    for (size_t c = 1; c < cellStart_.size(); ++c)
        cellStart_[c] += cellStart_[c - 1];
    entries_.resize(finite);
    std::vector<uint32_t>& fill = fill_;
    fill.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t k = 0; k < points.size(); ++k)
        if (cellOfPoint[k] != UINT32_MAX)
            entries_[fill[cellOfPoint[k]]++] = Entry{points[k], indices[k]};
}

bool ProximityGrid::CellRange(Vec3 p, float distance, int& x0, int& x1, int& z0, int& z1) const {
    if (entries_.empty() || !(distance > 0) || !std::isfinite(p.x) || !std::isfinite(p.y) ||
        !std::isfinite(p.z))
        return false;
    // In doubles and clamped before any conversion, so an endless distance covers the grid. The
    // reach is a hair wider than the distance: a point that the exact test finds on the edge
    // is never in a cell left out by rounding.
    const double reach = static_cast<double>(distance) * (1 + 1e-5) + 1e-5;
    auto range = [&](double centre, double origin, int n, int& lo, int& hi) {
        const double a = std::floor((centre - reach - origin) / cell_);
        const double b = std::floor((centre + reach - origin) / cell_);
        if (b < 0 || a > n - 1)
            return false;
        lo = a < 0 ? 0 : static_cast<int>(a);
        hi = b > n - 1 ? n - 1 : static_cast<int>(b);
        return true;
    };
    return range(p.x, minX_, nx_, x0, x1) && range(p.z, minZ_, nz_, z0, z1);
}

}  // namespace horde
