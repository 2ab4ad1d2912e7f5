#include "Targets.h"

namespace horde::fuzz {

std::span<const Target> Targets() {
    static constexpr Target kTargets[] = {
        {"content", FuzzContent, 16384},
        {"recipe", FuzzRecipe, 4096},
        {"profile_binary", FuzzProfileBinary, 1024},
        {"profile_kv", FuzzProfileKeyValue, 4096},
    };
    return kTargets;
}

}  // namespace horde::fuzz
