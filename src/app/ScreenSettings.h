#pragma once
// The window's size and full-screen state, kept from one run to the next as the display's own
// settings: the game stores neither (its options only ask Screen for them), so the window
// remembers what it last applied, in "screen.json" of the application-data folder, and opens
// that way next time unless `horde play` is told a size or full screen.
#include <optional>
#include <string>

#include "platform/render/Screen.h"

namespace horde {

struct ScreenSettings {
    Resolution windowed;      // pixels, the window's size when not full screen
    bool fullScreen = false;  // full screen on the desktop's own size
};

// The settings file in the application-data folder.
std::string ScreenSettingsPath();

// The stored settings. Nothing when there are none (error stays empty) or when the file is
// damaged: then `error` names the file and the JSON pointer of what is wrong.
std::optional<ScreenSettings> LoadScreenSettings(std::string& error);

// The window a first run opens: portrait 9:16 (the interface's canvas), as tall as the
// display's usable area less `decoration` pixels for a title bar, and narrower than the area.
Resolution PortraitWindow(Resolution usable, int decoration = 48);

// Replaces the file atomically; false with the reason when it cannot be written.
bool SaveScreenSettings(const ScreenSettings& s, std::string& error);

}  // namespace horde
