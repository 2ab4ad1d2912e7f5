/*
 * Holds the process's one record of display size, mode, view shift and supported resolutions. A
 * request goes through SetResolution: with a handler set it is only passed on, and the stored size
 * stays as it was until SetCurrent is called; without one, SetCurrent runs at once. A process
 * reset puts the whole record back to its defaults and drops the handler.
 */
#include "Screen.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"

namespace horde {
namespace {
struct ScreenState {
    Resolution size = Screen::kDefaultSize;
    bool fullScreen = false;
    float viewShift = 0;
    std::vector<Resolution> resolutions = Screen::DefaultResolutions();
    Screen::ResolutionHandler handler;
};
ScreenState& State() {
    static ScreenState s;
    return s;
}
const bool kReset = ProcessState::RegisterReset([] { State() = ScreenState{}; });
}  // namespace

std::string Resolution::ToString() const {
    return std::to_string(width) + "x" + std::to_string(height);
}

int Screen::width() {
    return State().size.width;
}
int Screen::height() {
    return State().size.height;
}
bool Screen::fullScreen() {
    return State().fullScreen;
}
float Screen::viewShift() {
    return State().viewShift;
}
void Screen::SetViewShift(float fractionOfHeight) {
    // NaN or infinity would spread into whatever is computed from the shift, so either counts as
    // no shift.
    State().viewShift = std::isfinite(fractionOfHeight) ? fractionOfHeight : 0;
}
const std::vector<Resolution>& Screen::resolutions() {
    return State().resolutions;
}

void Screen::SetFullScreen(bool on) {
    // Takes the path of any other request, so with a handler the flag changes only once SetCurrent
    // is called.
    SetResolution(width(), height(), on);
}

void Screen::SetResolution(int w, int h, bool fullScreen) {
    if (w <= 0 || h <= 0) {
        Log::Writef("Screen: refused resolution {}x{}", w, h);
        return;
    }
    auto& s = State();
    if (s.handler)
        s.handler(Resolution{w, h}, fullScreen);
    else
        SetCurrent(Resolution{w, h}, fullScreen);
}

std::vector<Resolution> Screen::DefaultResolutions() {
    return {{1280, 720}, {1920, 1080}, {720, 1280}};
}

void Screen::SetSupportedResolutions(std::vector<Resolution> list) {
    std::erase_if(list, [](const Resolution& r) { return r.width <= 0 || r.height <= 0; });
    // Tested after the filter, so a list of nothing but bad sizes also gives the defaults.
    State().resolutions = list.empty() ? DefaultResolutions() : std::move(list);
}

void Screen::SetResolutionHandler(ResolutionHandler handler) {
    State().handler = std::move(handler);
}

void Screen::SetCurrent(Resolution size, bool fullScreen) {
    auto& s = State();
    s.size = Resolution{std::max(1, size.width), std::max(1, size.height)};
    s.fullScreen = fullScreen;
}

}  // namespace horde
