#pragma once
// The names of analytics events, parameters and attributes, kept for when the game reports
// them. Nothing in the game sends any: there is no analytics service, and AnalyticsUtil does
// nothing at all.
#include "platform/core/Core.h"

namespace horde {

struct AnalyticsEvent {
    static constexpr const char* FirstStart = "first_start";
    static constexpr const char* StartGame = "start_game";
    static constexpr const char* UserProperty = "user_property";
    static constexpr const char* AdVideo = "video_ads_watch";
    static constexpr const char* LevelStarted = "level_started";
    static constexpr const char* LevelCompleted = "level_completed";
    static constexpr const char* LevelFailed = "level_failed";
    static constexpr const char* RateDialogue = "rate_dialogue";
    static constexpr const char* ShareDialogue = "share_dialogue";
    static constexpr const char* Purchase = "purchase";
    static constexpr const char* Cards = "cards";
};

struct AnalyticsParameter {
    static constexpr const char* Level = "level";
    static constexpr const char* InAppId = "inapp_id";
    static constexpr const char* Currency = "currency";
    static constexpr const char* Price = "price";
    static constexpr const char* Source = "source";
    static constexpr const char* Placement = "placement";
    static constexpr const char* Result = "result";
    static constexpr const char* Network = "netowork";  // as the reports have always named it
    static constexpr const char* AdType = "ad_type";
    static constexpr const char* RandomLevel = "random_level";
    static constexpr const char* Time = "time";
    static constexpr const char* LogoId = "logo_id";
    static constexpr const char* LevelTime = "level_time";
    static constexpr const char* ClueNumber = "clue_number";
    static constexpr const char* UserLocale = "user_locale";
    static constexpr const char* GameLocale = "game_locale";
};

struct AnalyticsAttribute {
    static constexpr const char* Level = "level";
    static constexpr const char* Segment = "segment";
    static constexpr const char* Purchaser = "purchaser";
    static constexpr const char* RewardedAdsWatched = "rewarded_ads_watched";
    static constexpr const char* InterstitialAdsWatched = "interstitial_ads_watched";
};

// A place for the reports to start from; it does nothing when created or on any frame.
class AnalyticsUtil : public Component {};

}  // namespace horde
