// The headless flow's report of a level: what it says fell is what fell.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "InterfaceEdit.h"
#include "app/HeadlessFlow.h"
#include "app/Paths.h"
#include "horde/Npc_AI.h"
#include "platform/core/Core.h"
#include "support/TempDir.h"

using namespace horde;

namespace {

// The first level with its gate a few metres ahead of the horde and one blow from breaking:
// the level is won while every member still stands. The death counter is then the horde's
// total (a broken goal sets it so), which is not how many fell.
TEST(HeadlessFlow, AWonGateCountsOnlyTheMembersThatFell) {
    test::TempDir dir;
    const std::filesystem::path content = std::filesystem::path(dir.path()) / "content";
    std::filesystem::copy(DefaultContentDir(), content, std::filesystem::copy_options::recursive);
    const std::filesystem::path level = content / "scenes" / "Level_01.json";
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(level));
    bool moved = false;
    const auto near = [&](auto&& self, nlohmann::json& objects) -> void {
        for (nlohmann::json& o : objects) {
            if (o.value("name", "") == "Gate") {
                o["position"] = {0, 0, 8};
                o["override"]["ObstacleHandler"]["fLifePoints"] = 0.5;
                moved = true;
            }
            if (o.contains("children"))
                self(self, o["children"]);
        }
    };
    near(near, scene["objects"]);
    ASSERT_TRUE(moved) << "Level_01 has no object named Gate";
    std::ofstream(level) << scene.dump(1);

    FlowOptions o;
    o.content = content;
    o.dataDir = (std::filesystem::path(dir.path()) / "data").string();
    o.levels = 1;
    o.secondsPerLevel = 120;
    int dead = -1;  // horde members dead as the results open
    o.onLevel = [&](const FlowLevel&) {
        dead = 0;
        if (Scene* s = Scene::Current())
            for (const Npc_AI* a : s->FindObjectsOfType<Npc_AI>())
                dead += a->bSpawnedByLevel && a->bDead;
    };
    const FlowResult r = PlayFlow(o);
    ASSERT_EQ(r.exitCode, 0) << r.error;
    ASSERT_EQ(r.levels.size(), 1u);
    EXPECT_EQ(r.levels[0].horde, 5);
    EXPECT_LT(dead, 5) << "the gate should have fallen before the horde";
    EXPECT_EQ(r.levels[0].fell, dead);
}

// A level that never lets the run go on ends it when its watch runs out: a next-level button
// whose script is gone, which the run taps at every frame; a fade-out that fades in again, so
// the level loads again and again before its results and restarted the watch each time.
TEST(HeadlessFlow, ALevelThatNeverGoesOnEndsTheRunWhenItsWatchRunsOut) {
    const struct {
        const char* object;  // in the interface
        std::function<void(nlohmann::json&)> edit;
        size_t rows;
        const char* error;
    } cases[] = {
        {"Interface/ResultsWin/Card/Next",
         [](nlohmann::json& o) {
             auto& components = o["components"];
             for (auto it = components.begin(); it != components.end(); ++it)
                 if (it->value("type", "") == "UI_NextLevel") {
                     components.erase(it);
                     break;
                 }
         },
         1, "Level_01: no next level 120 s after its results (in Level_01)"},
        {"Interface/Fader/FadeOut",
         [](nlohmann::json& o) {
             for (auto& c : o["components"])
                 if (c.value("type", "") == "TweenAlpha")
                     c["onFinished"][0]["method"] = "SetFadeIn";
         },
         0, "Level_01: no results 120 s after its load (loaded again "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        test::TempDir content, data;
        ASSERT_TRUE(test::CopyContentEditing(content.path(), c.object, c.edit));
        FlowOptions o;
        o.content = content.path();
        o.dataDir = data.path();
        o.levels = 2;
        o.secondsPerLevel = 120;
        const FlowResult r = PlayFlow(o);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
        EXPECT_EQ(r.levels.size(), c.rows);
    }
}

}  // namespace
