/*
 * Runs RunScene on small scenes written into a temporary content folder and checks the exit code,
 * dumped values, notes and error text it returns. The fixture registers two test components,
 * writes a scene and fills the shared options `o`; a test then edits `o` and reads the result.
 * Exit code 0 is a finished run, 1 a scene that does not load, and 2 an argument the run refuses.
 * Because `o` outlives each call within a test, sets, dumps, clicks and pointers left from one run
 * apply to the next unless replaced. The click fixture builds on the first and swaps in a scene of
 * widgets.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/SceneRun.h"
#include "platform/content/Library.h"
#include "platform/content/TestContent.h"

using namespace horde;

namespace {

// Counts its frames; `limit` stops it.
struct Ticker : Component {
    int ticks = 0;
    // High enough that the runs here never reach it unless a set lowers it, so `ticks` otherwise
    // equals the number of frames the component was updated.
    int limit = 1000000;
    bool done = false;
    // Update never touches this; it gives the tests a text field to send malformed bytes to.
    std::string note;
    void Update() override {
        if (ticks < limit)
            ++ticks;
        // Worked out after the increment, so `done` turns true in the same frame that reaches the
        // limit: with a limit of 12 that is the 12th update, not the 13th.
        done = ticks >= limit;
    }
};

// Its start-up gives it a value its own check refuses, as a runtime value may.
struct Gauge : Component {
    int level = 0;
    int scale = 1;
    void Awake() override { level = -1; }
};

// The leading `::` matters: with `using namespace horde`, a plain `testing` could mean either
// GoogleTest's namespace or `horde::testing`, which holds TempContent.
class SceneRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ComponentRegistry::Get()
            .Register<Ticker>("Ticker")
            .Field("ticks", &Ticker::ticks)
            .Field("limit", &Ticker::limit)
            .Field("done", &Ticker::done)
            .Field("note", &Ticker::note)
            .Validate([](const Ticker& t, const CompileContext& ctx) {
                // The place given to `At` ends up in the message, so a refused set reads "/limit:
                // must not be negative" after the component's path.
                if (t.limit < 0)
                    ctx.At("limit").Error("must not be negative");
            });
        ComponentRegistry::Get()
            .Register<Gauge>("Gauge")
            .Field("level", &Gauge::level)
            .Field("scale", &Gauge::scale)
            .Validate([](const Gauge& g, const CompileContext& ctx) {
                if (g.level < 0)
                    ctx.At("level").Error("must not be negative");
            });
        // Both components are written without fields and so start from the defaults in their
        // structs. The odd position of Clock is there to be recognised in an object's dump.
        content.Write("scenes/Tiny.json",
                      R"({"objects": [{"name": "Level", "children": [
                           {"name": "Clock", "position": [0, 0, 4], "components": [{"type": "Ticker"}]},
                           {"name": "Dial", "components": [{"type": "Gauge"}]}]}]})");
        o.content = content.dir();
        // A folder of the test's own: the default one is the player's, and a run holds its
        // lock, so tests running side by side on it would refuse each other.
        o.dataDir = (content.dir() / "data").string();
        o.scene = "Tiny";
    }
    horde::testing::TempContent content;
    SceneRunOptions o;
};

TEST_F(SceneRunTest, DumpsFieldsComponentsAndObjects) {
    o.frames = 30;
    o.sets = {"/Level/Clock:Ticker.limit=100"};
    // The three depths a dump can ask for: one field, a whole component, or an object. Each result
    // is stored under the exact text of its request, so that text is also the key to read it by.
    o.dumps = {"/Level/Clock:Ticker.ticks", "/Level/Clock:Ticker", "/Level/Clock"};
    const SceneRunResult r = RunScene(o);
    ASSERT_EQ(r.exitCode, 0) << r.error;
    EXPECT_EQ(r.dump["/Level/Clock:Ticker.ticks"], 30);
    EXPECT_EQ(r.dump["/Level/Clock:Ticker"]["limit"], 100);
    EXPECT_EQ(r.dump["/Level/Clock"]["position"], Json::array({0.0, 0.0, 4.0}));
    EXPECT_EQ(r.dump["/Level/Clock"]["components"], Json::array({"Ticker"}));
}

TEST_F(SceneRunTest, UntilStopsEarly) {
    o.seconds = 600;
    o.sets = {"/Level/Clock:Ticker.limit=12"};
    // The condition is tested after a frame's updates. The 12th update makes `done` true and the
    // run ends there with 12 frames, far short of the 600 seconds allowed.
    o.until = "/Level/Clock:Ticker.done==true";
    o.dumps = {"/Level/Clock:Ticker.ticks"};
    const SceneRunResult r = RunScene(o);
    ASSERT_EQ(r.exitCode, 0) << r.error;
    EXPECT_TRUE(r.untilMet);
    EXPECT_EQ(r.framesRun, 12);
    EXPECT_EQ(r.dump["/Level/Clock:Ticker.ticks"], 12);
}

TEST_F(SceneRunTest, UnknownPathsComponentsAndFieldsExitTwo) {
    // Each case has one bad argument and a piece of the message it must give. They cover a missing
    // object, component or field, a path without its leading slash, a value of the wrong type, a
    // set without a field, and a value the component's own check refuses.
    const struct {
        std::vector<std::string> dumps, sets;
        std::string expect;
    } cases[] = {
        {{"/Level/Nobody"}, {}, "no object at /Level/Nobody"},
        {{"/Level/Clock:Nope"}, {}, "unknown component type Nope"},
        {{"/Level/Clock:Ticker.nope"}, {}, "unknown field nope of Ticker"},
        {{"Level/Clock"}, {}, "starts at the scene root"},
        {{}, {"/Level/Clock:Ticker.limit=many"}, "expected an integer"},
        {{}, {"/Level/Clock:Ticker=3"}, "expected PATH:Component.field=VALUE"},
        {{},
         {"/Level/Clock:Ticker.limit=-1"},
         "--set /Level/Clock:Ticker /limit: must not be negative"},
    };
    for (auto& c : cases) {
        // Both lists are replaced on each pass, so a bad argument from the previous case cannot be
        // what fails this one.
        o.dumps = c.dumps;
        o.sets = c.sets;
        const SceneRunResult r = RunScene(o);
        EXPECT_EQ(r.exitCode, 2) << c.expect;
        EXPECT_NE(r.error.find(c.expect), std::string::npos) << r.error;
    }
    // With the arguments emptied, only the scene name can fail, and that gives 1 rather than 2. A
    // name that climbs out of the scenes folder ends the same way as one with no file.
    o.dumps = {};
    o.sets = {};
    o.scene = "Missing";
    EXPECT_EQ(RunScene(o).exitCode, 1);
    o.scene = "../Tiny";
    EXPECT_EQ(RunScene(o).exitCode, 1);
}

TEST_F(SceneRunTest, ASetIsCheckedForWhatItBreaksNotForWhatStartUpDid) {
    // By the time sets are checked, Awake has made the Gauge's level -1, which its own check
    // refuses. Setting `scale` must still pass, since the set did not cause that fault. The limit
    // of -1 is also harmless because the later 5 replaces it before the check.
    o.sets = {"/Level/Dial:Gauge.scale=2", "/Level/Clock:Ticker.limit=-1",
              "/Level/Clock:Ticker.limit=5"};
    o.dumps = {"/Level/Dial:Gauge.scale"};
    const SceneRunResult r = RunScene(o);
    ASSERT_EQ(r.exitCode, 0) << r.error << ": only the last value of a field counts";
    EXPECT_EQ(r.dump["/Level/Dial:Gauge.scale"], 2);
}

TEST_F(SceneRunTest, ValuesContentCannotHoldExitTwo) {
    // Brackets nested 100000 deep must be turned down by a depth limit, as a parser that recursed
    // once per level could exhaust the stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The numbers overflow a double (1e999) or a 32-bit integer (4294967296 is 2 to the 32nd). The
    // byte strings are a lone Latin-1 letter, an encoded surrogate and an overlong form of a
    // slash, none of which is valid UTF-8.
    const struct {
        std::vector<std::string> sets;
        std::string until, expect;
    } cases[] = {
        {{"/Level/Clock:Ticker.limit=1e999"}, "", "=1e999: number out of range"},
        {{"/Level/Clock:Ticker.limit=-1e999"}, "", "number out of range"},
        {{}, "/Level/Clock:Ticker.ticks==1e999", "==1e999: number out of range"},
        {{"/Level/Clock:Ticker.limit=" + deep}, "", "values nest deeper than"},
        {{}, "/Level/Clock:Ticker.done==" + deep, "values nest deeper than"},
        {{"/Level/Clock:Ticker.limit=4294967296"}, "", "integer out of range"},
        // A stop condition that can never hold ran to the end and exited 0.
        {{}, "/Level/Clock:Ticker.done==ture", "--until /Level/Clock:Ticker.done: expected"},
        {{}, "/Level/Clock:Ticker.ticks==[1]", "--until /Level/Clock:Ticker.ticks: expected"},
        {{}, "/Level/Clock:Ticker.nope==1", "--until: unknown field nope of Ticker"},
        // Text that is not UTF-8 was taken, and the dump of it threw at the end.
        {{"/Level/Clock:Ticker.note=caf\xe9"}, "", "not UTF-8 text"},
        {{"/Level/Clock:Ticker.note=\xed\xa0\x80"}, "", "not UTF-8 text"},
        {{}, "/Level/Clock:Ticker.note==\xc0\xaf", "not UTF-8 text"},
    };
    for (auto& c : cases) {
        o.sets = c.sets;
        o.until = c.until;
        const SceneRunResult r = RunScene(o);
        EXPECT_EQ(r.exitCode, 2) << c.expect;
        EXPECT_NE(r.error.find(c.expect), std::string::npos) << r.error.substr(0, 200);
        // Keeps the message short even when the refused value is 200000 characters long, so the
        // value may not be echoed whole.
        EXPECT_LT(r.error.size(), 200u) << c.expect;
    }
}

TEST_F(SceneRunTest, GroundSetFlatOnXIsRefusedByTheNavigation) {
    // As in a level, the agent comes after the load, so the navmesh is built on the first
    // frame, after --set: the ground as set is refused, and the zombie is never put on it.
    content.Write("scenes/Road.json", R"({"objects": [
        {"name": "Land", "tag": "Land", "scale": [14, 1, 40], "components": [{"type": "BoxCollider"}]},
        {"name": "Zombie", "position": [0, 1, 0],
         "components": [{"type": "NavMeshAgent", "enabled": false}]}]})");
    o.scene = "Road";
    o.frames = 10;
    o.dumps = {"/Zombie"};
    o.sets = {"/Zombie:NavMeshAgent.enabled=true"};
    SceneRunResult r = RunScene(o);
    ASSERT_EQ(r.exitCode, 0) << r.error;
    // The ground is 1 high and centred on y 0, so its top is at 0.5, and the agent is moved down
    // there from its starting height of 1.
    EXPECT_EQ(r.dump["/Zombie"]["position"], Json::array({0.0, 0.5, 0.0})) << "on the ground";
    // A collider with no width on x leaves nothing to walk on. The agent is still enabled by the
    // second set, but it stays at its starting height of 1.
    o.sets.insert(o.sets.begin(), "/Land:BoxCollider.size=[0, 1, 1]");
    r = RunScene(o);
    ASSERT_EQ(r.exitCode, 0) << r.error;
    EXPECT_EQ(r.dump["/Zombie"]["position"], Json::array({0.0, 1.0, 0.0})) << "no navmesh";
}

// Clicks as a player makes them, through the interface's hit test: what each reaches and what
// it says when it reaches nothing.
class SceneClickTest : public SceneRunTest {
  protected:
    void SetUp() override {
        // Must come first: it writes Tiny, which the Go button loads, and sets `o.scene` to it,
        // which the last line here then overrides.
        SceneRunTest::SetUp();
        // `at` and `extra` are pasted in as raw JSON, so `extra` has to be empty or end with its
        // own comma.
        const auto toggle = [](const char* name, const char* at, const char* extra) {
            return std::string(R"({"name": ")") + name + R"(", )" + extra +
                   R"("components": [{"type": "Sprite", "anchor": [0, 0], "pivot": [0, 0],
                    "offset": )" +
                   at + R"(, "size": [200, 200], "interactive": true},
                    {"type": "Toggle"}]})";
        };
        // The screen is 720 by 1280. Cover spans 0 to 300 on both axes at a higher depth, so it
        // hides B's centre at 100,100 but not A's at 360,640. Hidden is inactive and spans x 500
        // to 700, y 0 to 200.
        content.Write("scenes/Menu.json",
                      std::string(R"({"objects": [)") + toggle("A", "[260, 540]", "") + ", " +
                          toggle("B", "[0, 0]", "") + ", " +
                          toggle("Hidden", "[500, 0]", R"("active": false, )") + R"(,
            {"name": "Cover", "components": [{"type": "Sprite", "anchor": [0, 0],
              "pivot": [0, 0], "size": [300, 300], "depth": 5, "interactive": true}]},
            {"name": "Caption", "components": [{"type": "Label", "text": "Hello",
              "anchor": [0.5, 1], "pivot": [0.5, 1], "size": [400, 60]}]},
            {"name": "Go", "components": [{"type": "Sprite", "anchor": [1, 1], "pivot": [1, 1],
              "size": [100, 100], "interactive": true},
              {"type": "SplashScreen", "s_Screen": "Tiny"},
              {"type": "Button", "onClick": [{"bind": "", "component": "SplashScreen",
                                              "method": "FadeInFinished"}]}]}]})");
        o.scene = "Menu";
    }
};

TEST_F(SceneClickTest, AClickReachesTheWidgetAtItsCentreOrSaysWhyNot) {
    // The first two cases press the same spot, once by path and once by coordinates. The last
    // point, 690,20, lies inside Hidden's rectangle, so it also shows that an inactive widget
    // takes no press.
    const struct {
        std::vector<std::string> clicks, pointers;
        const char* on;  // the toggle that flips, or ""
        const char* note;
    } cases[] = {
        {{"/A@0"}, {}, "/A", ""},
        {{}, {"360,640@0"}, "/A", ""},
        {{"/Hidden@0"}, {}, "", "--click /Hidden@0: /Hidden is hidden, nothing clicked"},
        {{"/B@0"}, {}, "", "--click /B@0: /B is covered by /Cover, nothing clicked"},
        {{"/Caption@0"}, {}, "", "--click /Caption@0: /Caption takes no presses, nothing clicked"},
        {{}, {"690,20@0"}, "", "--pointer 690,20@0: nothing there to press at 0 s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        o.clicks = c.clicks;
        o.pointers = c.pointers;
        o.dumps = {"/A:Toggle.value", "/B:Toggle.value", "/Hidden:Toggle.value"};
        const SceneRunResult r = RunScene(o);
        // A click that reaches nothing is reported as a note and does not fail the run.
        ASSERT_EQ(r.exitCode, 0) << r.error;
        for (const char* t : {"/A", "/B", "/Hidden"})
            EXPECT_EQ(r.dump[std::string(t) + ":Toggle.value"], std::string(t) == c.on) << t;
        if (*c.note)
            EXPECT_EQ(r.notes, std::vector<std::string>{c.note});
        else
            EXPECT_TRUE(r.notes.empty()) << r.notes.front();
    }
    // Due after the last frame: dropped without a word, even for a path naming nothing.
    for (const auto& [clicks, pointers] :
         {std::pair<std::vector<std::string>, std::vector<std::string>>{{"/A@0.5"}, {}},
          {{"/Nobody@2"}, {}},
          {{}, {"360,640@1"}}}) {
        // The run is one frame long here, so these times fall past its end and are refused. The
        // lateness must be reported even for /Nobody, which names no object.
        o.clicks = clicks;
        o.pointers = pointers;
        const SceneRunResult r = RunScene(o);
        EXPECT_EQ(r.exitCode, 2) << r.error;
        EXPECT_NE(r.error.find("due after the run's end (1 frames, the last at 0.000 s)"),
                  std::string::npos)
            << r.error;
    }
    o.frames = 31;  // the last frame starts at 0.5 s
    // A click due exactly when the last frame starts still counts: 30 steps of 1/60 s make 0.5 s.
    o.clicks = {"/A@0.5"};
    // The pointer left by the loop is due at 1 s, which would be too late for this run as well.
    o.pointers = {};
    EXPECT_EQ(RunScene(o).exitCode, 0);
    o.frames = -1;
    // In turn: a missing y, letters for numbers, no time, and a space where the comma belongs.
    for (const char* bad : {"360,@0", "a,b@1", "360,640", "360 640@1"}) {
        o.clicks = {};
        o.pointers = {bad};
        EXPECT_EQ(RunScene(o).exitCode, 2) << bad;
    }
}

TEST_F(SceneClickTest, AWidgetsDumpShowsItsStateTextAndRectangle) {
    o.dumps = {"/A", "/Caption", "/Hidden"};
    const SceneRunResult r = RunScene(o);
    ASSERT_EQ(r.exitCode, 0) << r.error;
    EXPECT_EQ(r.dump["/A"]["widget"]["rect"], Json::array({260.0, 540.0, 200.0, 200.0}));
    EXPECT_EQ(r.dump["/A"]["widget"]["visible"], true);
    EXPECT_EQ(r.dump["/Caption"]["widget"]["text"], "Hello");
    // Anchor and pivot are both bottom centre, so x is 360 - 200 = 160 and y is 1280 - 60 = 1220.
    EXPECT_EQ(r.dump["/Caption"]["widget"]["rect"], Json::array({160.0, 1220.0, 400.0, 60.0}));
    EXPECT_EQ(r.dump["/Hidden"]["widget"]["active"], false);
    // An inactive widget is still laid out, so its rectangle can be dumped.
    EXPECT_EQ(r.dump["/Hidden"]["widget"]["rect"], Json::array({500.0, 0.0, 200.0, 200.0}));
}

TEST_F(SceneClickTest, TheRunFollowsTheScenesItLoads) {
    o.clicks = {"/Go@0"};
    o.frames = 3;
    // This path does not exist in Menu, where the run starts. Dumps are looked up in the scene the
    // run ends in, which is also why /A fails further down.
    o.dumps = {"/Level/Clock:Ticker.ticks"};
    SceneRunResult r = RunScene(o);
    ASSERT_EQ(r.exitCode, 0) << r.error;
    EXPECT_EQ(r.sceneName, "Tiny");
    EXPECT_EQ(r.dump["/Level/Clock:Ticker.ticks"], 2) << "the two frames after the load";
    o.dumps = {"/A"};
    r = RunScene(o);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.error.find("no object at /A (in Tiny)"), std::string::npos) << r.error;
}

// A load the scene's scripts ask for that fails left the run in the scene it was in, exit 0.
TEST_F(SceneClickTest, ASceneThatFailsToLoadDuringTheRunIsAnError) {
    content.Write("scenes/Broken.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})");
    // Sets are applied before the click, so the button asks for the broken scene instead of Tiny.
    o.sets = {"/Go:SplashScreen.s_Screen=Broken"};
    o.clicks = {"/Go@0"};
    o.frames = 3;
    const SceneRunResult r = RunScene(o);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.error.rfind("the scene Broken does not load:\n", 0), 0u) << r.error;
    EXPECT_NE(r.error.find("Broken.json"), std::string::npos) << r.error;
    // The run stops at the frame whose click asked for the load, leaving the other two unplayed.
    EXPECT_EQ(r.framesRun, 1);
}

}  // namespace
