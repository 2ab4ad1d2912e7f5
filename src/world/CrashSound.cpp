/*
 * Maps a crash category to its sounds: three variants for PlayCrashSound to draw from, or one
 * fixed sound for complex breakables. An empty optional means the category is silent.
 */
#include "CrashSound.h"

#include "sfx/SoundManager.h"

namespace horde {

std::optional<std::array<enumSoundType, 3>> CrashVariants(enum_CrashSound sound) {
    switch (sound) {
        case CRASH_WOOD:
            // The array's size is deduced from its list, so a list of any length but three would
            // not convert to the return type and would fail to compile.
            return std::array{IMPACT_WOOD_01, IMPACT_WOOD_02, IMPACT_WOOD_03};
        case CRASH_METAL:
            return std::array{IMPACT_METAL_01, IMPACT_METAL_02, IMPACT_METAL_03};
        case CRASH_CACTUS:
        case CRASH_BODY:
            return std::array{IMPACT_CACTUS_01, IMPACT_CACTUS_02, IMPACT_CACTUS_03};
        case CRASH_BARREL:
            return std::array{IMPACT_BARREL_01, IMPACT_BARREL_02, IMPACT_BARREL_03};
        case CRASH_BIG_CRASH:
            return std::array{IMPACT_BIG_CRUSH_01, IMPACT_BIG_CRUSH_02, IMPACT_BIG_CRUSH_03};
        case CRASH_NONE:
            break;
    }
    return std::nullopt;
}

std::optional<enumSoundType> ComplexCrashSound(enum_CrashSound sound) {
    switch (sound) {
        case CRASH_WOOD:
            return IMPACT_WOOD_01;
        case CRASH_METAL:
            return IMPACT_METAL_01;
        default:
            return std::nullopt;
    }
}

std::optional<enumSoundType> PlayCrashSound(enum_CrashSound sound) {
    // The upper bound is exclusive, which keeps r a valid index into the three variants.
    const int r = Random::Range(0, 3);
    const auto variants = CrashVariants(sound);
    if (!variants)
        return std::nullopt;
    const enumSoundType s = (*variants)[r];
    if (SoundManager* m = SoundManager::instance.get())
        m->PlaySfxSound(s);
    // The choice is returned even when no manager was there to play it.
    return s;
}

}  // namespace horde
