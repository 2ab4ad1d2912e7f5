#pragma once
// `horde sim --report PATH`: the run as one self-contained HTML page (no scripts, no styles or
// images from elsewhere): the rows as a table, with the rules each row breaks
// (SimRowChecks.h), and two inline SVG plots, the distance and the horde size per level and
// the coins over the campaign.
#include <string>
#include <string_view>
#include <vector>

#include "Sim.h"

namespace horde {

// How the run was made and how it ended, for the page's heading.
struct SimReportRun {
    SimBot bot = SimBot::Next;
    uint32_t seed = 1;
    AdsPolicy ads = AdsPolicy::Finish;
    int levels = 0;               // asked for
    double simulatedSeconds = 0;  // every frame of the run (shown when it played them all)
    std::string error;            // why the run stopped before them all; empty when it did not
};

// Text made safe in HTML content and attribute values: & < > " and ' become references.
std::string EscapeHtml(std::string_view text);

// The page. Every text taken from content or the run (scene names, the error) is escaped.
std::string SimReportPage(const std::vector<SimLevel>& rows, const SimReportRun& run);

// What is wrong with PATH as a place for the page, before the run starts: "" when its folder
// exists and it names a file in it, else a sentence for the command's error.
std::string SimReportPathProblem(const std::string& path);

// Writes the page as the profile writes its files (a temporary file in the same folder,
// flushed, then renamed over PATH): a reader finds the old page or the new one, never half.
// False with `error` when it cannot be written.
bool WriteSimReport(const std::string& path, const std::string& page, std::string& error);

}  // namespace horde
