/*
 * Looks up kept navmesh data by a linear search over the entries, comparing settings and boxes as
 * raw bytes. Find and Add share one counter: each hit and each new entry takes the next value, so
 * the smallest stamp marks the entry to drop when the table is full.
 */
#include "NavMeshCache.h"

#include <algorithm>
#include <cstring>

namespace horde {
namespace {

// Bit for bit, the one exact test that is cheap: ground that is not a number still matches
// itself, and ground that matches nothing else only costs a build.
static_assert(sizeof(WalkableBox) == sizeof(float) * (16 + 3 + 3), "no padding to compare");
static_assert(sizeof(NavMeshBuildSettings) == sizeof(float) * 6, "no padding to compare");

// The empty case is decided before memcmp, because data() of an empty vector may be null.
bool Same(const std::vector<WalkableBox>& a, const std::vector<WalkableBox>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(WalkableBox)) == 0);
}

bool Same(const NavMeshBuildSettings& a, const NavMeshBuildSettings& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

const std::vector<unsigned char>* NavMeshCache::Find(const std::vector<WalkableBox>& boxes,
                                                     const NavMeshBuildSettings& settings) {
    // The settings are a few bytes, so they rule out an entry before its boxes are compared.
    for (Entry& e : entries_)
        if (Same(e.settings, settings) && Same(e.boxes, boxes)) {
            e.lastUse = ++clock_;
            return &e.data;
        }
    return nullptr;
}

void NavMeshCache::Add(const std::vector<WalkableBox>& boxes, const NavMeshBuildSettings& settings,
                       std::vector<unsigned char> data) {
    // Where the ground is already kept, this Find also renews its stamp.
    if (data.empty() || Find(boxes, settings))
        return;
    if (entries_.size() >= kMaxEntries) {
        auto oldest =
            std::min_element(entries_.begin(), entries_.end(),
                             [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        entries_.erase(oldest);
    }
    entries_.push_back({boxes, settings, std::move(data), ++clock_});
}

size_t NavMeshCache::bytes() const {
    size_t n = 0;
    for (const Entry& e : entries_)
        n += e.data.size();
    return n;
}

}  // namespace horde
