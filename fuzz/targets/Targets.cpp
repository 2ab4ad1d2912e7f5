/*
 * Pairs each fuzz function with the folder name of its inputs, in one table.
 */
#include "Targets.h"

namespace horde::fuzz {

std::span<const Target> Targets() {
    // Static storage keeps the returned span valid after the call.
    static constexpr Target kTargets[] = {
        {"content", FuzzContent},
        {"recipe", FuzzRecipe},
        {"profile_binary", FuzzProfileBinary},
        {"profile_kv", FuzzProfileKeyValue},
        {"interface", FuzzInterface},
        {"languages", FuzzLanguages},
        {"ads_config", FuzzAdsConfig},
    };
    return kTargets;
}

}  // namespace horde::fuzz
