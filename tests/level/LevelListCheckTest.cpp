// The level list's content check: each scene it names exists and is a level the horde can play
// to its end, and no two of its levels remember their coin bags in one entry of the profile.
// One table of small scenes, each lacking or spoiling one thing; the rule is the oracle.
#include "level/LevelListCheck.h"

#include <gtest/gtest.h>

#include "app/Types.h"
#include "platform/content/TestContent.h"

using namespace horde;

namespace {

// The pieces of a sound level; each case leaves one out or spoils it.
constexpr const char* kHandler =
    R"({"name": "LevelHandler", "components": [{"type": "LevelHandler"}]})";
constexpr const char* kTarget = R"({"name": "Goal", "tag": "MainTarget", "position": [0, 0, 60]})";
constexpr const char* kRig = R"({"prefab": "rig", "name": "CameraRig"})";
// The ground in two patches from a template, as long levels lay it: z from -70 to 50.
constexpr const char* kGround = R"({"name": "Ground", "children": [
    {"prefab": "patch", "position": [0, -0.5, -40]}, {"prefab": "patch", "position": [0, -0.5, 20]}]})";

std::string Scene(std::initializer_list<const char*> objects) {
    std::string s = R"({"objects": [)";
    for (const char* o : objects)
        s += std::string(s.back() == '[' ? "" : ", ") + o;
    return s + "]}";
}

struct Case {
    const char* scene;
    std::string json;
    const char* pointer;  // of the one error expected; null for none
    const char* message;  // the start of its message
};

TEST(LevelListCheck, EachListedSceneIsALevelTheHordeCanPlay) {
    RegisterAllTypes();
    const Case cases[] = {
        // Its bags on 9 and 10.
        {"Sound",
         Scene({kHandler, kTarget, kRig, kGround,
                R"({"name": "Bag", "components": [{"type": "BonusLoot", "i_SaveCounter": 9}]})",
                R"({"prefab": "bag", "override": {"BonusLoot": {"i_SaveCounter": 10}}})"}),
         nullptr, nullptr},
        // One entry of the profile remembers one bag in the whole list (a bag shown later too).
        {"SameBag",
         Scene({kHandler, kTarget, kRig, kGround,
                R"({"prefab": "bag", "override": {"BonusLoot": {"i_SaveCounter": 11}}})",
                R"({"prefab": "bag", "active": false,
                    "override": {"BonusLoot": {"i_SaveCounter": 9}}})"}),
         "/objects/5/override/BonusLoot/i_SaveCounter",
         "save index 9 already remembers the bag at /objects/4/components/0/i_SaveCounter in "
         "Sound: taking either would remove the other"},
        {"NoHandler", Scene({kTarget, kRig, kGround}), "/objects",
         "no LevelHandler: a level needs one"},
        {"TwoHandlers", Scene({kHandler, kTarget, kRig, kGround, kHandler}),
         "/objects/4/components/0",
         "a second LevelHandler (the first is at /objects/0/components/0)"},
        {"NoTarget", Scene({kHandler, kRig, kGround}), "/objects",
         "no object tagged \"MainTarget\""},
        {"TargetOff",
         Scene({kHandler, R"({"name": "Goal", "tag": "MainTarget", "active": false})", kRig,
                kGround}),
         "/objects", "no object tagged \"MainTarget\""},
        {"CameraUntagged",
         Scene({kHandler, kTarget, kGround,
                R"({"name": "Rig", "components": [{"type": "CameraHandler"},
                    {"type": "CameraTarget"}], "children": [{"name": "Camera",
                    "components": [{"type": "Camera"}]}]})"}),
         "/objects", "no camera rig: the level lacks a Camera tagged \"MainCamera\""},
        {"NoRig", Scene({kHandler, kTarget, kGround}), "/objects",
         "no camera rig: the level lacks a CameraHandler, a CameraTarget, a Camera tagged "
         "\"MainCamera\""},
        // Ground from z = -10: rows 10 to 55 of the widest grid (z = -11 to -60.5, the last
        // holding 5) stand on nothing.
        {"ShortGround",
         Scene({kHandler, kTarget, kRig,
                R"({"name": "Land", "tag": "Land", "position": [0, -0.5, 35],
                    "scale": [14, 1, 90], "components": [{"type": "BoxCollider"}]})"}),
         "/objects/0/components/0/f_StartGrid_Z",
         "no ground tagged \"Land\" under 410 of the 500 places of the spawn grid (a horde of up "
         "to 500), the first at x = -4.40, z = -11.00"},
        // 8 m wide: the outer columns of the widest grid (x = +-4.4) are off it, both in 55
        // full rows, the left one in the last.
        {"NarrowGround",
         Scene({kHandler, kTarget, kRig,
                R"({"name": "Land", "tag": "Land", "position": [0, -0.5, 0],
                    "scale": [8, 1, 140], "components": [{"type": "BoxCollider"}]})"}),
         "/objects/0/components/0/f_StartGrid_Z", "no ground tagged \"Land\" under 111 of the 500"},
        // Ground 3 m below the spawn height, or not tagged: no ground at all.
        {"SunkenGround",
         Scene({kHandler, kTarget, kRig,
                R"({"name": "Land", "tag": "Land", "position": [0, -3.5, 0],
                    "scale": [14, 1, 140], "components": [{"type": "BoxCollider"}]})"}),
         "/objects/0/components/0/f_StartGrid_Z", "no ground tagged \"Land\" under 500 of the 500"},
        {"UntaggedGround",
         Scene(
             {kHandler, kTarget, kRig,
              R"({"name": "Land", "scale": [14, 1, 140], "components": [{"type": "BoxCollider"}]})"}),
         "/objects/0/components/0/f_StartGrid_Z", "no ground tagged \"Land\" under 500 of the 500"},
        // A start line further on moves the grid onto ground that ends 35 m behind z = 0: the
        // grid takes z 30 to -30.5.
        {"StartFurtherOn",
         Scene({R"({"name": "LevelHandler", "components": [{"type": "LevelHandler",
                    "f_StartGrid_Z": 30}]})",
                kTarget, kRig,
                R"({"name": "Land", "tag": "Land", "position": [0, -0.5, 10],
                    "scale": [14, 1, 90], "components": [{"type": "BoxCollider"}]})"}),
         nullptr, nullptr},
    };

    horde::testing::TempContent content;
    content.Write("prefabs/rig.json", R"({"name": "rig", "components": [{"type": "CameraHandler",
        "m_CurentCamera": {"ref": "Camera"}}], "children": [{"name": "Target", "components":
        [{"type": "CameraTarget"}]}, {"name": "Camera", "tag": "MainCamera", "components":
        [{"type": "Camera"}]}]})");
    content.Write("prefabs/bag.json", R"({"name": "bag", "components": [{"type": "BonusLoot",
        "i_SaveCounter": 11}]})");
    content.Write("prefabs/patch.json", R"({"name": "patch", "tag": "Land", "components":
        [{"type": "BoxCollider", "size": [14, 1, 60]}]})");
    // The list names every case, one twice (checked once) and a scene that is not there.
    std::string list;
    for (const Case& c : cases) {
        content.Write(std::string("scenes/") + c.scene + ".json", c.json);
        list += std::string(list.empty() ? "" : ", ") + R"({"s_Level": ")" + c.scene + "\"}";
    }
    list += R"(, {"s_Level": "NoHandler"}, {"s_Level": "Nowhere"})";
    content.Write("prefabs/RunWide.json",
                  R"({"name": "RunWide", "children": [{"name": "Levels", "components": [
                      {"type": "QuestHandler", "m_QuestList": [)" +
                      list + "]}]}]}");
    const ContentLibrary lib(content.dir());
    const ContentErrors compiled = lib.CheckAll();
    ASSERT_TRUE(compiled.empty()) << compiled.front().ToString();

    ContentErrors errors;
    CheckLevelLists(lib, errors);
    const std::string listFile = lib.DisplayPath("prefabs/RunWide.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        const std::string file = lib.DisplayPath(std::string("scenes/") + c.scene + ".json");
        std::vector<const ContentError*> mine;
        for (const ContentError& e : errors)
            if (e.file == file)
                mine.push_back(&e);
        if (!c.pointer) {
            EXPECT_TRUE(mine.empty()) << mine.front()->ToString();
            continue;
        }
        if (mine.size() != 1) {
            ADD_FAILURE() << mine.size() << " errors, one expected"
                          << (mine.empty() ? "" : ": " + mine.back()->ToString());
            continue;
        }
        EXPECT_EQ(mine[0]->pointer, c.pointer);
        EXPECT_EQ(mine[0]->message.rfind(c.message, 0), 0u) << mine[0]->message;
    }
    const size_t missing = std::size(cases) + 1;
    const auto last = std::find_if(errors.begin(), errors.end(),
                                   [&](const ContentError& e) { return e.file == listFile; });
    ASSERT_NE(last, errors.end());
    EXPECT_EQ(last->ToString(), listFile + ": /children/0/components/0/m_QuestList/" +
                                    std::to_string(missing) + "/s_Level: no scene \"Nowhere\" in " +
                                    lib.DisplayPath("scenes") +
                                    " [QuestHandler on RunWide/Levels]");
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [&](const ContentError& e) { return e.file == listFile; }),
              1);

    // The levels the game plays: the list's scenes, each once, in its order.
    std::vector<std::string> scenes;
    for (const Case& c : cases)
        scenes.push_back(c.scene);
    scenes.push_back("Nowhere");
    EXPECT_EQ(LevelScenes(lib), scenes);
}

}  // namespace
