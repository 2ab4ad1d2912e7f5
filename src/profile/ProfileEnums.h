#pragma once
// Enumerations the game's persistent state carries from scene to scene.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/EnumTable.h"

namespace horde {

// The interface language; each member selects a language code.
enum enum_Language : int32_t {
    LANGUAGE_EN = 0,
    LANGUAGE_DE = 1,
    LANGUAGE_ES = 2,
    LANGUAGE_FR = 3,
    LANGUAGE_IT = 4,
    LANGUAGE_NL = 5,
    LANGUAGE_PT = 6,
};
inline constexpr EnumMember<enum_Language> kLanguageMembers[] = {
    {"LANGUAGE_EN", LANGUAGE_EN}, {"LANGUAGE_DE", LANGUAGE_DE}, {"LANGUAGE_ES", LANGUAGE_ES},
    {"LANGUAGE_FR", LANGUAGE_FR}, {"LANGUAGE_IT", LANGUAGE_IT}, {"LANGUAGE_NL", LANGUAGE_NL},
    {"LANGUAGE_PT", LANGUAGE_PT},
};
static_assert(InValueOrder(kLanguageMembers));

// "EN", "DE", ... ; none for a value outside the enumeration.
constexpr std::optional<std::string_view> LanguageCode(enum_Language language) {
    constexpr std::string_view kCodes[] = {"EN", "DE", "ES", "FR", "IT", "NL", "PT"};
    static_assert(std::size(kCodes) == std::size(kLanguageMembers), "a code for every language");
    const auto i = static_cast<int32_t>(language);
    if (i < 0 || i >= static_cast<int32_t>(std::size(kCodes)))
        return std::nullopt;
    return kCodes[i];
}

// What happens when a level scene starts (kept in GameParameter between levels).
enum enumMainMenuState : int32_t {
    GAME_START = 0,       // just started, or back to the menu: the next start only advances
    GAME_START_MENU = 1,  // show the main menu with its tap-to-play prompt
    GAME_PLAY_MENU = 2,   // went on from a finished level: straight to the in-level HUD
};
inline constexpr EnumMember<enumMainMenuState> kMainMenuStateMembers[] = {
    {"GAME_START", GAME_START},
    {"GAME_START_MENU", GAME_START_MENU},
    {"GAME_PLAY_MENU", GAME_PLAY_MENU},
};
static_assert(InValueOrder(kMainMenuStateMembers));

}  // namespace horde
