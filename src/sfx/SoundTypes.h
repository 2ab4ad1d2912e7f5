/*
 * Numbers the sound effects and pairs each number with its name for the content registry. Enum,
 * name table and count depend on one another: the table is checked at compile time and the count
 * is the table's length. A new identifier therefore needs its value and its row added together,
 * both at the end.
 */
#pragma once
// The identifiers of the game's short sound effects. The value indexes the manager's clip
// table, so the order is fixed; identifiers nothing plays yet keep their slot.
#include <cstdint>
#include <iterator>

#include "platform/core/EnumTable.h"

namespace horde {

// LOOT_COIN is 8 and plays SoundClip[8], the ninth clip. A value inserted in the middle would
// shift the later ones onto other clips, so IMPACT_LAND_03 sits at 22, away from IMPACT_LAND_02 at
// 10.
enum enumSoundType : int32_t {
    SOUND_MENU_TOGLE = 0,
    IMPACT_WOOD_01 = 1,
    IMPACT_WOOD_02 = 2,
    IMPACT_WOOD_03 = 3,
    IMPACT_METAL_01 = 4,
    IMPACT_METAL_02 = 5,
    IMPACT_METAL_03 = 6,
    HUD_RESULTS = 7,
    LOOT_COIN = 8,
    IMPACT_LAND_01 = 9,
    IMPACT_LAND_02 = 10,
    SET_KICK_01 = 11,
    SET_KICK_02 = 12,
    KICK_FLY = 13,
    NEW_RECORDS = 14,
    TO_TRIP_OVER = 15,
    IMPACT_CACTUS_01 = 16,
    IMPACT_CACTUS_02 = 17,
    IMPACT_CACTUS_03 = 18,
    IMPACT_BARREL_01 = 19,
    IMPACT_BARREL_02 = 20,
    IMPACT_BARREL_03 = 21,
    IMPACT_LAND_03 = 22,
    IMPACT_BIG_CRUSH_01 = 23,
    IMPACT_BIG_CRUSH_02 = 24,
    IMPACT_BIG_CRUSH_03 = 25,
    DIZZINESS_01 = 26,
};
inline constexpr EnumMember<enumSoundType> kSoundTypeMembers[] = {
    {"SOUND_MENU_TOGLE", SOUND_MENU_TOGLE},
    {"IMPACT_WOOD_01", IMPACT_WOOD_01},
    {"IMPACT_WOOD_02", IMPACT_WOOD_02},
    {"IMPACT_WOOD_03", IMPACT_WOOD_03},
    {"IMPACT_METAL_01", IMPACT_METAL_01},
    {"IMPACT_METAL_02", IMPACT_METAL_02},
    {"IMPACT_METAL_03", IMPACT_METAL_03},
    {"HUD_RESULTS", HUD_RESULTS},
    {"LOOT_COIN", LOOT_COIN},
    {"IMPACT_LAND_01", IMPACT_LAND_01},
    {"IMPACT_LAND_02", IMPACT_LAND_02},
    {"SET_KICK_01", SET_KICK_01},
    {"SET_KICK_02", SET_KICK_02},
    {"KICK_FLY", KICK_FLY},
    {"NEW_RECORDS", NEW_RECORDS},
    {"TO_TRIP_OVER", TO_TRIP_OVER},
    {"IMPACT_CACTUS_01", IMPACT_CACTUS_01},
    {"IMPACT_CACTUS_02", IMPACT_CACTUS_02},
    {"IMPACT_CACTUS_03", IMPACT_CACTUS_03},
    {"IMPACT_BARREL_01", IMPACT_BARREL_01},
    {"IMPACT_BARREL_02", IMPACT_BARREL_02},
    {"IMPACT_BARREL_03", IMPACT_BARREL_03},
    {"IMPACT_LAND_03", IMPACT_LAND_03},
    {"IMPACT_BIG_CRUSH_01", IMPACT_BIG_CRUSH_01},
    {"IMPACT_BIG_CRUSH_02", IMPACT_BIG_CRUSH_02},
    {"IMPACT_BIG_CRUSH_03", IMPACT_BIG_CRUSH_03},
    {"DIZZINESS_01", DIZZINESS_01},
};
static_assert(InValueOrder(kSoundTypeMembers));
// The 27 rows, for values 0 to 26, give 27. A value missing from the table would not be counted,
// and the clip check would ask for one clip too few.
inline constexpr int32_t kSoundTypeCount = std::size(kSoundTypeMembers);

}  // namespace horde
