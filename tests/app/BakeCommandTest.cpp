// `horde bake`: the navmesh of every scene's ground written into the content, a session that
// loads it instead of building it, and the files kept true to the scenes.
#include "app/BakeCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CheckCommand.h"
#include "app/GameSession.h"
#include "app/Paths.h"
#include "platform/content/TestContent.h"
#include "platform/navigation/NavMeshWorld.h"
#include "support/TempDir.h"

using namespace horde;

namespace {

// A road with a zombie on it: its navigation is there as the scene loads, and builds then.
std::string Road(float width) {
    return R"({"objects": [{"name": "Land", "tag": "Land", "scale": [)" + std::to_string(width) +
           R"(, 1, 40], "components": [{"type": "BoxCollider"}]},
           {"name": "Zombie", "position": [0, 1, 0], "components": [{"type": "NavMeshAgent"}]}]})";
}

// Two scenes with ground (one without an agent, whose navmesh is built when first needed) and
// one without.
void WriteScenes(const horde::testing::TempContent& c) {
    c.Write("scenes/Road.json", Road(14));
    c.Write("scenes/Yard.json", R"({"objects": [{"name": "Land", "tag": "Land",
        "position": [0, 0, 10], "scale": [20, 1, 20], "components": [{"type": "BoxCollider"}]}]})");
    c.Write("scenes/Menu.json", R"({"objects": [{"name": "Nothing"}]})");
}

std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What a session's first load of `scene` did about its navmesh.
struct Loaded {
    int builds = 0, baked = 0;
    std::vector<unsigned char> data;
};
Loaded LoadScene(const std::filesystem::path& content, const std::string& scene, bool baked) {
    horde::test::TempDir dir;
    SessionSetup setup{content, dir.path(), 1, std::nullopt};
    setup.bakedNavMeshes = baked;
    GameSession session(setup);
    std::vector<std::string> errors;
    EXPECT_TRUE(session.Load(scene, errors)) << (errors.empty() ? "" : errors.front());
    const NavMeshWorld& nav = session.scene().GetSystem<NavMeshWorld>();
    Loaded l{nav.buildCount(), nav.bakedBuildCount(), nav.current().data};
    session.End();
    return l;
}

TEST(BakeCommand, WritesTheScenesNavMeshesAndTellsWhichFilesAreOutOfDate) {
    horde::testing::TempContent content;
    WriteScenes(content);
    const std::filesystem::path folder = content.dir() / "navmesh";
    std::ostringstream out, err;
    ASSERT_EQ(RunBake(content.dir(), true, out, err), 1) << "nothing baked yet";
    EXPECT_NE(err.str().find("Road.json: missing"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(folder)) << "a check writes nothing";

    ASSERT_EQ(RunBake(content.dir(), false, out, err), 0) << err.str();
    EXPECT_TRUE(std::filesystem::exists(folder / "Road.json"));
    EXPECT_TRUE(std::filesystem::exists(folder / "Yard.json"));
    EXPECT_FALSE(std::filesystem::exists(folder / "Menu.json")) << "no ground, no navmesh";
    err.str("");
    EXPECT_EQ(RunBake(content.dir(), true, out, err), 0) << err.str();
    const std::string yard = Read(folder / "Yard.json");

    // The road widened, a file left from a scene that is gone, and one removed by hand.
    content.Write("scenes/Road.json", Road(16));
    content.Write("navmesh/Gone.json", "{}");
    std::filesystem::remove(folder / "Yard.json");
    err.str("");
    EXPECT_EQ(RunBake(content.dir(), true, out, err), 1);
    EXPECT_NE(err.str().find("Road.json: out of date"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("Yard.json: missing"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("Gone.json: not the navmesh of any scene"), std::string::npos)
        << err.str();
    EXPECT_EQ(err.str().find("Menu"), std::string::npos) << err.str();

    err.str("");
    ASSERT_EQ(RunBake(content.dir(), false, out, err), 0) << err.str();
    EXPECT_FALSE(std::filesystem::exists(folder / "Gone.json"));
    EXPECT_EQ(Read(folder / "Yard.json"), yard) << "the same ground bakes to the same text";
    EXPECT_EQ(RunBake(content.dir(), true, out, err), 0) << err.str();
}

TEST(BakeCommand, AFreshSessionLoadsTheBakedNavMeshAndBuildsNone) {
    horde::testing::TempContent content;
    WriteScenes(content);
    std::ostringstream out, err;
    ASSERT_EQ(RunBake(content.dir(), false, out, err), 0) << err.str();

    const Loaded built = LoadScene(content.dir(), "Road", false);
    const Loaded loaded = LoadScene(content.dir(), "Road", true);
    EXPECT_EQ(built.baked, 0);
    EXPECT_EQ(loaded.builds, 1);
    EXPECT_EQ(loaded.baked, 1) << "loaded, not built";
    ASSERT_FALSE(built.data.empty());
    EXPECT_EQ(loaded.data, built.data) << "the baked navmesh is the one a build gives";

    // A stale file (the road changed since the bake) is not used: the new road is built.
    content.Write("scenes/Road.json", Road(16));
    const Loaded stale = LoadScene(content.dir(), "Road", true);
    EXPECT_EQ(stale.baked, 0);
    EXPECT_EQ(stale.data, LoadScene(content.dir(), "Road", false).data);
    EXPECT_NE(stale.data, built.data);
}

TEST(BakeCommand, ACorruptFileIsReportedByCheckAndBuiltAroundBySessions) {
    horde::testing::TempContent content;
    WriteScenes(content);
    std::ostringstream out, err;
    ASSERT_EQ(RunBake(content.dir(), false, out, err), 0) << err.str();
    const std::filesystem::path file = content.dir() / "navmesh" / "Road.json";
    std::string text = Read(file);
    const size_t digit = text.find("\"data\": \"") + 9 + 100;
    text[digit] = text[digit] == '7' ? '8' : '7';
    content.Write("navmesh/Road.json", text);

    err.str("");
    EXPECT_EQ(RunCheck(content.dir(), out, err), 1);
    EXPECT_NE(err.str().find("Road.json: /navmeshes/0/data: the data does not match its check"),
              std::string::npos)
        << err.str();
    const Loaded l = LoadScene(content.dir(), "Road", true);
    EXPECT_EQ(l.baked, 0) << "never trusted";
    EXPECT_EQ(l.data, LoadScene(content.dir(), "Road", false).data);
    err.str("");
    EXPECT_EQ(RunBake(content.dir(), true, out, err), 1);
    EXPECT_NE(err.str().find("Road.json: out of date"), std::string::npos) << err.str();
}

// The game's own files: a scene whose ground changed without a bake fails here (the game
// would still play the same, building that navmesh as it loads).
TEST(BakeCommand, TheGamesBakedNavMeshesAreUpToDate) {
    std::ostringstream out, err;
    EXPECT_EQ(RunBake(DefaultContentDir(), true, out, err), 0)
        << err.str() << "run `horde bake` and commit content/navmesh";
}

}  // namespace
