/*
 * Loads small scenes and templates from a temporary content folder and checks the live objects or
 * the errors that come out. A test that needs files writes its JSON first and then opens a
 * ContentLibrary on the folder. Good scenes reach a Scene through the library's scene source and
 * LoadNow, while errors are collected from SceneByName, Template, ApplyField or the check of the
 * whole folder. The tests share the Gadget component, whose fields cover the kinds of value that
 * content can hold, and the fixture registers it before each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "TestContent.h"

using namespace horde;
using namespace horde::testing;

namespace {

class ContentTest : public ::testing::Test {
  protected:
    // Runs before each test in the same process, so the registration has to bear being repeated.
    void SetUp() override { RegisterTestTypes(); }
    TempContent content;
};

TEST_F(ContentTest, SceneFieldsOfEveryKindLoad) {
    // The scene's "spawn" field names this template by its file name without the extension.
    content.Write("prefabs/bolt.json", R"({"components": [{"type": "Gadget", "count": 3}]})");
    content.Write("scenes/Demo.json", R"({"objects": [
      {"name": "Level", "tag": "Land", "position": [1, 2, 3], "rotation": [0, 90, 0], "children": [
        {"name": "A", "components": [{"type": "Gadget", "count": 7, "speed": 2.5, "on": true,
          "label": "hi", "offset": [1, 0, 0], "turn": [0, 180, 0], "tint": [1, 0, 0], "mood": "Angry",
          "steps": [1, 2, 3], "target": {"ref": "../B"}, "anchor": {"ref": "/Level/B"},
          "buddy": {"ref": "../B", "component": "Gadget"}, "path": [{"ref": "../B"}, {"ref": ""}],
          "spawn": {"prefab": "bolt"}, "next": "Level_02"}]},
        {"name": "B", "active": false, "components": [{"type": "Gadget", "mood": 5, "enabled": false}]}
      ]}]})");
    ContentLibrary lib(content.dir());
    Scene scene;
    scene.SetSceneSource(lib.SceneSource());
    std::vector<std::string> errors;
    // The second argument receives the errors as text, and the first of them is printed if the
    // load fails.
    ASSERT_TRUE(scene.LoadNow("Demo", &errors)) << (errors.empty() ? "" : errors.front());
    Object* a = scene.FindByPath("/Level/A");
    Object* b = scene.FindByPath("/Level/B");
    ASSERT_TRUE(a && b);
    auto* g = a->GetComponent<Gadget>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->count, 7);
    EXPECT_FLOAT_EQ(g->speed, 2.5f);
    EXPECT_TRUE(g->on);
    EXPECT_EQ(g->label, "hi");
    // Three numbers are enough for a colour: the alpha left out becomes 1.
    EXPECT_EQ(g->tint, (Color{1, 0, 0, 1}));
    EXPECT_EQ(g->mood, Mood::Angry);
    EXPECT_EQ(g->steps, (std::vector<int>{1, 2, 3}));
    // The angles are degrees: half a turn about the y axis takes the forward direction from z = 1
    // to z = -1. The tolerance allows for rounding in the rotation.
    EXPECT_NEAR((g->turn * kForward).z, -1, 1e-5);
    // References are paths from the object that holds the component: from A, "../B" goes up to
    // Level and down to B, while a leading / starts at the scene's root. The same kind of path can
    // yield an object, its transform or one of its components, depending on the field.
    EXPECT_EQ(g->target.get(), b);
    EXPECT_EQ(g->anchor.get(), &b->transform());
    EXPECT_EQ(g->buddy.get(), b->GetComponent<Gadget>());
    ASSERT_EQ(g->path.size(), 2u);
    // An empty path means the object itself, here A.
    EXPECT_EQ(g->path[1].get(), &a->transform());
    ASSERT_TRUE(g->spawn);
    EXPECT_EQ(g->next.value, "Level_02");
    EXPECT_EQ(g->awakeCount, 1);
    EXPECT_EQ(b->GetComponent<Gadget>()->awakeCount, 0) << "inactive objects wake when activated";
    EXPECT_FALSE(b->GetComponent<Gadget>()->enabled());
    EXPECT_EQ(scene.FindByPath("/Level")->tag(), "Land");
    // A has no position of its own, so it stands where its parent stands, at x = 1. The parent's
    // quarter turn changes nothing, as there is no offset to turn.
    EXPECT_NEAR(a->transform().position().x, 1, 1e-5);

    // The field holds a compiled template that can be placed directly, without asking the library
    // again. The new object has no name in its JSON, so it takes the template's.
    Object* bolt = scene.Instantiate(*g->spawn, {0, 0, 9}, Identity());
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(bolt->name(), "bolt");
    EXPECT_EQ(bolt->GetComponent<Gadget>()->count, 3);
    EXPECT_EQ(bolt->transform().position().z, 9);

    // Dumping writes the same forms back.
    const ComponentType* type = ComponentRegistry::Get().Find("Gadget");
    // An enum is written as its member's name and a reference as an absolute path, though the
    // scene gave "../B". The dumped form therefore does not depend on which object holds the
    // field.
    EXPECT_EQ(type->FindField("mood")->get(*g), "Angry");
    EXPECT_EQ(type->FindField("target")->get(*g), (Json{{"ref", "/Level/B"}}));
    EXPECT_EQ(type->FindField("offset")->get(*g), Json::array({1.0, 0.0, 0.0}));
}

TEST_F(ContentTest, TemplatesWithOverridesResolveInsideEachCopy) {
    // A path without a leading / goes down from the object itself, so "Lid" is the child of
    // whichever copy holds the reference.
    content.Write("prefabs/crate.json", R"({"components": [{"type": "Gadget", "count": 1,
        "target": {"ref": "Lid"}, "buddy": {"ref": "Lid", "component": "Gadget"}}],
      "children": [{"name": "Lid", "components": [{"type": "Gadget", "label": "lid"}]}]})");
    // An override key is a component's type, with the path of a child and a colon before it when
    // the component is not on the template's root. "Lid:Gadget" therefore reaches the child and
    // "Gadget" the root.
    content.Write("scenes/Yard.json", R"({"objects": [
      {"prefab": "crate", "name": "Big", "position": [0, 0, 30],
       "override": {"Gadget": {"count": 50}, "Lid:Gadget": {"label": "heavy"}}},
      {"prefab": "crate"}]})");
    ContentLibrary lib(content.dir());
    Scene scene;
    scene.SetSceneSource(lib.SceneSource());
    ASSERT_TRUE(scene.LoadNow("Yard"));
    Object* big = scene.FindByPath("/Big");
    // The second object has no name, so it is found under the template's name, crate.
    Object* plain = scene.FindByPath("/crate");
    ASSERT_TRUE(big && plain);
    // An override belongs to the one copy that carries it: Big counts 50, while the other copy
    // keeps the template's 1.
    EXPECT_EQ(big->GetComponent<Gadget>()->count, 50);
    EXPECT_EQ(plain->GetComponent<Gadget>()->count, 1);
    EXPECT_EQ(scene.FindByPath("/Big/Lid")->GetComponent<Gadget>()->label, "heavy");
    EXPECT_EQ(scene.FindByPath("/crate/Lid")->GetComponent<Gadget>()->label, "lid");
    // Each copy must point at its own Lid. A reference bound once for the template would make both
    // copies share one target.
    EXPECT_EQ(big->GetComponent<Gadget>()->target.get(), scene.FindByPath("/Big/Lid"));
    EXPECT_EQ(plain->GetComponent<Gadget>()->buddy.get(),
              scene.FindByPath("/crate/Lid")->GetComponent<Gadget>());
    EXPECT_EQ(big->transform().position().z, 30);
}

struct BadCase {
    const char* what;
    const char* scene;
    const char* pointer;                         // expected JSON pointer ("" = the file itself)
    const char* message;                         // part of the message
    // The default fits a Gadget on an unnamed object at the scene's root. An empty string means
    // that the error belongs to no object, as with a file that cannot be parsed.
    const char* owner = " [Gadget on /Object]";  // what the line names after the pointer
};

TEST_F(ContentTest, EveryErrorNamesFilePointerObjectAndComponent) {
    // Gives the last case a template with a named child to override.
    content.Write("prefabs/lidded.json", R"({"components": [{"type": "Gadget"}],
      "children": [{"name": "Lid", "components": [{"type": "Gadget"}]}]})");
    const BadCase cases[] = {
        {"bad JSON", R"({"objects": [ {"name": "A",, } ]})", "", "invalid JSON at line 1", ""},
        {"unknown component", R"({"objects": [{"components": [{"type": "Nope"}]}]})",
         "/objects/0/components/0/type", "unknown component type \"Nope\"", " [object /Object]"},
        {"unknown field", R"({"objects": [{"components": [{"type": "Gadget", "cuont": 1}]}]})",
         "/objects/0/components/0/cuont", "unknown field \"cuont\" of Gadget"},
        {"wrong type", R"({"objects": [{"components": [{"type": "Gadget", "speed": "fast"}]}]})",
         "/objects/0/components/0/speed", "expected a number"},
        {"integer with a fraction",
         R"({"objects": [{"components": [{"type": "Gadget", "count": 1.5}]}]})",
         "/objects/0/components/0/count", "expected an integer"},
        {"dangling reference",
         R"({"objects": [{"components": [{"type": "Gadget", "target": {"ref": "/Gone"}}]}]})",
         "/objects/0/components/0/target", "dangling reference"},
        {"dangling reference in a list",
         R"({"objects": [{"name": "A"}, {"components": [{"type": "Gadget", "path": [{"ref": "/A"}, {"ref": "/A/Gone"}]}]}]})",
         "/objects/1/components/0/path/1", "dangling reference: no object \"/A/Gone\""},
        {"reference to a missing component",
         R"({"objects": [{"name": "A"}, {"components": [{"type": "Gadget", "buddy": {"ref": "/A", "component": "Gadget"}}]}]})",
         "/objects/1/components/0/buddy", "has no component Gadget"},
        {"unknown enum member",
         R"({"objects": [{"components": [{"type": "Gadget", "mood": "Sleepy"}]}]})",
         "/objects/0/components/0/mood", "unknown member \"Sleepy\" of Mood"},
        {"scene name with a path separator",
         R"({"objects": [{"components": [{"type": "Gadget", "next": "../Level_01"}]}]})",
         "/objects/0/components/0/next", "is not a scene name"},
        {"unknown template", R"({"objects": [{"prefab": "ghost"}]})", "/objects/0/prefab", "ghost",
         " [object /ghost]"},
        {"unknown template of a child",
         R"({"objects": [{"name": "Yard", "children": [{"prefab": "ghost", "name": "Shed"}]}]})",
         "/objects/0/children/0/prefab", "ghost", " [object /Yard/Shed]"},
        {"failed validation", R"({"objects": [{"components": [{"type": "Gadget", "speed": -1}]}]})",
         "/objects/0/components/0/speed", "must not be negative"},
        {"unknown object key", R"({"objects": [{"nmae": "A"}]})", "/objects/0/nmae", "unknown key",
         " [object /Object]"},
        // The name is written after the components, and JSON objects come sorted anyway.
        {"a child's field",
         R"({"objects": [{"name": "Yard", "children": [{"components": [{"type": "Gadget", "count": "x"}], "name": "Crate"}]}]})",
         "/objects/0/children/0/components/0/count", "expected an integer",
         " [Gadget on /Yard/Crate]"},
        {"an override of a template's child",
         R"({"objects": [{"name": "Big", "prefab": "lidded", "override": {"Lid:Gadget": {"count": "x"}}}]})",
         "/objects/0/override/Lid:Gadget/count", "expected an integer", " [Gadget on /Big/Lid]"},
    };
    for (const BadCase& c : cases) {
        content.Write("scenes/Bad.json", c.scene);
        // Each case rewrites Bad.json, so each is read through a new library.
        ContentLibrary lib(content.dir());
        ContentErrors errors;
        EXPECT_EQ(lib.SceneByName("Bad", errors), nullptr) << c.what;
        ASSERT_FALSE(errors.empty()) << c.what;
        // Only the first error is compared, so a case may give more than one.
        EXPECT_EQ(errors.front().file, (content.dir() / "scenes/Bad.json").string()) << c.what;
        EXPECT_EQ(errors.front().pointer, c.pointer) << c.what;
        EXPECT_NE(errors.front().message.find(c.message), std::string::npos)
            << c.what << ": " << errors.front().message;
        const std::string line = errors.front().ToString();
        // The owner closes the line, so the end is compared and not just any part. An unnamed
        // object whose template is unknown is still called after that template, which gives
        // /ghost.
        EXPECT_TRUE(*c.owner ? line.ends_with(c.owner) : errors.front().object.empty()) << line;
    }
    // In a template, the object's path starts at the template's root, named as the file.
    content.Write(
        "prefabs/broken.json",
        R"({"children": [{"name": "Lid", "components": [{"type": "Gadget", "speed": -1}]}]})");
    ContentLibrary lib(content.dir());
    ContentErrors errors;
    EXPECT_EQ(lib.Template("broken", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    // Unlike a path in a scene, this one has no leading /, because a template's root has no place
    // in a scene yet.
    EXPECT_EQ(errors[0].object, "broken/Lid");
    EXPECT_EQ(errors[0].component, "Gadget");
}

TEST_F(ContentTest, BrokenSceneNeverStartsAndCheckListsEveryError) {
    content.Write("scenes/Good.json", R"({"objects": [{"name": "Keep"}]})");
    content.Write(
        "scenes/Broken.json",
        R"({"objects": [{"components": [{"type": "Gadget", "count": "x", "speed": "y"}]}]})");
    // A template that places itself would never finish compiling. It has to be reported as an
    // error, not followed.
    content.Write("prefabs/self.json", R"({"children": [{"prefab": "self"}]})");
    ContentLibrary lib(content.dir());
    Scene scene;
    scene.SetSceneSource(lib.SceneSource());
    ASSERT_TRUE(scene.LoadNow("Good"));
    EXPECT_FALSE(scene.LoadNow("Broken"));
    // The failed load must leave the running scene as it was, so the object from Good is still
    // there.
    EXPECT_NE(scene.Find("Keep"), nullptr);
    const ContentErrors all = lib.CheckAll();
    // At least three: one for each of the two wrong fields of the scene and one for the template
    // that contains itself. The first wrong field must not hide the second.
    ASSERT_GE(all.size(), 3u);
    std::string joined;
    for (auto& e : all)
        joined += e.ToString() + "\n";
    EXPECT_NE(joined.find("Broken.json: /objects/0/components/0/count"), std::string::npos)
        << joined;
    EXPECT_NE(joined.find("Broken.json: /objects/0/components/0/speed"), std::string::npos)
        << joined;
    EXPECT_NE(joined.find("contains itself"), std::string::npos) << joined;
    ContentErrors errors;
    // The path would lead to an existing file, but a scene is asked for by its name alone, so a
    // name with separators is refused.
    EXPECT_EQ(lib.SceneByName("../scenes/Good", errors), nullptr);
}

TEST_F(ContentTest, SetFieldOnARunningComponent) {
    Scene scene;
    Object& o = scene.CreateObject("o");
    Object& t = scene.CreateObject("t");
    auto& g = static_cast<Gadget&>(o.AddComponent(ComponentRegistry::Get().Find("Gadget")->create(),
                                                  DetectHooks<Gadget>(), "Gadget"));
    ContentErrors errors;
    EXPECT_TRUE(ContentLibrary::ApplyField(g, "mood", "Angry", nullptr, errors));
    // No compilation is involved here: the path is looked up in the scene the component lives in,
    // so the field points at t as soon as the call returns.
    EXPECT_TRUE(ContentLibrary::ApplyField(g, "target", Json{{"ref", "/t"}}, nullptr, errors));
    EXPECT_EQ(g.mood, Mood::Angry);
    EXPECT_EQ(g.target.get(), &t);
    EXPECT_FALSE(ContentLibrary::ApplyField(g, "nope", 1, nullptr, errors));
    EXPECT_FALSE(ContentLibrary::ApplyField(g, "count", "many", nullptr, errors));
    // The two good calls add nothing to the list, and each bad one adds a single error.
    EXPECT_EQ(errors.size(), 2u);
}

// Interface panels are templates in ui/; a template of the same name in prefabs/ wins, and the
// check covers both folders.
TEST_F(ContentTest, TemplatesComeFromPrefabsThenUi) {
    content.Write("ui/Panel.json", R"({"components": [{"type": "Gadget", "count": 1}]})");
    content.Write("ui/Both.json", R"({"components": [{"type": "Gadget", "count": 2}]})");
    content.Write("prefabs/Both.json", R"({"components": [{"type": "Gadget", "count": 3}]})");
    content.Write("ui/Broken.json", R"({"components": [{"type": "Gadget", "count": "x"}]})");
    ContentLibrary lib(content.dir());
    ContentErrors errors;
    Scene scene;
    // Panel exists only in ui/, so it shows that the second folder is searched. Both exists in
    // each folder with a different count, and 3 proves that the one in prefabs/ was taken.
    for (const auto& [name, count] : {std::pair{"Panel", 1}, std::pair{"Both", 3}}) {
        TemplateRef t = lib.Template(name, errors);
        ASSERT_TRUE(t) << name;
        Object* o = scene.Instantiate(*t, {}, Identity());
        EXPECT_EQ(o->GetComponent<Gadget>()->count, count) << name;
    }
    const ContentErrors all = lib.CheckAll();
    // The only bad file lies in ui/ and nothing above asked for it, so the check must have found
    // it by going through that folder. A name present in both folders is no error.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_NE(all[0].file.find("ui/Broken.json"), std::string::npos) << all[0].ToString();
    EXPECT_EQ(all[0].pointer, "/components/0/count");
}

}  // namespace
