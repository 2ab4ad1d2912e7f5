#include "NavMeshBake.h"

#include "platform/core/ProcessState.h"

namespace horde {
namespace {

constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

uint64_t Fnv(uint64_t h, const void* bytes, size_t n) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * kFnvPrime;
    return h;
}

// The same padding-free layouts the navmeshes kept in memory compare bit for bit.
static_assert(sizeof(WalkableBox) == sizeof(float) * (16 + 3 + 3), "no padding to hash");
static_assert(sizeof(NavMeshBuildSettings) == sizeof(float) * 6, "no padding to hash");

std::shared_ptr<const BakedNavMeshes>& RunWide() {
    static std::shared_ptr<const BakedNavMeshes> baked;
    return baked;
}
const bool kReset = ProcessState::RegisterReset([] { RunWide().reset(); });

}  // namespace

uint64_t GroundKey(const std::vector<WalkableBox>& boxes, const NavMeshBuildSettings& settings) {
    const int versions[2] = {kNavMeshBakeFormat, kNavMeshBuilderVersion};
    uint64_t h = Fnv(kFnvOffset, versions, sizeof versions);
    h = Fnv(h, &settings, sizeof settings);
    const uint64_t count = boxes.size();
    h = Fnv(h, &count, sizeof count);
    return boxes.empty() ? h : Fnv(h, boxes.data(), boxes.size() * sizeof(WalkableBox));
}

uint64_t DataCheck(const std::vector<unsigned char>& data) {
    return Fnv(kFnvOffset, data.data(), data.size());
}

const std::vector<unsigned char>* BakedNavMeshes::Find(uint64_t ground) const {
    auto it = byGround_.find(ground);
    return it == byGround_.end() ? nullptr : &it->second;
}

void UseBakedNavMeshes(std::shared_ptr<const BakedNavMeshes> baked) {
    RunWide() = std::move(baked);
}

std::shared_ptr<const BakedNavMeshes> RunBakedNavMeshes() {
    return RunWide();
}

}  // namespace horde
