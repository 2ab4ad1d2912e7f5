#pragma once
// Short vibration patterns for feedback (process-wide). Every pattern that plays is recorded,
// so tests and headless runs can see what the player would have felt; a game controller
// rumbles too once the window installs a device. While switched off nothing plays, nothing
// is recorded and the device stays still.
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace horde {

enum class HapticPattern { Selection, Success, Failure, LightImpact, MediumImpact };

std::string_view ToString(HapticPattern p);

// How a pattern feels on a rumble motor pair.
struct HapticShape {
    float lowFrequency;   // strength of the heavy motor, 0 to 1
    float highFrequency;  // strength of the light motor, 0 to 1
    int milliseconds;
};

struct HapticEvent {
    HapticPattern pattern;
    float time;  // Time::unscaledTime when it played
    friend bool operator==(const HapticEvent&, const HapticEvent&) = default;
};

class Haptics {
  public:
    static bool enabled();  // on in a fresh process
    static void SetEnabled(bool on);

    static void Selection() { Play(HapticPattern::Selection); }
    static void Success() { Play(HapticPattern::Success); }
    static void Failure() { Play(HapticPattern::Failure); }
    static void LightImpact() { Play(HapticPattern::LightImpact); }
    static void MediumImpact() { Play(HapticPattern::MediumImpact); }
    static void Play(HapticPattern pattern);

    // What played, oldest first. Only the most recent kRecordLimit are kept, so a long
    // headless run does not grow without bound; playCount() counts them all.
    static const std::vector<HapticEvent>& played();
    static size_t playCount();
    static void ClearRecord();
    static constexpr size_t kRecordLimit = 4096;

    static HapticShape Shape(HapticPattern pattern);
    // The window's rumble (null: none). Called for each pattern that plays.
    using Device = std::function<void(HapticPattern, HapticShape)>;
    static void SetDevice(Device device);
};

}  // namespace horde
