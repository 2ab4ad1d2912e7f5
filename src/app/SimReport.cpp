/*
 * Builds the HTML page of a run as one string, with its style and SVG plots inline so that it
 * needs no other file, and checks and writes the path it goes to. SimReportPage puts together the
 * heading, the rule check, the table and three plots. Plot draws each of them from Series columns
 * made from the rows, with Scale choosing round axis limits. SimReportPathProblem is meant for
 * before the run and WriteSimReport for after it. RunSimBots cuts finished pages apart at their
 * style and body tags, so those tags and the newlines after the opening ones must stay as they
 * are.
 */
#include "SimReport.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "SimLevelFacts.h"
#include "SimRowChecks.h"
#include "platform/storage/Files.h"

namespace horde {
namespace {

// One line of a plot (or its bars), over the levels in order.
struct Series {
    std::string name;
    const char* color;
    // One value per row, in the same order; Plot indexes it by level and does not check the
    // length.
    std::vector<double> values;
    bool rightAxis = false;  // on the scale at the right (another unit)
    bool bars = false;
    // Written straight after the number, so it brings its own leading space.
    const char* unit = "";  // after the number in a point's tooltip
    // Levels whose point is drawn as a marker (a diamond) with `markName` in its tooltip.
    std::vector<bool> marked{};
    // The legend shows this name whenever `marked` is not empty, even if no level in it is set.
    const char* markName = "";
};

// A step of 1, 2 or 5 times a power of ten that cuts `span` into about five parts.
double NiceStep(double span) {
    // Written as a negation so that NaN is caught as well as 0 and below, for which the logarithm
    // has no use.
    if (!(span > 0))
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(span / 5)));
    // `f` is the raw step scaled to between 1 and 10, then rounded up to 1, 2, 5 or 10. A span of
    // 180 gives 36, power 10 and f 3.6, hence a step of 50.
    const double f = span / 5 / power;
    return (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * power;
}

struct Scale {
    double lo = 0, hi = 1, step = 1;
    // Spans 0 and every value, in whole steps.
    static Scale Of(const std::vector<const Series*>& series) {
        // Starting at 0 keeps the zero line inside every plot, also when all values lie on one
        // side of it.
        double lo = 0, hi = 0;
        for (const Series* s : series)
            for (double v : s->values) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        Scale s;
        // The span counts as at least 1, so a plot with only zeros, or an axis without series,
        // still gets a usable step (0.2).
        s.step = NiceStep(std::max(hi - lo, 1.0));
        // Both ends move outwards to whole steps: values from -30 to 180 have a span of 210 and a
        // step of 50, and the axis runs from -50 to 200.
        s.lo = std::floor(lo / s.step) * s.step;
        // At least one step high, because Plot divides by hi - lo.
        s.hi = std::max(std::ceil(hi / s.step) * s.step, s.lo + s.step);
        return s;
    }
};

std::string Number(double v) {
    // Whole numbers are printed in full, where {:g} would turn 1234567 into 1.23457e+06. For
    // fractions {:g} hides the rounding error of repeated steps, so 0.6000000000000001 shows as
    // 0.6.
    return std::abs(v - std::round(v)) < 1e-9 ? fmt::format("{:.0f}", v) : fmt::format("{:g}", v);
}

// A plot of series over the levels: the left scale for the series without rightAxis, the
// right one for the others; a point's tooltip names its level, its scene and its value.
std::string Plot(const std::string& label, const std::vector<SimLevel>& rows,
                 const std::vector<Series>& series, const std::string& leftUnit,
                 const std::string& rightUnit) {
    constexpr double kWidth = 720, kHeight = 300, kLeft = 64, kRight = 64, kTop = 36, kBottom = 40;
    const double plotWidth = kWidth - kLeft - kRight, plotHeight = kHeight - kTop - kBottom;
    std::vector<const Series*> left, right;
    for (const Series& s : series)
        (s.rightAxis ? right : left).push_back(&s);
    // A side without series gets a scale too; the right one is then not drawn.
    const Scale ls = Scale::Of(left), rs = Scale::Of(right);
    const size_t n = rows.size();
    // Each level gets an equal slot and its point sits in the middle. Four levels share 592 units,
    // 148 each, so the first is at 64 + 74 = 138. The maximum avoids a division by zero when no
    // level was played.
    const double slot = plotWidth / static_cast<double>(std::max<size_t>(n, 1));
    const auto x = [&](size_t i) { return kLeft + slot * (static_cast<double>(i) + 0.5); };
    // SVG counts y downwards, so the top of the scale maps to kTop. On a scale from 0 to 200 the
    // value 150 lies at 36 + 224 * 50 / 200 = 92.
    const auto y = [&](const Scale& s, double v) {
        return kTop + plotHeight * (s.hi - v) / (s.hi - s.lo);
    };

    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 {0} {1}\" width=\"{0}\" "
        "height=\"{1}\" role=\"img\" aria-label=\"{2}\">\n",
        kWidth, kHeight, EscapeHtml(label));
    // The scales, with a grid line at every step of the left one.
    for (double v = ls.lo; v <= ls.hi + ls.step / 2; v += ls.step)
        svg += fmt::format(
            "<line class=\"grid\" x1=\"{0}\" x2=\"{1}\" y1=\"{2:.1f}\" y2=\"{2:.1f}\"/>"
            "<text x=\"{3}\" y=\"{4:.1f}\" text-anchor=\"end\">{5}</text>\n",
            kLeft, kLeft + plotWidth, y(ls, v), kLeft - 6, y(ls, v) + 4, Number(v));
    // The scale loops run to half a step past the top, because adding a fractional step again and
    // again may land slightly above `hi` and would lose the last label.
    if (!right.empty())
        for (double v = rs.lo; v <= rs.hi + rs.step / 2; v += rs.step)
            svg += fmt::format("<text x=\"{}\" y=\"{:.1f}\">{}</text>\n", kLeft + plotWidth + 6,
                               y(rs, v) + 4, Number(v));
    svg += fmt::format(
        "<text x=\"{}\" y=\"{}\" text-anchor=\"middle\" transform=\"rotate(-90 {} "
        "{})\">{}</text>\n",
        14, kTop + plotHeight / 2, 14, kTop + plotHeight / 2, EscapeHtml(leftUnit));
    if (!right.empty())
        svg += fmt::format(
            "<text x=\"{0}\" y=\"{1}\" text-anchor=\"middle\" transform=\"rotate(90 {0} "
            "{1})\">{2}</text>\n",
            kWidth - 14, kTop + plotHeight / 2, EscapeHtml(rightUnit));
    // The levels along the bottom, at most about 24 numbers so they never run together.
    const size_t every = std::max<size_t>(1, (n + 23) / 24);
    // The step is n / 24 rounded up: 24 levels are all numbered, 25 get every second number, which
    // makes 13. The text is the level of the row, not its index.
    for (size_t i = 0; i < n; i += every)
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\">{}</text>\n", x(i),
                           kTop + plotHeight + 16, rows[i].level);
    svg += fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"middle\">level</text>\n",
                       kLeft + plotWidth / 2, kHeight - 6);
    // The axis lies at 0 of the left scale, which is above the bottom edge when that scale goes
    // below 0.
    svg +=
        fmt::format("<line class=\"axis\" x1=\"{0}\" x2=\"{1}\" y1=\"{2:.1f}\" y2=\"{2:.1f}\"/>\n",
                    kLeft, kLeft + plotWidth, y(ls, 0));

    // Drawn in the order given, so a later series covers an earlier one; the coins plot lists its
    // bars first to keep the balance line visible.
    for (const Series& s : series) {
        const Scale& sc = s.rightAxis ? rs : ls;
        // The finished text is escaped as a whole, scene name included, and goes into a <title>,
        // which browsers show on hovering.
        const auto tip = [&](size_t i) {
            return EscapeHtml(fmt::format("level {} ({}): {} {}{}", rows[i].level, rows[i].scene,
                                          s.name, Number(s.values[i]), s.unit));
        };
        if (s.bars) {
            for (size_t i = 0; i < n; ++i) {
                // A bar reaches from 0 to its value in either direction. Clamping each end keeps
                // the height from going negative, which SVG does not allow for a rect.
                const double top = y(sc, std::max(s.values[i], 0.0)),
                             bottom = y(sc, std::min(s.values[i], 0.0));
                svg += fmt::format(
                    "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" "
                    "fill=\"{}\" opacity=\"0.45\"><title>{}</title></rect>\n",
                    x(i) - slot * 0.35, top, slot * 0.7, bottom - top, s.color, tip(i));
            }
            // Bars have neither a line nor point markers, so `marked` has no effect on them in the
            // plot.
            continue;
        }
        std::string points;
        for (size_t i = 0; i < n; ++i)
            points += fmt::format("{}{:.1f},{:.1f}", i ? " " : "", x(i), y(sc, s.values[i]));
        svg += fmt::format(
            "<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"2\" points=\"{}\"/>\n", s.color,
            points);
        for (size_t i = 0; i < n; ++i) {
            const double cx = x(i), cy = y(sc, s.values[i]);
            // The size test lets a series leave `marked` empty and get plain circles.
            if (i < s.marked.size() && s.marked[i])
                svg += fmt::format(
                    "<path class=\"mark\" d=\"M{0:.1f},{1:.1f} l6,6 l-6,6 l-6,-6 z\" "
                    "fill=\"{2}\"><title>{3}, {4}</title></path>\n",
                    cx, cy - 6, s.color, tip(i), EscapeHtml(s.markName));
            else
                svg += fmt::format(
                    "<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"3\" "
                    "fill=\"{}\"><title>{}</title></circle>\n",
                    cx, cy, s.color, tip(i));
        }
    }
    // The legend, above the plot.
    double at = kLeft;
    for (const Series& s : series) {
        const std::string name = s.name + (s.rightAxis ? " (right scale)" : "");
        svg += fmt::format(
            "<rect x=\"{:.0f}\" y=\"10\" width=\"12\" height=\"12\" fill=\"{}\"/>"
            "<text x=\"{:.0f}\" y=\"20\">{}</text>\n",
            at, s.color, at + 16, EscapeHtml(name));
        // The text width is estimated at 7.5 units per byte plus 28 for the swatch and the gaps:
        // "distance" moves the next entry by 28 + 60 = 88.
        at += 28 + 7.5 * static_cast<double>(name.size());
        if (!s.marked.empty()) {
            svg += fmt::format(
                "<path d=\"M{0:.0f},10 l6,6 l-6,6 l-6,-6 z\" fill=\"{1}\"/>"
                "<text x=\"{2:.0f}\" y=\"20\">{3}</text>\n",
                at + 6, s.color, at + 16, EscapeHtml(s.markName));
            at += 28 + 7.5 * std::string_view(s.markName).size();
        }
    }
    return svg + "</svg>\n";
}

// Takes the field as a member pointer, so one function serves all the int columns; the order of
// the rows is kept.
std::vector<double> Column(const std::vector<SimLevel>& rows, int SimLevel::*field) {
    std::vector<double> v;
    for (const SimLevel& r : rows)
        v.push_back(r.*field);
    return v;
}

// The members standing at the results, in per cent of the horde spawned.
std::vector<double> SurvivorShares(const std::vector<SimLevel>& rows) {
    // Kept to one decimal: 7 of 12 gives round(583.33) / 10 = 58.3. A level in which nothing was
    // spawned counts as 0 instead of dividing by zero.
    std::vector<double> v;
    for (const SimLevel& r : rows)
        v.push_back(r.horde > 0 ? std::round(1000.0 * r.alive / r.horde) / 10 : 0);
    return v;
}

std::vector<bool> GoalsFell(const std::vector<SimLevel>& rows) {
    std::vector<bool> v;
    for (const SimLevel& r : rows)
        v.push_back(r.goalFell);
    return v;
}

// Must not contain </style>, because SimBotsPage takes the first one as the end of the style. The
// newline after the last rule is added by SimReportPage.
constexpr const char* kStyle = R"(body { font-family: sans-serif; margin: 2em; color: #222; }
table { border-collapse: collapse; margin: 1em 0; }
th, td { border: 1px solid #bbb; padding: 0.2em 0.6em; }
td.n { text-align: right; font-variant-numeric: tabular-nums; }
tr.fault td { background: #fdd; }
p.fault { color: #a00; }
svg { font-size: 12px; display: block; margin: 0.5em 0 1.5em; }
svg .grid { stroke: #ddd; }
svg .axis { stroke: #666; })";

}  // namespace

// Goes over the input once and appends to a new string, so the ampersands of its own entities are
// not escaped again. Both kinds of quotes are covered, which lets the result stand inside a quoted
// attribute such as aria-label. Other bytes, those of UTF-8 letters included, pass unchanged.
std::string EscapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    return out;
}

std::string SimReportPage(const std::vector<SimLevel>& rows, const SimReportRun& run) {
    // Counts the rows against the levels asked for, so a run that stopped after 2 of 5 says so in
    // its heading.
    const std::string title =
        fmt::format("horde sim: {} of {} levels, bot {}, seed {}, ads {}", rows.size(), run.levels,
                    ToString(run.bot), run.seed, ToString(run.ads));
    std::string page = fmt::format(
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>{0}</title>\n<style>\n{1}\n</style>\n</head>\n<body>\n<h1>{0}</h1>\n",
        EscapeHtml(title), kStyle);
    // A run that stopped early counts no time of its own: its rows hold what it played.
    if (run.error.empty())
        page += fmt::format("<p>{:.0f} s simulated, menus and videos included.</p>\n",
                            run.simulatedSeconds);
    else
        page += "<p class=\"fault\">The run stopped early: " + EscapeHtml(run.error) + "</p>\n";
    const std::vector<std::string> faults = SimFaults(rows);
    // The faulty case opens a list that is closed after the items, so this test and the one before
    // </ul> must stay the same.
    page += faults.empty() ? fmt::format(
                                 "<p>Every level ended within {:.0f} s of game time, with a "
                                 "positive distance and no coins below 0.</p>\n",
                                 kMaxLevelSeconds)
                           : fmt::format("<p class=\"fault\">{} {} broken:</p>\n<ul>\n",
                                         faults.size(), faults.size() == 1 ? "rule" : "rules");
    for (const std::string& f : faults)
        page += "<li>" + EscapeHtml(f) + "</li>\n";
    if (!faults.empty())
        page += "</ul>\n";

    page +=
        "<table>\n<tr><th>level</th><th>scene</th><th>road (m)</th><th>guns</th>"
        "<th>damage factor</th><th>goal life</th><th>horde</th><th>alive at the end</th>"
        "<th>fallen</th><th>goal</th><th>distance (m)</th><th>level coins</th>"
        "<th>coins spent</th><th>bought</th><th>balance</th><th>record (m)</th>"
        "<th>new record</th><th>game seconds</th><th>problems</th></tr>\n";
    for (const SimLevel& r : rows) {
        // The row's own problems fill its last column and colour the row, while the list above the
        // table covers the run as a whole.
        const std::vector<std::string> mine = SimRowFaults(r);
        std::string problems = "none";
        if (!mine.empty()) {
            problems.clear();
            for (const std::string& f : mine)
                problems += (problems.empty() ? "" : "; ") + f;
        }
        page += fmt::format(
            "<tr{}><td class=\"n\">{}</td><td>{}</td><td class=\"n\">{}</td>"
            "<td class=\"n\">{}</td><td class=\"n\">{:.2f}</td><td class=\"n\">{:.0f}</td>"
            "<td class=\"n\">{}</td><td class=\"n\">{}</td><td class=\"n\">{}</td>"
            "<td>{}</td><td class=\"n\">{}</td><td class=\"n\">{}</td>"
            "<td class=\"n\">{}</td><td>{}</td><td class=\"n\">{}</td>"
            "<td class=\"n\">{}</td><td>{}</td><td class=\"n\">{:.1f}</td><td>{}</td></tr>\n",
            mine.empty() ? "" : " class=\"fault\"", r.level, EscapeHtml(r.scene), r.road, r.guns,
            r.damageFactor, r.goalLife, r.horde, r.alive, r.fallen, r.goalFell ? "fell" : "stood",
            r.distance, r.levelCoins, r.coinsSpent, EscapeHtml(SimBoughtText(r)), r.totalCoins,
            r.record, r.newRecord ? "yes" : "no", r.seconds, EscapeHtml(problems));
    }
    page += "</table>\n";

    page += "<h2>Distance and horde size per level</h2>\n";
    // Metres and members differ in unit, so the horde gets the right scale and each line can use
    // the full height.
    page += Plot("Distance and horde size per level", rows,
                 {{"distance", "#c0392b", Column(rows, &SimLevel::distance), false, false, " m",
                   GoalsFell(rows), "goal fell"},
                  {"horde", "#2c6fbb", Column(rows, &SimLevel::horde), true, false, " members"}},
                 "distance (m)", "horde (members)");
    page += "<h2>Survivors per level</h2>\n";
    page += Plot("Survivors per level, as a share of the horde", rows,
                 {{"alive at the end", "#613583", SurvivorShares(rows), false, true, " %"}},
                 "share of the horde (%)", "");
    page += "<h2>Coins over the campaign</h2>\n";
    // Both series are coins and share the left scale, which makes a level's gain comparable with
    // the balance.
    page += Plot("Coins over the campaign", rows,
                 {{"level coins", "#e5a50a", Column(rows, &SimLevel::levelCoins), false, true},
                  {"balance", "#26a269", Column(rows, &SimLevel::totalCoins)}},
                 "coins", "");
    return page + "</body>\n</html>\n";
}

// Returns the problem as text and an empty string for a usable path, the form a CLI11 validator
// needs. The checks run from the cheap look at the name to the rights on the folder, and the first
// problem found is the one reported.
std::string SimReportPathProblem(const std::string& path) {
    if (path.empty())
        return "an empty path names no file";
    const std::filesystem::path p(path);
    std::error_code ec;
    // A path ending in a slash, such as "out/", has an empty filename and is caught even if no
    // such folder exists. With the error code given, is_directory answers false instead of
    // throwing for a path that is missing.
    if (p.filename().empty() || std::filesystem::is_directory(p, ec))
        return path + " names a folder, not a file";
    // A bare file name has no parent path and is meant for the current folder.
    const std::filesystem::path folder = p.has_parent_path() ? p.parent_path() : ".";
    if (!std::filesystem::is_directory(folder, ec))
        return "the folder " + folder.string() + " does not exist";
    // Found now, not after the whole run has been played for nothing.
    const long nameMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    const std::string name = p.filename().string();
    // The limit is in bytes, not letters. pathconf returns -1 when there is no limit or it cannot
    // tell, and the check is then skipped. The message quotes the first 16 bytes of the name to
    // stay short.
    if (nameMax > 0 && name.size() > static_cast<size_t>(nameMax))
        return fmt::format("the name {}... is {} bytes long, its folder takes at most {}",
                           name.substr(0, 16), name.size(), nameMax);
    // Creating a file in a folder takes both the write and the search right on it.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "the folder " + folder.string() + " cannot be written: " + std::strerror(errno);
    return "";
}

bool WriteSimReport(const std::string& path, const std::string& page, std::string& error) {
    // ReplaceFile takes raw bytes, so the text is viewed as such without a copy; `page` has to
    // live until the call returns.
    const auto* bytes = reinterpret_cast<const uint8_t*>(page.data());
    return ReplaceFile(path, {bytes, page.size()}, error);
}

}  // namespace horde
