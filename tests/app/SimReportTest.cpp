// The rules every row of `horde sim` must keep, and the report page: the rows and their
// faults as a table, every text from content escaped, two inline plots and nothing fetched
// from elsewhere; `--report` through the command writes the page of the run it made.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/Commands.h"
#include "app/SimReport.h"
#include "app/SimRowChecks.h"
#include "platform/content/Registry.h"
#include "support/TempDir.h"

using namespace horde;

namespace {

// Fills a row with the given figures. The horde is 5 + level, so level 1 gets 6, and the record
// equals the distance; fields not set here keep their defaults.
SimLevel Row(int level, std::string scene, int distance, int levelCoins, int totalCoins,
             float seconds) {
    SimLevel l;
    l.level = level;
    l.scene = std::move(scene);
    l.horde = 5 + level;
    l.distance = distance;
    l.levelCoins = levelCoins;
    l.totalCoins = totalCoins;
    l.record = distance;
    l.seconds = seconds;
    return l;
}

// Counts matches by restarting one character after the last hit, so overlapping ones count too.
// Callers search for an opening tag with its trailing space, as in "<svg ", which leaves out
// closing tags.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(SimRowChecks, EachRuleARowBreaksIsNamed) {
    // The lists are compared whole, so the order of the faults matters: in the last row the time
    // comes before the coins. 180.05 s is over the limit and prints rounded as 180.1. NaN compares
    // false with every number, so a plain `seconds > 180` would let that row through; the table
    // demands a fault for it.
    const struct {
        SimLevel row;
        std::vector<std::string> faults;
    } cases[] = {
        {Row(1, "Level_01", 76, 357, 357, 30.9f), {}},
        {Row(1, "Level_01", 1, 0, 0, 180), {}},  // the limit itself is within it
        {Row(1, "Level_01", 76, 357, 357, 180.05f), {"180.1 s of game time, above 180 s"}},
        {Row(1, "Level_01", 76, 357, 357, std::nanf("")), {"nan s of game time, above 180 s"}},
        {Row(1, "Level_01", 0, 10, 10, 20), {"a distance of 0 m: the horde got nowhere"}},
        {Row(1, "Level_01", -3, 10, 10, 20), {"a distance of -3 m: the horde got nowhere"}},
        {Row(1, "Level_01", 76, -1, 5, 20), {"-1 level coins, below 0"}},
        {Row(1, "Level_01", 76, 357, -20, 200),
         {"200.0 s of game time, above 180 s", "-20 coins in all, below 0"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SimRowFaults(c.row), c.faults) << c.row.seconds << " s, " << c.row.distance;
    // Over several rows the same fault text gains the level and scene in front, and the clean
    // first row adds nothing.
    EXPECT_EQ(SimFaults({cases[0].row, Row(2, "Level_02", 0, 5, 5, 40)}),
              std::vector<std::string>{"level 2 (Level_02): a distance of 0 m: the horde got "
                                       "nowhere"});
}

TEST(SimReport, ThePageShowsTheRowsAndTheirFaultsWithEveryTextEscaped) {
    const std::string odd = "Level_<b>&\"'";  // a scene name is content's to choose
    std::vector<SimLevel> rows = {Row(1, "Level_01", 76, 357, 357, 30.9f),
                                  Row(2, odd, 142, 1284, 1341, 45.2f),
                                  Row(3, "Level_03", 0, 20, 1361, 190)};
    rows[1].goalFell = true;  // the horde of 7 broke the gate with 3 standing
    rows[1].alive = 3;
    rows[1].fallen = 4;
    rows[1].cardsByKind[0] = 2;
    rows[1].cardsByKind[8] = 1;
    SimReportRun run;
    run.bot = SimBot::Greedy;
    run.seed = 7;
    run.levels = 4;
    run.simulatedSeconds = 290;
    run.error = "Level_<04>: no results after 600 s";
    const std::string page = SimReportPage(rows, run);

    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("<title>horde sim: 3 of 4 levels, bot greedy, seed 7, ads finish</title>"),
              std::string::npos);
    EXPECT_EQ(page.find(odd), std::string::npos) << "raw content text in the page";
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_NE(page.find("<td>Level_&lt;b&gt;&amp;&quot;&#39;</td>"), std::string::npos);
    EXPECT_NE(page.find("<title>level 2 (Level_&lt;b&gt;&amp;&quot;&#39;): distance 142 m, goal "
                        "fell</title></path>"),
              std::string::npos)
        << "a point names its level, a marker what it marks";
    EXPECT_NE(page.find("The run stopped early: Level_&lt;04&gt;: no results after 600 s"),
              std::string::npos);
    // The third row breaks two rules: it is marked, and both are listed.
    EXPECT_NE(page.find("<tr class=\"fault\"><td class=\"n\">3</td>"), std::string::npos);
    EXPECT_EQ(Count(page, "<tr class=\"fault\">"), 1u);
    EXPECT_NE(page.find("<li>level 3 (Level_03): 190.0 s of game time, above 180 s</li>"),
              std::string::npos);
    EXPECT_NE(page.find("<li>level 3 (Level_03): a distance of 0 m: the horde got nowhere</li>"),
              std::string::npos);
    EXPECT_NE(page.find("<td>fell</td>"), std::string::npos);
    EXPECT_EQ(Count(page, "<td>stood</td>"), 2u);
    EXPECT_NE(page.find("<td>2 drinker, 1 tank</td>"), std::string::npos);
    EXPECT_EQ(Count(page, "<td>none</td>"), 2u) << "the rows that keep every rule say so";
    // Three plots, drawn inline; nothing runs and nothing is fetched. The level whose goal fell
    // is a marker on the distance line, the others are points; the survivors are bars.
    EXPECT_EQ(Count(page, "<svg "), 3u);
    EXPECT_EQ(Count(page, "<path class=\"mark\""), 1u);
    EXPECT_EQ(Count(page, "<circle "), 3 * rows.size() - 1) << "distance, horde and balance";
    EXPECT_NE(page.find("alive at the end 42.9 %</title></rect>"), std::string::npos)
        << "3 of 7 standing";
    for (const char* outside : {"<script", "src=", "href=", "@import", "url("})
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;

    EXPECT_EQ(EscapeHtml("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c&#39;");
    EXPECT_NE(SimReportPage({}, run).find("<svg "), std::string::npos) << "no rows, no crash";
}

TEST(SimReport, TheCommandWritesThePageOfItsRunInPlace) {
    test::TempDir out, data;
    const std::string path = out / "report.html";
    { std::ofstream(path) << "an older page"; }
    const char* argv[] = {"horde",    "sim",        "--levels",
                          "1",        "--data-dir", data.path().c_str(),
                          "--report", path.c_str()};
    ASSERT_EQ(RunCommandLine(static_cast<int>(std::size(argv)), argv), 0);
    std::ifstream in(path);
    std::stringstream page;
    page << in.rdbuf();
    // The first level's row, from its road to its distance and coins.
    const size_t row = page.str().find("<td>Level_01</td><td class=\"n\">110</td>");
    ASSERT_NE(row, std::string::npos) << page.str().substr(0, 2000);
    const std::string cells = page.str().substr(row, page.str().find("</tr>", row) - row);
    EXPECT_NE(cells.find("<td class=\"n\">5</td>"), std::string::npos) << cells;
    EXPECT_NE(cells.find("<td class=\"n\">102</td><td class=\"n\">359</td>"), std::string::npos)
        << cells;
    EXPECT_EQ(page.str().find("an older page"), std::string::npos);
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(out.path()))
        ++files;
    EXPECT_EQ(files, 1u) << "no temporary file is left beside the page";
}

// A level without the object the horde runs to: the horde stands until the level gives up on it
// (distance 0). The command says which rule the row broke, exits 1, and the page marks the row.
TEST(SimReport, ARowThatBreaksARuleFailsTheCommand) {
    // The scene is edited in a copy of the content, which leaves the source tree as it was for
    // other tests.
    test::TempDir out, data;
    const std::filesystem::path content = std::filesystem::path(out.path()) / "content";
    std::filesystem::copy(std::filesystem::path(HORDE_SOURCE_DIR) / "content", content,
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path level = content / "scenes/Level_01.json";
    Json scene = Json::parse(std::ifstream(level));
    Json& objects = scene["objects"];
    const size_t before = objects.size();
    // remove_if moves the kept objects to the front and erase drops the tail. An object without a
    // name reads as "" and stays.
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [](const Json& o) { return o.value("name", "") == "MainTarget"; }),
                  objects.end());
    // Exactly one object must go. If the target were renamed in the content, the test stops here
    // instead of failing later on an unbroken level.
    ASSERT_EQ(objects.size(), before - 1);
    // The stream is a temporary, so the edited scene is flushed and closed before the command
    // reads it.
    std::ofstream(level) << scene.dump(1);

    const std::string path = out / "report.html";
    const char* argv[] = {"horde",     "sim",           "--levels",   "1",
                          "--content", content.c_str(), "--data-dir", data.path().c_str(),
                          "--report",  path.c_str()};
    std::stringstream err;
    // Sends std::cerr into `err` while the command runs. The old buffer has to be put back before
    // `err` is destroyed, so nothing between here and the restore may return early, an ASSERT
    // included.
    std::streambuf* const kept = std::cerr.rdbuf(err.rdbuf());
    const int code = RunCommandLine(static_cast<int>(std::size(argv)), argv);
    std::cerr.rdbuf(kept);
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.str().find("horde sim: level 1 (Level_01): a distance of 0 m: the horde got "
                             "nowhere"),
              std::string::npos)
        << err.str();
    std::stringstream page;
    // The temporary file stream lives until the end of this statement, long enough for its buffer
    // to be copied.
    page << std::ifstream(path).rdbuf();
    // The page is written even though the command exits 1, so the broken row can be looked up in
    // it.
    EXPECT_NE(page.str().find("<tr class=\"fault\"><td class=\"n\">1</td><td>Level_01</td>"),
              std::string::npos);
}

}  // namespace
