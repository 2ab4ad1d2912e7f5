#pragma once
// The one-time tips by their moment. Play names the tip it reached (a crate broken, a wall
// down, a turret's first shot) without knowing the interface that shows it, so the ids live
// below both.
#include <cstdint>

#include "platform/core/EnumTable.h"

namespace horde {

enum enum_Helpful : int32_t {
    HELPFUL_01 = 0,
    HELPFUL_02 = 1,
    HELPFUL_03 = 2,
    HELPFUL_04 = 3,
    HELPFUL_05 = 4,
    HELPFUL_06 = 5,
    HELPFUL_07 = 6,
    HELPFUL_08 = 7,
    HELPFUL_09 = 8,
};
inline constexpr EnumMember<enum_Helpful> kHelpfulMembers[] = {
    {"HELPFUL_01", HELPFUL_01}, {"HELPFUL_02", HELPFUL_02}, {"HELPFUL_03", HELPFUL_03},
    {"HELPFUL_04", HELPFUL_04}, {"HELPFUL_05", HELPFUL_05}, {"HELPFUL_06", HELPFUL_06},
    {"HELPFUL_07", HELPFUL_07}, {"HELPFUL_08", HELPFUL_08}, {"HELPFUL_09", HELPFUL_09}};
static_assert(InValueOrder(kHelpfulMembers));

}  // namespace horde
