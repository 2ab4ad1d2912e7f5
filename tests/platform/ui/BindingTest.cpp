/*
 * Tests bindings, which let content name a method on a component of some object to be called when
 * an event fires. The tests write scene files into a temporary folder, open it as a
 * ContentLibrary, then either load the scene and click through the UI or ask CheckAll for its
 * errors. A Probe component on a listener object records the calls it gets. Good bindings must
 * also come back from the field as the JSON they were read from.
 */
#include <fstream>

#include "UiTestScene.h"
#include "platform/content/Library.h"
#include "support/TempDir.h"

using namespace horde;
using namespace horde::testing;

namespace {

using BindingTest = UiTest;

// Creates the parent folders first, because opening an output stream does not.
void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

// A menu with a play button whose click is wired by `binding`, and a listener object.
std::string Menu(const std::string& binding) {
    // The binding is spliced into the onClick list of the second component of the first object, so
    // errors in it have pointers starting with /objects/0/components/1/onClick.
    return R"({"objects": [
      {"name": "Play", "components": [
        {"type": "Widget", "interactive": true, "size": [200, 80]},
        {"type": "Button", "onClick": [)" +
           binding + R"(]}]},
      {"name": "Listener", "components": [{"type": "Probe"}]}]})";
}

TEST_F(BindingTest, ContentBindingCallsItsMethodOnClickAndNotAfterTheTargetIsGone) {
    test::TempDir dir;
    Write(dir / "scenes/Menu.json",
          Menu(R"({"bind": "/Listener", "component": "Probe", "method": "Ping"})"));
    ContentLibrary lib(dir.path());
    // The scene gets its content through this source, so it has to be set before LoadNow can find
    // "Menu" by name.
    scene.SetSceneSource(lib.SceneSource());
    std::vector<std::string> errors;
    ASSERT_TRUE(scene.LoadNow("Menu", &errors)) << (errors.empty() ? "" : errors.front());
    Probe* probe = scene.FindByPath("/Listener")->GetComponent<Probe>();
    EXPECT_TRUE(ui().ClickPath("/Play"));
    EXPECT_EQ(probe->pings, 1);

    const ComponentType* type = ComponentRegistry::Get().Find("Button");
    // Qualified because the fixture has a member called Button, which would hide the component
    // type inside a test body.
    const Component* button = scene.FindByPath("/Play")->GetComponent<horde::Button>();
    // No "args" key appears in the written form when none was given.
    EXPECT_EQ(type->FindField("onClick")->get(*button),
              Json::parse(R"([{"bind": "/Listener", "component": "Probe", "method": "Ping"}])"));

    // The probe pointer is not used after this, since its object goes away; the click is checked
    // by its own result.
    scene.Destroy(*scene.FindByPath("/Listener"));
    scene.Frame(1.0f / 60);
    EXPECT_TRUE(ui().ClickPath("/Play")) << "the click lands; its binding does nothing";
}

// Arguments are read with the content and handed over in order at every call; they are
// written back as they were given.
TEST_F(BindingTest, ABindingPassesItsArgumentsInOrder) {
    test::TempDir dir;
    // Two arguments of different types, a bool and a vector, so a mix-up in their order could not
    // pass.
    const char* binding =
        R"({"bind": "/Listener", "component": "Probe", "method": "Aim", "args": [true, [1, 2, 1]]})";
    Write(dir / "scenes/Menu.json", Menu(binding));
    ContentLibrary lib(dir.path());
    EXPECT_TRUE(lib.CheckAll().empty());
    scene.SetSceneSource(lib.SceneSource());
    ASSERT_TRUE(scene.LoadNow("Menu"));
    Probe* probe = scene.FindByPath("/Listener")->GetComponent<Probe>();
    // Loading reads the arguments but must not call the method.
    EXPECT_FALSE(probe->aimed);
    EXPECT_TRUE(ui().ClickPath("/Play"));
    EXPECT_TRUE(probe->aimed);
    EXPECT_EQ(probe->aim, Vec3(1, 2, 1));
    const Component* button = scene.FindByPath("/Play")->GetComponent<horde::Button>();
    EXPECT_EQ(ComponentRegistry::Get().Find("Button")->FindField("onClick")->get(*button),
              Json::array({Json::parse(binding)}));
}

// One faulty binding and where its error should be reported. The pointer names the smallest part
// that is wrong: a bad value points at its key, a missing key at the whole binding.
struct CheckCase {
    const char* name;
    const char* binding;
    const char* pointer;  // after /objects/0/components/1/onClick
    const char* message;  // a part of it
};

// Missing arguments are reported at the method, as there is no "args" key to point to, while
// surplus ones are reported at "args". In the last case [1, 2] has too few numbers for a vector
// and is the second argument, hence /0/args/1.
const CheckCase kChecks[] = {
    {"unknown method", R"({"bind": "/Listener", "component": "Probe", "method": "Pong"})",
     "/0/method", "Probe has no method \"Pong\""},
    {"unknown component type", R"({"bind": "/Listener", "component": "Prob", "method": "Ping"})",
     "/0/component", "unknown component type \"Prob\""},
    {"unknown object", R"({"bind": "/Listner", "component": "Probe", "method": "Ping"})", "/0/bind",
     "no object \"/Listner\""},
    {"object without the component", R"({"bind": "/Play", "component": "Probe", "method": "Ping"})",
     "/0/bind", "has no component Probe"},
    {"missing method key", R"({"bind": "/Listener", "component": "Probe"})", "/0",
     "needs \"method\""},
    {"not a binding", R"("Ping")", "/0", "expected a binding"},
    {"arguments missing", R"({"bind": "/Listener", "component": "Probe", "method": "Aim"})",
     "/0/method", "Probe.Aim takes 2 arguments, got 0"},
    {"an argument too many",
     R"({"bind": "/Listener", "component": "Probe", "method": "Ping", "args": [1]})", "/0/args",
     "Probe.Ping takes 0 arguments, got 1"},
    {"arguments not a list",
     R"({"bind": "/Listener", "component": "Probe", "method": "Aim", "args": true})", "/0/args",
     "expected an array of arguments"},
    {"an argument of the wrong type",
     R"({"bind": "/Listener", "component": "Probe", "method": "Aim", "args": [true, [1, 2]]})",
     "/0/args/1", "expected"},
};

TEST_F(BindingTest, CheckReportsBadBindingsWithFileAndPointer) {
    test::TempDir dir;
    // Each case gets its own file, so that one check of the library covers the table and the
    // errors can be told apart by file.
    for (size_t i = 0; i < std::size(kChecks); ++i)
        Write(dir / ("scenes/Case" + std::to_string(i) + ".json"), Menu(kChecks[i].binding));
    ContentLibrary lib(dir.path());
    const ContentErrors all = lib.CheckAll();
    for (size_t i = 0; i < std::size(kChecks); ++i) {
        const CheckCase& c = kChecks[i];
        SCOPED_TRACE(c.name);
        const std::string file = lib.DisplayPath("scenes/Case" + std::to_string(i) + ".json");
        std::vector<ContentError> mine;
        for (const ContentError& e : all)
            if (e.file == file)
                mine.push_back(e);
        // Exactly one error per case: an unknown component, for instance, must not bring a second
        // complaint about its method. If the count is wrong but not zero there are at least two,
        // so mine[1] exists for the message.
        ASSERT_EQ(mine.size(), 1u) << (mine.empty() ? "none" : mine[1].ToString());
        EXPECT_EQ(mine[0].pointer, std::string("/objects/0/components/1/onClick") + c.pointer);
        EXPECT_NE(mine[0].message.find(c.message), std::string::npos) << mine[0].message;
    }
}

TEST_F(BindingTest, TweenFinishWiredInContent) {
    test::TempDir dir;
    // The path "../Listener" starts from the object holding the tween: up from Fader to Hud, then
    // down to its child Listener.
    Write(dir / "scenes/Fade.json", R"({"objects": [{"name": "Hud", "children": [
      {"name": "Fader", "components": [
        {"type": "Sprite", "size": [720, 1280], "color": [0, 0, 0]},
        {"type": "TweenAlpha", "from": 1, "to": 0, "duration": 0.5, "curve": "EaseOut",
         "onFinished": [{"bind": "../Listener", "component": "Probe", "method": "Ping"}]}]},
      {"name": "Listener", "components": [{"type": "Probe"}]}]}]})");
    ContentLibrary lib(dir.path());
    EXPECT_TRUE(lib.CheckAll().empty());
    scene.SetSceneSource(lib.SceneSource());
    ASSERT_TRUE(scene.LoadNow("Fade"));
    // The tween takes 0.5 s, which is 30 frames at 60 a second; the ten further frames would show
    // a finish that fires more than once.
    for (int i = 0; i < 40; ++i)
        scene.Frame(1.0f / 60);
    EXPECT_EQ(scene.FindByPath("/Hud/Listener")->GetComponent<Probe>()->pings, 1);
    EXPECT_FLOAT_EQ(scene.FindByPath("/Hud/Fader")->GetComponent<Widget>()->alpha, 0);
}

}  // namespace
