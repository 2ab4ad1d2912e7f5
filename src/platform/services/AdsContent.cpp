// The ads service's settings in content, and the words of its policy.
#include <fmt/format.h>

#include <set>

#include "Ads.h"
#include "platform/content/RecordCodec.h"
#include "platform/content/Registry.h"

namespace horde {

// Reads and checks one entry of the placements list. Only placement is wrapped in Required;
// readySeconds is a plain field, with 0 as the struct's own default.
template <>
struct Codec<AdsPlacementDelay> : RecordCodec<AdsPlacementDelay> {
    static constexpr const char* kExpected = R"({"placement": id, "readySeconds": seconds})";
    static constexpr bool kPlainValues = true;
    static const RecordFields<AdsPlacementDelay>& Fields() {
        static const RecordFields<AdsPlacementDelay> f{
            Required(RecordField("placement", &AdsPlacementDelay::placement), "names no placement"),
            RecordField("readySeconds", &AdsPlacementDelay::readySeconds)};
        return f;
    }
    // Both checks run before it returns, so an entry with an empty id and a negative delay gets
    // both errors at once.
    static bool Validate(const AdsPlacementDelay& d, const Json& j, const CompileContext& ctx) {
        bool ok = true;
        if (d.placement.empty())
            ctx.At("placement").Error("expected a placement id, got " + Excerpt(j.at("placement"))),
                ok = false;
        // Written as a negated >= so that NaN is refused too: a comparison with NaN is false, and
        // "readySeconds < 0" would let it pass.
        if (!(d.readySeconds >= 0))
            ctx.At("readySeconds").Error("must not be negative"), ok = false;
        return ok;
    }
};

std::string_view ToString(AdsPolicy p) {
    for (const auto& m : kAdsPolicyMembers)
        if (m.value == p)
            return m.name;
    // Reached for a number cast to AdsPolicy that has no row in the table, such as 7.
    return "?";
}

// The match is exact, so "Finish" with a capital is refused. On success `error` is not touched.
bool ParseAdsPolicy(std::string_view word, AdsPolicy& out, std::string& error) {
    for (const auto& m : kAdsPolicyMembers)
        if (m.name == word) {
            out = m.value;
            return true;
        }
    // The words are spelled out here, not taken from kAdsPolicyMembers, so a new policy has to be
    // added in both places.
    error = "expected finish, skip, fail or never-ready, got \"" + std::string(word) + "\"";
    return false;
}

// A listed placement wins even when its delay is 0: that means ready at once, not "use the general
// delay".
float AdsSettings::ReadySeconds(std::string_view placement) const {
    for (const AdsPlacementDelay& d : placements)
        if (d.placement == placement)
            return d.readySeconds;
    return readySeconds;
}

// Copies field by field: a setting added to both types but forgotten here would reach
// Ads::Configure with its default.
AdsSettings AdsConfig::settings() const {
    AdsSettings s;
    s.readySeconds = readySeconds;
    s.placements = placements;
    s.reloadSeconds = reloadSeconds;
    s.videoSeconds = videoSeconds;
    s.skipSeconds = skipSeconds;
    return s;
}

void AdsConfig::Awake() {
    Ads::Configure(settings());
}

void RegisterAdsTypes() {
    auto& r = ComponentRegistry::Get();
    r.RegisterEnum("AdsPolicy", kAdsPolicyMembers);
    r.RegisterEnum("BannerPosition", kBannerPositionMembers);
    r.Register<AdsConfig>("AdsConfig")
        .Field("readySeconds", &AdsConfig::readySeconds)
        .Field("placements", &AdsConfig::placements)
        .Field("reloadSeconds", &AdsConfig::reloadSeconds)
        .Field("videoSeconds", &AdsConfig::videoSeconds)
        .Field("skipSeconds", &AdsConfig::skipSeconds)
        .Validate([](const AdsConfig& c, const CompileContext& ctx) {
            NotNegative(c.readySeconds, "readySeconds", ctx);
            NotNegative(c.reloadSeconds, "reloadSeconds", ctx);
            NotNegative(c.videoSeconds, "videoSeconds", ctx);
            NotNegative(c.skipSeconds, "skipSeconds", ctx);
            // A list over the limit gets this one error and skips the search for duplicates.
            if (c.placements.size() > kMaxAdsPlacements) {
                ctx.At("placements")
                    .Error(fmt::format("{} placements; the service takes at most {}",
                                       c.placements.size(), kMaxAdsPlacements));
                return;
            }
            // The views point into the strings of `c`, which outlives the set, so no id is copied.
            std::set<std::string_view> seen;
            // The later entry gets the error: for the ids a, b, a, the third insert fails and
            // index 2 is reported. ReadySeconds stops at the first match, so a second delay would
            // have no effect.
            for (size_t i = 0; i < c.placements.size(); ++i)
                if (!seen.insert(c.placements[i].placement).second)
                    ctx.At("placements")
                        .At(i)
                        .At("placement")
                        .Error("lists " + c.placements[i].placement + " a second time");
        });
}

}  // namespace horde
