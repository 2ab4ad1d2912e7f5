// The ads service's settings in content, and the words of its policy.
#include <fmt/format.h>

#include <set>

#include "Ads.h"
#include "platform/content/Registry.h"

namespace horde {

template <>
struct Codec<AdsPlacementDelay> {
    static Setter<AdsPlacementDelay> Compile(const Json& j, const CompileContext& ctx) {
        if (!j.is_object())
            return ctx.Error("expected {\"placement\": id, \"readySeconds\": seconds}, got " +
                             JsonTypeName(j)),
                   nullptr;
        AdsPlacementDelay d;
        bool ok = true, named = false;
        for (const auto& [key, value] : j.items()) {
            const CompileContext at = ctx.At(key);
            if (key == "placement") {
                if (value.is_string() && !value.get<std::string>().empty())
                    d.placement = value.get<std::string>(), named = true;
                else
                    at.Error("expected a placement id, got " + Excerpt(value)), ok = false;
            } else if (key == "readySeconds") {
                if (!ReadFloat(value, d.readySeconds, at))
                    ok = false;
                else if (!(d.readySeconds >= 0))
                    at.Error("must not be negative"), ok = false;
            } else {
                at.Error("unknown field (placement, readySeconds)");
                ok = false;
            }
        }
        if (ok && !named)
            ctx.Error("names no placement"), ok = false;
        if (!ok)
            return nullptr;
        return AssignSetter(d);
    }
    static Json Write(const AdsPlacementDelay& d) {
        return Json{{"placement", d.placement}, {"readySeconds", d.readySeconds}};
    }
};

std::string_view ToString(AdsPolicy p) {
    for (const auto& m : kAdsPolicyMembers)
        if (m.value == p)
            return m.name;
    return "?";
}

bool ParseAdsPolicy(std::string_view word, AdsPolicy& out, std::string& error) {
    for (const auto& m : kAdsPolicyMembers)
        if (m.name == word) {
            out = m.value;
            return true;
        }
    error = "expected finish, skip, fail or never-ready, got \"" + std::string(word) + "\"";
    return false;
}

float AdsSettings::ReadySeconds(std::string_view placement) const {
    for (const AdsPlacementDelay& d : placements)
        if (d.placement == placement)
            return d.readySeconds;
    return readySeconds;
}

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
            if (c.placements.size() > kMaxAdsPlacements) {
                ctx.At("placements")
                    .Error(fmt::format("{} placements; the service takes at most {}",
                                       c.placements.size(), kMaxAdsPlacements));
                return;
            }
            std::set<std::string_view> seen;
            for (size_t i = 0; i < c.placements.size(); ++i)
                if (!seen.insert(c.placements[i].placement).second)
                    ctx.At("placements")
                        .At(i)
                        .At("placement")
                        .Error("lists " + c.placements[i].placement + " a second time");
        });
}

}  // namespace horde
