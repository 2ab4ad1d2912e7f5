#pragma once
// How the local ads service behaves in time, and who answers its videos headless.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Core.h"
#include "platform/core/EnumTable.h"

namespace horde {

// Who watches a video when nobody presses the skip button: Finish watches it to the end,
// Skip presses skip after AdsSettings::skipSeconds, Fail has every video fail to play,
// NeverReady keeps every placement from ever becoming ready. The window plays Finish, so a
// player who does nothing sees the whole video and one who presses skip skips it.
enum class AdsPolicy : int32_t { Finish = 0, Skip = 1, Fail = 2, NeverReady = 3 };
// The words the command line and content use.
inline constexpr EnumMember<AdsPolicy> kAdsPolicyMembers[] = {
    {"finish", AdsPolicy::Finish},
    {"skip", AdsPolicy::Skip},
    {"fail", AdsPolicy::Fail},
    {"never-ready", AdsPolicy::NeverReady}};
static_assert(InValueOrder(kAdsPolicyMembers));

std::string_view ToString(AdsPolicy p);
// Reads one of the words above; false with `error` ("expected finish, skip, fail or
// never-ready, got \"x\"") for anything else, leaving `out` as it was.
bool ParseAdsPolicy(std::string_view word, AdsPolicy& out, std::string& error);

// The most placements content may give a delay of their own: the game uses a handful, and
// more than this is a mistake of the content (each is asked about every frame).
inline constexpr size_t kMaxAdsPlacements = 64;

// A placement that loads in its own time.
struct AdsPlacementDelay {
    std::string placement;
    float readySeconds = 0;  // unscaled seconds from Initialize to ready
    friend bool operator==(const AdsPlacementDelay&, const AdsPlacementDelay&) = default;
};

struct AdsSettings {
    float readySeconds = 2;  // from Initialize to ready, for placements not listed
    std::vector<AdsPlacementDelay> placements;  // those with a delay of their own
    float reloadSeconds = 5;  // from the end of a show (or a failed one) to ready again
    float videoSeconds = 5;   // how long a video plays unless skipped
    float skipSeconds = 1;    // how far into a video the Skip policy presses skip

    // The delay from Initialize of one placement: its own, or readySeconds.
    float ReadySeconds(std::string_view placement) const;
    friend bool operator==(const AdsSettings&, const AdsSettings&) = default;
};

// Content's way to set the timings: a scene object with this component configures the
// service when it is created (the first scene that has one, usually the splash).
class AdsConfig : public Component {
  public:
    // Designer fields, as in AdsSettings.
    float readySeconds = 2;
    std::vector<AdsPlacementDelay> placements;
    float reloadSeconds = 5;
    float videoSeconds = 5;
    float skipSeconds = 1;

    AdsSettings settings() const;
    void Awake() override;
};

}  // namespace horde
