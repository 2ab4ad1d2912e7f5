/*
 * Tests simulated rows against fixed limits and words each breach as a sentence. The check over
 * the whole run repeats the row check and puts level and scene in front.
 */
#include "SimRowChecks.h"

#include <fmt/format.h>

namespace horde {

std::vector<std::string> SimRowFaults(const SimLevel& row) {
    std::vector<std::string> faults;
    // Negated so that a NaN time is a fault too; exactly 180 s passes.
    if (!(row.seconds <= kMaxLevelSeconds))
        faults.push_back(
            fmt::format("{:.1f} s of game time, above {:.0f} s", row.seconds, kMaxLevelSeconds));
    if (row.distance <= 0)
        faults.push_back(fmt::format("a distance of {} m: the horde got nowhere", row.distance));
    if (row.levelCoins < 0)
        faults.push_back(fmt::format("{} level coins, below 0", row.levelCoins));
    if (row.totalCoins < 0)
        faults.push_back(fmt::format("{} coins in all, below 0", row.totalCoins));
    return faults;
}

std::vector<std::string> SimFaults(const std::vector<SimLevel>& rows) {
    std::vector<std::string> all;
    for (const SimLevel& row : rows)
        for (const std::string& f : SimRowFaults(row))
            all.push_back(fmt::format("level {} ({}): {}", row.level, row.scene, f));
    return all;
}

}  // namespace horde
