/*
 * Records each haptic pattern that plays and forwards it to a rumble device if one is installed.
 * The shorthand calls all end in Play, which checks the switch, stores the event with its time,
 * counts it and then calls the device with the motor strengths from Shape. All of this lives in
 * one process-wide state object.
 */
#include "Haptics.h"

#include "platform/core/ProcessState.h"
#include "platform/core/Time.h"

namespace horde {
namespace {
struct HapticsState {
    bool enabled = true;
    std::vector<HapticEvent> played;
    size_t count = 0;
    Haptics::Device device;
};
HapticsState& State() {
    static HapticsState s;
    return s;
}
// A reset also removes the device, so it has to be installed again afterwards.
const bool kReset = ProcessState::RegisterReset([] { State() = HapticsState{}; });
}  // namespace

std::string_view ToString(HapticPattern p) {
    switch (p) {
        case HapticPattern::Selection:
            return "Selection";
        case HapticPattern::Success:
            return "Success";
        case HapticPattern::Failure:
            return "Failure";
        case HapticPattern::LightImpact:
            return "LightImpact";
        case HapticPattern::MediumImpact:
            return "MediumImpact";
    }
    return "?";
}

bool Haptics::enabled() {
    return State().enabled;
}
void Haptics::SetEnabled(bool on) {
    State().enabled = on;
}

void Haptics::Play(HapticPattern pattern) {
    auto& s = State();
    if (!s.enabled)
        return;
    // At 4096 records the oldest 2048 go, and the new one makes 2049. The count below is not
    // reduced.
    if (s.played.size() >= kRecordLimit)  // drop the older half: amortised constant time
        s.played.erase(s.played.begin(), s.played.begin() + kRecordLimit / 2);
    s.played.push_back({pattern, Time::unscaledTime});
    ++s.count;
    // The event is already recorded here, so a device that reads played() finds it there.
    if (s.device)
        s.device(pattern, Shape(pattern));
}

const std::vector<HapticEvent>& Haptics::played() {
    return State().played;
}
size_t Haptics::playCount() {
    return State().count;
}

// Leaves the switch and the device as they are.
void Haptics::ClearRecord() {
    State().played.clear();
    State().count = 0;
}

HapticShape Haptics::Shape(HapticPattern pattern) {
    // A tick for selections, a firm double-length buzz for outcomes, impacts by weight.
    switch (pattern) {
        case HapticPattern::Selection:
            return {0.0f, 0.35f, 15};
        case HapticPattern::Success:
            return {0.3f, 0.7f, 120};
        case HapticPattern::Failure:
            return {0.7f, 0.4f, 200};
        case HapticPattern::LightImpact:
            return {0.25f, 0.5f, 30};
        case HapticPattern::MediumImpact:
            return {0.5f, 0.6f, 45};
    }
    // For a value outside the enumerators: both motors off, for no time.
    return {0, 0, 0};
}

void Haptics::SetDevice(Device device) {
    State().device = std::move(device);
}

}  // namespace horde
