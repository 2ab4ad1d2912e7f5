/*
 * Folds errors that only quote a broken template into the error at its source. CountTemplateUses
 * goes through the list three times: to collect the sources, to count the distinct uses of each,
 * and to write the result in the original order.
 */
#include "TemplateUses.h"

#include <fmt/format.h>

#include <map>
#include <set>

namespace horde {

std::string UsedTemplateCause(const ContentError& e) {
    if (e.message.rfind(kTemplateFails, 0) != 0)
        return {};
    const size_t at = e.message.find(kFailsWith);
    return at == std::string::npos ? std::string() : e.message.substr(at + kFailsWith.size());
}

ContentErrors CountTemplateUses(const ContentErrors& all) {
    std::set<std::string> sources, seen;
    for (const ContentError& e : all)
        if (UsedTemplateCause(e).empty())
            sources.insert(e.ToString());
    std::map<std::string, size_t> uses;  // by the source error
    for (const ContentError& e : all)
        if (const std::string cause = UsedTemplateCause(e);
            sources.count(cause) && seen.insert(e.ToString()).second)
            ++uses[cause];
    ContentErrors out;
    seen.clear();
    for (const ContentError& e : all) {
        // Only uses whose source is listed are dropped; others stay as errors of their own. An
        // empty cause never matches, since ToString always contains separators.
        if (sources.count(UsedTemplateCause(e)))
            continue;  // counted at its source
        const std::string text = e.ToString();
        if (!seen.insert(text).second)
            continue;
        out.push_back(e);
        if (const auto u = uses.find(text); u != uses.end())
            out.back().message +=
                fmt::format(" ({} {} it)", u->second, u->second == 1 ? "place uses" : "places use");
    }
    return out;
}

}  // namespace horde
