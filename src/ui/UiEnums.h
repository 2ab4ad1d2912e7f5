#pragma once
// The interface's shared enumerations. The third one, enumMainMenuState, lives with the run's
// parameters (profile/ProfileEnums.h): GameParameter keeps it from scene to scene, and the
// profile library sits below the game's interface.
#include <cstdint>

#include "platform/core/EnumTable.h"
#include "profile/ProfileEnums.h"

namespace horde {

// The kind of panel a panel-opening button opens, and so what opening it does besides.
enum enumOpenPanel : int32_t {
    PANEL_SELECT_DEFAULT = 0,   // nothing more
    PANEL_SELECT_OPTIONS = 1,   // nothing on opening; its close saves the profile and resumes
    PANEL_SET_MAIN_MENU = 2,    // back to the main menu: fade to black, then "GameMenu"
    PANEL_SELECT_PAUSE = 3,     // pause
    PANEL_SELECT_AN_PAUSE = 4,  // resume
    PANEL_SELECT_MARKET = 5,    // nothing more
    PANEL_START_HELPFUL = 6,    // the main menu (SetMainMenu), then resume
};
inline constexpr EnumMember<enumOpenPanel> kOpenPanelMembers[] = {
    {"PANEL_SELECT_DEFAULT", PANEL_SELECT_DEFAULT},
    {"PANEL_SELECT_OPTIONS", PANEL_SELECT_OPTIONS},
    {"PANEL_SET_MAIN_MENU", PANEL_SET_MAIN_MENU},
    {"PANEL_SELECT_PAUSE", PANEL_SELECT_PAUSE},
    {"PANEL_SELECT_AN_PAUSE", PANEL_SELECT_AN_PAUSE},
    {"PANEL_SELECT_MARKET", PANEL_SELECT_MARKET},
    {"PANEL_START_HELPFUL", PANEL_START_HELPFUL},
};
static_assert(InValueOrder(kOpenPanelMembers));

// Which parent-panel slot of GameBarManager the last opening filled.
enum enumMemoryPanel : int32_t {
    PANEL_MEMORY_LEVEL_NONE = 0,
    PANEL_MEMORY_LEVEL_01 = 1,  // RootPanel_FerstLevel
    PANEL_MEMORY_LEVEL_02 = 2,  // RootPanel_SecondLevel
};
inline constexpr EnumMember<enumMemoryPanel> kMemoryPanelMembers[] = {
    {"PANEL_MEMORY_LEVEL_NONE", PANEL_MEMORY_LEVEL_NONE},
    {"PANEL_MEMORY_LEVEL_01", PANEL_MEMORY_LEVEL_01},
    {"PANEL_MEMORY_LEVEL_02", PANEL_MEMORY_LEVEL_02},
};
static_assert(InValueOrder(kMemoryPanelMembers));

// The boost bar's states. Scoped: the cameras' states have an IDLE of their own.
enum class enum_TimeBarState : int32_t {
    IDLE = 0,      // before the first reset: the bar is not driven
    ACTIVATE = 1,  // the opening fill, 0.1 s
    UPDATE = 2,    // follows GameParameter.fBoost
};
inline constexpr EnumMember<enum_TimeBarState> kTimeBarStateMembers[] = {
    {"IDLE", enum_TimeBarState::IDLE},
    {"ACTIVATE", enum_TimeBarState::ACTIVATE},
    {"UPDATE", enum_TimeBarState::UPDATE}};
static_assert(InValueOrder(kTimeBarStateMembers));

}  // namespace horde
