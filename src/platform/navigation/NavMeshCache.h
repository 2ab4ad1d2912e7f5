#pragma once
// Navmeshes a scene has built, by the ground and settings they were built from, so that ground
// coming back as it was (a long level's recycled patches at the same places, a level played
// again) is not voxelised again: a corridor costs 15-30 ms a build (release). Recast and
// Detour are deterministic, so the same boxes, bit for bit, and the same settings give the
// same data, and a navmesh loaded from kept data is the one a new build would give.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "NavMeshBuilder.h"

namespace horde {

class NavMeshCache {
  public:
    // At most this many navmeshes are kept; the one used longest ago goes first. A corridor's
    // data is a few hundred bytes (280 for a shipped level's ground, 17.9 KB for all 64).
    static constexpr size_t kMaxEntries = 64;

    // The data built from exactly these boxes and settings (compared bit for bit), or null.
    // The pointer holds until the next Add.
    const std::vector<unsigned char>* Find(const std::vector<WalkableBox>& boxes,
                                           const NavMeshBuildSettings& settings);
    // Keeps what a build made of these boxes and settings; empty data is not kept.
    void Add(const std::vector<WalkableBox>& boxes, const NavMeshBuildSettings& settings,
             std::vector<unsigned char> data);

    size_t size() const { return entries_.size(); }
    size_t bytes() const;  // the data kept, without the boxes

  private:
    struct Entry {
        std::vector<WalkableBox> boxes;
        NavMeshBuildSettings settings;
        std::vector<unsigned char> data;
        uint64_t lastUse = 0;
    };
    std::vector<Entry> entries_;
    uint64_t clock_ = 0;
};

}  // namespace horde
