#pragma once
// What a breaking thing sounds like: a category per object, and for obstacles and walls one of
// three variants drawn at random.
#include <array>
#include <cstdint>
#include <optional>

#include "sfx/SoundTypes.h"

#include "platform/core/EnumTable.h"

namespace horde {

enum enum_CrashSound : int32_t {
    CRASH_NONE = 0,
    CRASH_WOOD = 1,
    CRASH_METAL = 2,
    CRASH_CACTUS = 3,
    CRASH_BARREL = 4,
    CRASH_BODY = 5,  // sounds like a cactus: there is no body sound of its own
    CRASH_BIG_CRASH = 6,
};
inline constexpr EnumMember<enum_CrashSound> kCrashSoundMembers[] = {
    {"CRASH_NONE", CRASH_NONE},           {"CRASH_WOOD", CRASH_WOOD},
    {"CRASH_METAL", CRASH_METAL},         {"CRASH_CACTUS", CRASH_CACTUS},
    {"CRASH_BARREL", CRASH_BARREL},       {"CRASH_BODY", CRASH_BODY},
    {"CRASH_BIG_CRASH", CRASH_BIG_CRASH},
};
static_assert(InValueOrder(kCrashSoundMembers));

// The three variants of a category (obstacles and walls); nothing for CRASH_NONE and values
// outside the enumeration.
std::optional<std::array<enumSoundType, 3>> CrashVariants(enum_CrashSound sound);

// The single sound of a complex breakable: only wood and metal have one.
std::optional<enumSoundType> ComplexCrashSound(enum_CrashSound sound);

// Draws a variant (0, 1 or 2, always drawn, so the random sequence does not depend on the
// category) and plays it through the sound manager, when there is one; returns the variant
// chosen, nothing for a category without sounds.
std::optional<enumSoundType> PlayCrashSound(enum_CrashSound sound);

}  // namespace horde
