// Navmeshes baked into the content: loaded only for the ground they came from, the same bytes
// a build gives, and a file that was tampered with or cut short is reported and built around.
#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "NavTestScene.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBake.h"

namespace horde::test {
namespace {

// Detour's tile as it stands once loaded (its links written in): the whole navmesh.
std::string TileBytes(const NavMesh& m) {
    // A navmesh here is a single tile, so tile 0 holds all of it. The tile's bytes can contain
    // zeros, so the string is made with an explicit length. With no tile loaded the result is
    // empty.
    const dtNavMesh& d = m.detour();
    EXPECT_EQ(d.getMaxTiles(), 1);
    const dtMeshTile* t = d.getTile(0);
    return t && t->data ? std::string(reinterpret_cast<const char*>(t->data), t->dataSize) : "";
}

// The ground the tests bake: a corridor and a yard beside it.
void LayGround(Scene& s) {
    // The road's 35 m around z = 12.5 run from -5 to 30, and its 10 m width reaches x = 5. The
    // yard, turned by 30 degrees, reaches 4 * (cos 30 + sin 30) = 5.46 m either side of x = 12, so
    // it starts near 6.5 and does not touch the road.
    Object& road = s.CreateObject("Road");
    road.transform().localPosition = {0, 0, 12.5f};
    road.AddComponent<NavMeshArea>().size = {10, 1, 35};
    Object& yard = s.CreateObject("Yard");
    yard.transform().localPosition = {12, 0, 20};
    yard.transform().localRotation = glm::angleAxis(glm::radians(30.0f), kUp);
    yard.AddComponent<NavMeshArea>().size = {8, 1, 8};
}

// The file `horde bake` would write for the ground of LayGround.
std::string BakedText() {
    Scene s;
    LayGround(s);
    NavMeshWorld& w = s.GetSystem<NavMeshWorld>();
    // The rebuild has to come first: `current()` is the result of the last one, and its key and
    // data are what goes into the file.
    EXPECT_TRUE(w.Rebuild());
    return BakeFileText("Yard", {w.current()});
}

// Takes the same way in as a content file: text to JSON, JSON to entries. Text that does not parse
// fails the test but still goes on with an empty Json. Bad entries end up in `errors`, which each
// caller checks.
std::shared_ptr<const BakedNavMeshes> Read(const std::string& text, ContentErrors& errors) {
    JsonParseError e;
    std::optional<Json> json = ParseJson(text, e);
    EXPECT_TRUE(json) << e.message;
    auto baked = std::make_shared<BakedNavMeshes>();
    for (BakedNavMesh& m : ReadBakeFile(json.value_or(Json()), "navmesh/Yard.json", errors))
        baked->Add(std::move(m));
    return baked;
}

// The ground of LayGround twice: one navigation looks up `baked`, the other builds.
struct TwoScenes {
    explicit TwoScenes(std::shared_ptr<const BakedNavMeshes> baked) {
        LayGround(withBake);
        LayGround(without);
        // Only `loaded` gets the bakes, and before its first rebuild; `built` stays the control
        // that shows what a plain build gives.
        loaded.UseBaked(std::move(baked));
    }
    // The scenes must stay declared before the references: members are initialised in this order,
    // and the references are taken from the scenes.
    Scene withBake, without;
    NavMeshWorld& loaded = withBake.GetSystem<NavMeshWorld>();
    NavMeshWorld& built = without.GetSystem<NavMeshWorld>();
};

TEST(NavMeshBake, ABakedNavMeshIsTheOneABuildGivesToTheBit) {
    const std::string text = BakedText();
    ContentErrors errors;
    const auto baked = Read(text, errors);
    ASSERT_TRUE(errors.empty()) << errors.front().ToString();
    ASSERT_EQ(baked->size(), 1u);

    TwoScenes two(baked);
    NavMeshWorld& built = two.built;
    NavMeshWorld& fromBake = two.loaded;
    ASSERT_TRUE(built.Rebuild());
    ASSERT_TRUE(fromBake.Rebuild());
    EXPECT_EQ(fromBake.bakedBuildCount(), 1);
    EXPECT_EQ(built.bakedBuildCount(), 0);
    // Compared in two stages: the data as built or baked, then the tile after Detour has taken it
    // in and linked it.
    EXPECT_EQ(fromBake.current().data, built.current().data);
    EXPECT_EQ(fromBake.current().ground, built.current().ground);
    EXPECT_EQ(TileBytes(*fromBake.navMesh()), TileBytes(*built.navMesh()));
    EXPECT_EQ(BakeFileText("Yard", {fromBake.current()}), text) << "a rebake writes the same";

    // Met again in that scene, the ground comes from the navmeshes it keeps.
    ASSERT_TRUE(fromBake.Rebuild());
    // The counts add up over rebuilds: the baked one stays at 1 from the first rebuild, and the
    // second adds only to the cached one.
    EXPECT_EQ(fromBake.bakedBuildCount(), 1);
    EXPECT_EQ(fromBake.cachedBuildCount(), 1);
}

// Each change is made to both scenes alike. The bake must then no longer match, and the result
// must equal that of the scene that never had one.
TEST(NavMeshBake, GroundOrSettingsChangedSinceTheBakeIsBuilt) {
    struct Case {
        const char* change;
        std::function<void(Scene&, NavMeshWorld&)> apply;
    };
    const Case cases[] = {
        {"the yard one float step further",
         [](Scene& s, NavMeshWorld&) {
             Transform& t = s.Find("Yard")->transform();
             // The smallest change a float can hold: at 12 one step is 2^-20, about a millionth of
             // a metre. The lookup must still miss, so keys go by exact bits and not by a
             // tolerance.
             t.localPosition.x = std::nextafter(t.localPosition.x, 100.0f);
         }},
        {"the road's box a float step longer",
         [](Scene& s, NavMeshWorld&) {
             auto* area = s.Find("Road")->GetComponent<NavMeshArea>();
             area->size.z = std::nextafter(area->size.z, 100.0f);
         }},
        {"the yard gone", [](Scene& s, NavMeshWorld&) { s.Find("Yard")->SetActive(false); }},
        {"one more patch",
         [](Scene& s, NavMeshWorld&) {
             Object& o = s.CreateObject("Patch");
             // This patch spans z = 35 to 45, clear of the road's end at 30, so it is ground of
             // its own.
             o.transform().localPosition = {0, 0, 40};
             o.AddComponent<NavMeshArea>().size = {10, 1, 10};
         }},
        {"a wider agent", [](Scene&, NavMeshWorld& w) { w.buildSettings.agentRadius = 0.6f; }},
        {"a finer cell", [](Scene&, NavMeshWorld& w) { w.buildSettings.cellHeight = 0.05f; }},
    };
    ContentErrors errors;
    const auto baked = Read(BakedText(), errors);
    ASSERT_TRUE(errors.empty());
    for (const Case& c : cases) {
        // Fresh scenes for each case, so that changes do not pile up; the bakes are only read and
        // can be shared.
        TwoScenes two(baked);
        NavMeshWorld& w = two.loaded;
        NavMeshWorld& f = two.built;
        c.apply(two.withBake, w);
        c.apply(two.without, f);
        ASSERT_TRUE(w.Rebuild()) << c.change;
        ASSERT_TRUE(f.Rebuild()) << c.change;
        EXPECT_EQ(w.bakedBuildCount(), 0) << c.change;
        EXPECT_EQ(w.current().data, f.current().data) << c.change << ": built as without a bake";
    }
}

TEST(NavMeshBake, BrokenEntriesAreReportedAtTheirPointerAndLeftOut) {
    const std::string good = BakedText();
    // Each edit is applied to the file's text; `pointer` is where the error is reported.
    struct Case {
        const char* what;
        std::function<std::string(std::string)> edit;
        const char* pointer;
    };
    // Index of the first hex digit of the first entry's data: `"data": "` is 9 characters long.
    auto dataAt = [](const std::string& t) { return t.find("\"data\": \"") + 9; };
    const Case cases[] = {
        {"a byte of the data changed",
         [&](std::string t) {
             // Two digits make a byte, so digit 200 is the high half of byte 100. The new digit is
             // still hex and the length stays the same, which leaves only the check to notice the
             // change.
             const size_t i = dataAt(t) + 200;
             t[i] = t[i] == '0' ? '1' : '0';
             return t;
         },
         "/navmeshes/0/data"},
        {"the data cut short",
         [&](std::string t) { return t.erase(t.find('"', dataAt(t)) - 2, 2); },
         "/navmeshes/0/bytes"},
        {"half a byte more", [&](std::string t) { return t.insert(t.find('"', dataAt(t)), "0"); },
         "/navmeshes/0/data"},
        {"not hex", [&](std::string t) { return t.replace(dataAt(t), 1, "G"); },
         "/navmeshes/0/data"},
        {"the check changed",
         [](std::string t) {
             const size_t i = t.find("\"check\": \"") + 10;
             // Swaps in another valid hex digit. The data is untouched but no longer agrees with
             // its check, so the error is reported at the data.
             t[i] = t[i] == 'f' ? 'e' : 'f';
             return t;
         },
         "/navmeshes/0/data"},
        {"the ground key short",
         [](std::string t) { return t.erase(t.find("\"ground\": \"") + 11, 1); },
         "/navmeshes/0/ground"},
        {"another format",
         [](std::string t) { return t.replace(t.find("\"format\": 1"), 11, "\"format\": 2"); },
         "/format"},
        {"no list", [](std::string) { return std::string("{\"format\": 1}"); }, "/navmeshes"},
        {"an entry that is not an object",
         [](std::string) { return std::string("{\"format\": 1, \"navmeshes\": [7]}"); },
         "/navmeshes/0"},
    };
    for (const Case& c : cases) {
        ContentErrors errors;
        // `edit` takes its text by value, so `good` is unchanged for the next case.
        const auto baked = Read(c.edit(good), errors);
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_EQ(errors[0].file, "navmesh/Yard.json") << c.what;
        EXPECT_EQ(errors[0].pointer, c.pointer) << c.what << ": " << errors[0].message;
        // The file has a single entry, so leaving out the broken one leaves nothing to look up,
        // and the rebuild below has to build.
        EXPECT_EQ(baked->size(), 0u) << c.what;
        Scene s;
        LayGround(s);
        NavMeshWorld& w = s.GetSystem<NavMeshWorld>();
        w.UseBaked(baked);
        ASSERT_TRUE(w.Rebuild()) << c.what;
        EXPECT_EQ(w.bakedBuildCount(), 0) << c.what << ": built, not loaded";
    }
}

TEST(NavMeshBake, DataDetourRefusesIsSaidAndBuiltInstead) {
    Scene s;
    LayGround(s);
    NavMeshWorld& w = s.GetSystem<NavMeshWorld>();
    ASSERT_TRUE(w.Rebuild());
    const BakedNavMesh good = w.current();
    // Keeps the right ground key, so the lookup finds it. It is added directly rather than read
    // from a file, so no check stops it before Detour sees it.
    BakedNavMesh broken = good;
    broken.data[0] ^= 0xff;  // Detour's magic number: the data of something else
    auto baked = std::make_shared<BakedNavMeshes>();
    baked->Add(broken);

    Scene other;
    LayGround(other);
    NavMeshWorld& o = other.GetSystem<NavMeshWorld>();
    o.UseBaked(baked);
    // Must exist before the rebuild, which is when the refusal is logged.
    LogCapture log;
    ASSERT_TRUE(o.Rebuild());
    EXPECT_EQ(o.bakedBuildCount(), 0);
    EXPECT_EQ(o.current().data, good.data);
    EXPECT_TRUE(log.Contains("the baked navmesh of this ground is refused"));
    // A refused bake is no build error, since the build that replaced it succeeded.
    EXPECT_TRUE(o.buildError().empty());
}

TEST(NavMeshBake, KeysTellGroundApartAndTheTextRoundTrips) {
    WalkableBox a;
    WalkableBox b = a;
    b.center.x = -0.0f;  // the same place, other bits: another key, as the kept ones compare
    const NavMeshBuildSettings s;
    EXPECT_NE(GroundKey({a}, s), GroundKey({b}, s));
    // The same box twice is different ground from the box once: duplicates are not merged in the
    // key.
    EXPECT_NE(GroundKey({a}, s), GroundKey({a, a}, s));
    EXPECT_NE(GroundKey({}, s), GroundKey({a}, s));
    NavMeshBuildSettings t;
    t.maxSlope = 46;
    EXPECT_NE(GroundKey({a}, s), GroundKey({a}, t));
    EXPECT_EQ(GroundKey({a, b}, s), GroundKey({a, b}, s));

    // The first key begins with a zero digit and the second has its top bit set; both need more
    // than the 53 bits a double holds exactly. The bytes 0, 1 and 7 need a leading zero in hex.
    const std::vector<BakedNavMesh> meshes = {{0x0123456789abcdefull, {0, 1, 254, 255}},
                                              {0xfedcba9876543210ull, {7}}};
    JsonParseError e;
    const std::optional<Json> json = ParseJson(BakeFileText("Two", meshes), e);
    ASSERT_TRUE(json) << e.message;
    ContentErrors errors;
    const std::vector<BakedNavMesh> back = ReadBakeFile(*json, "Two.json", errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(back.size(), 2u);
    // Entries come back in the order they were written, so they can be compared by index.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back[i].ground, meshes[i].ground);
        EXPECT_EQ(back[i].data, meshes[i].data);
    }
}

}  // namespace
}  // namespace horde::test
