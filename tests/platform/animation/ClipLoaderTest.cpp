/*
 * Tests how animation clips get from JSON to a playing character: scenes and clips are written to
 * a temporary folder, loaded through a ContentLibrary, then stepped frame by frame while poses and
 * event calls are checked. The event tests use a small recording component that must be registered
 * with its methods before a clip naming it is parsed, because the parser rejects unknown
 * components and methods. The remaining tests feed broken clips, either straight to the parser or
 * through a scene, and check the file, the JSON pointer and the wording of the reported errors.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/animation/Animation.h"
#include "platform/animation/ClipLoader.h"
#include "platform/content/Binding.h"
#include "platform/content/Library.h"

using namespace horde;

namespace {

// A throw-away content folder.
class ClipContent : public ::testing::Test {
  protected:
    // Component types have to be registered before a scene that names them is loaded, so this
    // comes first for each test. Registration therefore runs repeatedly within one process.
    void SetUp() override {
        RegisterAnimationTypes();
        // The counter separates the tests of one process and the process id separates test
        // programs running at once, so no test sees another's files.
        static int n = 0;
        dir = std::filesystem::temp_directory_path() /
              ("horde-animation-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        // Write does not create folders, so the two that the tests write to must exist beforehand.
        std::filesystem::create_directories(dir / "animations");
        std::filesystem::create_directories(dir / "scenes");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& rel, const std::string& text) const {
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before the library reads it.
        std::ofstream(dir / rel) << text;
    }
    std::string Display(const std::string& rel) const {
        // Normalises the path as text without touching the disk, so it also works for a file that
        // does not exist, such as the missing clip an error message names.
        return (dir / rel).lexically_normal().string();
    }

    std::filesystem::path dir;
};

TEST_F(ClipContent, SceneReferencesClipsByName) {
    // The three curves differ on purpose: one moves a child by path, one moves the animated object
    // itself through the empty path, and one has a single key, which must hold its value over the
    // whole clip.
    Write("animations/wave.json", R"({"length": 1.0, "wrap": "loop", "curves": [
        {"path": "ArmL", "property": "rotation", "keys": [[0, 0,0,0], [0.5, -60,0,0], [1, 0,0,0]]},
        {"path": "", "property": "position", "keys": [[0, 0,0,0], [1, 0,2,0]]},
        {"path": "ArmL", "property": "scale", "keys": [[0.25, 2,2,2]]}]})");
    Write("animations/fall.json", R"({"length": 0.5, "wrap": "once", "curves": []})");
    Write("scenes/Yard.json", R"({"objects": [{"name": "Zombie",
        "components": [{"type": "Animation", "clips": [{"clip": "wave"}, {"clip": "fall"}],
                        "clip": {"clip": "wave"}, "playAutomatically": true}],
        "children": [{"name": "ArmL"}]}]})");
    // Declared before the scene, so it is destroyed after it.
    ContentLibrary lib(dir);
    Scene scene;
    scene.SetSceneSource(lib.SceneSource());
    std::vector<std::string> errors;
    // On failure the first load error is printed; an assertion that fails here also leaves the
    // test before the pointers below are used.
    ASSERT_TRUE(scene.LoadNow("Yard", &errors)) << (errors.empty() ? "" : errors.front());

    Object* zombie = scene.FindByPath("/Zombie");
    Object* arm = scene.FindByPath("/Zombie/ArmL");
    ASSERT_TRUE(zombie && arm);
    auto* anim = zombie->GetComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    ASSERT_EQ(anim->clips.size(), 2u);
    // Compares the references, not the contents: the list entry and the default clip both name
    // "wave" and must share one loaded object.
    EXPECT_EQ(anim->clips[0], anim->clip) << "one clip object per name";
    AnimationClipRef fall = anim->GetClip("fall");
    ASSERT_NE(fall, nullptr);
    EXPECT_EQ(fall->wrapMode, WrapMode::Once);
    EXPECT_FLOAT_EQ(fall->length, 0.5f);

    // 30 frames of 1/60 s bring the clip to 0.5 s. There the rotation is exactly on its -60 degree
    // key, the height is halfway from 0 to 2, so 1, and the scale is still the 2 of its only key.
    for (int i = 0; i < 30; ++i)
        scene.Frame(1 / 60.0f);
    EXPECT_TRUE(anim->IsPlaying("wave"));
    EXPECT_LT(Angle(arm->transform().localRotation, FromEuler({-60, 0, 0})), 0.05f);
    EXPECT_NEAR(zombie->transform().localPosition.y, 1, 1e-3f);
    EXPECT_NEAR(arm->transform().localScale.x, 2, 1e-6f);

    const ComponentType* type = ComponentRegistry::Get().Find("Animation");
    ASSERT_NE(type, nullptr);
    // Reading the field back gives the reference by name, in the form the scene file uses, and not
    // the clip's curves.
    EXPECT_EQ(type->FindField("clip")->get(*anim), (Json{{"clip", "wave"}}));
}

// What a clip event calls in the tests: it writes down each call with the clip's time then.
class Beacon : public Component {
  public:
    void Flash() { calls.push_back(Seen(0)); }
    // The argument comes from the event's "args" array, so the recorded number tells which event
    // made the call.
    void Pulse(int n) { calls.push_back(Seen(n)); }
    // Starts another clip from inside an event call.
    void Switch() {
        // Recorded before the switch, with -1 to tell it apart from Flash's 0 and the positive
        // numbers the tests give Pulse.
        calls.push_back(Seen(-1));
        if (auto* a = anim.get())
            a->Play("other");
    }
    struct Call {
        int arg;
        float time;
    };
    // The time is that of the "strike" state whichever clip made the call, and -1 when no
    // animation is set or it has no such state. Times recorded during other clips therefore say
    // nothing about those clips.
    Call Seen(int arg) {
        Animation* a = anim.get();
        AnimationState* s = a ? a->State("strike") : nullptr;
        return {arg, s ? s->time : -1};
    }
    // Set by the tests after loading, since the scene files do not give it. Seen and Switch both
    // cope with it being empty.
    Ref<Animation> anim;
    std::vector<Call> calls;
};

// Must run before any clip or scene that names Beacon is loaded. The error test expects the method
// list "Flash, Pulse, Switch" in a message, so adding or renaming a method here changes that text
// too.
void RegisterBeacon() {
    ComponentRegistry::Get().Register<Beacon>("Beacon");
    BindableMethods<Beacon>()
        .Method("Flash", &Beacon::Flash)
        .Method("Pulse", &Beacon::Pulse)
        .Method("Switch", &Beacon::Switch);
}

// A clip calls its events when its time passes them, once a pass, on the object at the
// event's path; events of a clip fading out, and events on objects that lack the component,
// are not called.
TEST_F(ClipContent, EventsCallTheirMethodsWhenThePassReachesThem) {
    RegisterBeacon();
    // The events are listed out of time order, yet the calls must come in time order. "Nose"
    // exists but has no Beacon, and "Gone" is not in the scene at all; both events load without an
    // error and are skipped when passed.
    Write("animations/strike.json", R"({"length": 0.5, "wrap": "loop", "events": [
        {"time": 0.3, "path": "Jaw", "component": "Beacon", "method": "Pulse", "args": [7]},
        {"time": 0, "path": "Jaw", "component": "Beacon", "method": "Flash"},
        {"time": 0.2, "path": "Nose", "component": "Beacon", "method": "Flash"},
        {"time": 0.25, "path": "Gone", "component": "Beacon", "method": "Flash"}]})");
    Write("animations/bite.json", R"({"length": 0.4, "wrap": "once", "events": [
        {"time": 0.4, "path": "Jaw", "component": "Beacon", "method": "Pulse", "args": [2]}]})");
    Write("animations/other.json", R"({"length": 1})");
    Write("scenes/Yard.json", R"({"objects": [{"name": "Zombie",
        "components": [{"type": "Animation", "playAutomatically": false,
                        "clips": [{"clip": "strike"}, {"clip": "bite"}, {"clip": "other"}]}],
        "children": [{"name": "Jaw", "components": [{"type": "Beacon"}]}, {"name": "Nose"}]}]})");
    ContentLibrary lib(dir);
    Scene scene;
    scene.SetSceneSource(lib.SceneSource());
    std::vector<std::string> errors;
    ASSERT_TRUE(scene.LoadNow("Yard", &errors)) << (errors.empty() ? "" : errors.front());
    auto* anim = scene.FindByPath("/Zombie")->GetComponent<Animation>();
    auto* jaw = scene.FindByPath("/Zombie/Jaw")->GetComponent<Beacon>();
    ASSERT_TRUE(anim && jaw);
    jaw->anim = Ref<Animation>(anim);
    const float frame = 0.05f;
    // Equal short frames keep the clip time easy to follow: each one adds 0.05 s, a tenth of a
    // pass of "strike".
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i)
            scene.Frame(frame);
    };

    anim->Play("strike");
    step(1);  // 0 to 0.05: the event at 0
    ASSERT_EQ(jaw->calls.size(), 1u);
    EXPECT_EQ(jaw->calls[0].arg, 0);
    step(5);  // to 0.3: the event at 0.3 is not passed until the time goes beyond it
    EXPECT_EQ(jaw->calls.size(), 1u);
    // The time is now 0.35, beyond 0.3, so Pulse is called with 7.
    step(1);
    ASSERT_EQ(jaw->calls.size(), 2u);
    EXPECT_EQ(jaw->calls[1].arg, 7);
    EXPECT_NEAR(jaw->calls[1].time, 0.35f, 1e-4f) << "called after the advance that passed it";
    // Eleven frames make 0.55 s in all, which wraps to 0.05 in the second pass and so passes the
    // event at 0 once more.
    step(4);  // into the second pass: 0 again
    ASSERT_EQ(jaw->calls.size(), 3u);
    EXPECT_EQ(jaw->calls[2].arg, 0);

    // One long frame over two passes passes each event twice, in time order.
    jaw->calls.clear();
    // Starting at 0.05, one second covers exactly two passes of 0.5 s: 0.3 gives 7, the wrap gives
    // 0, then the same again, ending back at 0.05.
    scene.Frame(1.0f);
    std::vector<int> args;
    for (auto& c : jaw->calls)
        args.push_back(c.arg);
    EXPECT_EQ(args, (std::vector<int>{7, 0, 7, 0}));

    // A clip fading out calls nothing more.
    jaw->calls.clear();
    // The fade lasts 2 s and the 20 frames below only 1 s, so "strike" is still fading out while
    // its time would have passed its events. "other" has no events of its own.
    anim->CrossFade("other", 2.0f);
    step(20);
    EXPECT_TRUE(jaw->calls.empty());

    // A once-clip's event on its end is called when it ends, and not again while it holds.
    anim->Play("bite");
    // Eight frames of 0.05 s cover the clip's 0.4 s. An event on the end cannot wait for the time
    // to go beyond it, as the one at 0.3 did, because a once-clip stops there.
    step(8);
    ASSERT_EQ(jaw->calls.size(), 1u);
    EXPECT_EQ(jaw->calls[0].arg, 2);
    anim->Play("bite");  // still the clip that runs, ended: starts again
    step(8);
    EXPECT_EQ(jaw->calls.size(), 2u);
}

// A call that starts another clip on the same character takes effect after the sweep: the
// frame's pose and the other events of the frame stand.
TEST_F(ClipContent, AnEventMayChangeTheAnimationItCameFrom) {
    RegisterBeacon();
    Write("animations/strike.json", R"({"length": 0.5, "events": [
        {"time": 0.1, "path": "Jaw", "component": "Beacon", "method": "Switch"},
        {"time": 0.12, "path": "Jaw", "component": "Beacon", "method": "Pulse", "args": [3]}]})");
    Write("animations/other.json", R"({"length": 1})");
    // Nothing in this test calls Play and the scene leaves "playAutomatically" out, so "strike"
    // has to start by the component's default.
    Write("scenes/Yard.json", R"({"objects": [{"name": "Zombie",
        "components": [{"type": "Animation", "clip": {"clip": "strike"},
                        "clips": [{"clip": "other"}]}],
        "children": [{"name": "Jaw", "components": [{"type": "Beacon"}]}]}]})");
    ContentLibrary lib(dir);
    Scene scene;
    scene.SetSceneSource(lib.SceneSource());
    std::vector<std::string> errors;
    ASSERT_TRUE(scene.LoadNow("Yard", &errors)) << (errors.empty() ? "" : errors.front());
    auto* anim = scene.FindByPath("/Zombie")->GetComponent<Animation>();
    auto* jaw = scene.FindByPath("/Zombie/Jaw")->GetComponent<Beacon>();
    jaw->anim = Ref<Animation>(anim);
    scene.Frame(0.05f);
    // The time goes from 0.05 to 0.15, so 0.1 and 0.12 fall in the same frame. Switch runs first,
    // and Pulse must still be called although another clip was started in between.
    scene.Frame(0.1f);  // passes both events
    ASSERT_EQ(jaw->calls.size(), 2u);
    EXPECT_EQ(jaw->calls[0].arg, -1);
    EXPECT_EQ(jaw->calls[1].arg, 3);
    // The switch asked for during the frame has taken effect by the time Frame returns.
    EXPECT_TRUE(anim->IsPlaying("other"));
    EXPECT_FALSE(anim->IsPlaying("strike"));
}

TEST_F(ClipContent, ErrorsNameTheClipFileAndPointer) {
    struct Case {
        const char* text;
        // Compared exactly. A missing key is reported at the object that lacks it, the empty
        // pointer being the whole file; a bad value is reported at the value and an unknown key at
        // that key.
        const char* pointer;
        const char* message;  // part of the message
    };
    // Some cases hold more than one mistake, such as a "spin" curve in a clip without a length, to
    // show that parsing goes on after an error. 1e39 is a valid JSON number but lies above the
    // largest 32-bit float, about 3.4e38. An empty message matches any text, so that case checks
    // the pointer alone.
    const Case cases[] = {
        {R"({"wrap": "loop"})", "", "missing \"length\""},
        {R"({"length": 0})", "/length", "positive"},
        {R"({"length": 1e39})", "/length", "out of range of a 32-bit float"},
        // Every error of the file is reported, not only the first.
        {R"({"curves": [{"property": "spin", "keys": [[0, 1,1,1]]}]})", "/curves/0/property",
         "\"rotation\""},
        {R"({"length": "long"})", "/length", "positive"},
        {R"({"length": 1, "lenght": 2})", "/lenght", "unknown key"},
        {R"({"length": 1, "wrap": "bounce"})", "/wrap", "\"loop\" or \"once\""},
        {R"({"length": 1, "curves": {}})", "/curves", "array"},
        {R"({"length": 1, "curves": [{"path": "A", "keys": [[0, 1,1,1]]}]})", "/curves/0",
         "missing \"property\""},
        {R"({"length": 1, "curves": [{"path": "A", "property": "colour", "keys": [[0, 1,1,1]]}]})",
         "/curves/0/property", "\"rotation\""},
        {R"({"length": 1, "curves": [{"path": "../Other", "property": "scale", "keys": [[0, 1,1,1]]}]})",
         "/curves/0/path", "below"},
        {R"({"length": 1, "curves": [{"path": "/Root/A", "property": "scale", "keys": [[0, 1,1,1]]}]})",
         "/curves/0/path", "scene root"},
        {R"({"length": 1, "curves": [{"property": "scale", "keys": []}]})", "/curves/0/keys",
         "at least one key"},
        {R"({"length": 1, "curves": [{"property": "scale", "keys": [[0, 1,1]]}]})",
         "/curves/0/keys/0", "4 numbers"},
        {R"({"length": 1, "curves": [{"property": "scale", "keys": [[0, 1,1,"x"]]}]})",
         "/curves/0/keys/0/3", "number"},
        {R"({"length": 1, "curves": [{"property": "scale", "keys": [[0.5, 1,1,1], [0.2, 1,1,1]]}]})",
         "/curves/0/keys/1/0", "before"},
        {R"({"length": 1, "curves": [{"property": "scale", "keys": [[1.5, 1,1,1]]}]})",
         "/curves/0/keys/0/0", "outside"},
        {R"({"length": 1, "curves": [{}, {"property": "scale", "keys": [[0, 1,1,1]], "ease": 1}]})",
         "/curves/1/ease", "unknown key"},
        {R"({"length": 1, "events": {}})", "/events", "array"},
        {R"({"length": 1, "events": [{"component": "Beacon", "method": "Flash"}]})", "/events/0",
         "missing \"time\""},
        {R"({"length": 1, "events": [{"time": 2, "component": "Beacon", "method": "Flash"}]})",
         "/events/0/time", "outside"},
        {R"({"length": 1, "events": [{"time": 0, "path": "../A", "component": "Beacon",
            "method": "Flash"}]})",
         "/events/0/path", "below"},
        {R"({"length": 1, "events": [{"time": 0, "component": "Lamp", "method": "Flash"}]})",
         "/events/0/component", "unknown component type"},
        {R"({"length": 1, "events": [{"time": 0, "component": "Beacon", "method": "Glow"}]})",
         "/events/0/method", "it has Flash, Pulse, Switch"},
        {R"({"length": 1, "events": [{"time": 0, "component": "Beacon", "method": "Pulse"}]})",
         "/events/0/method", "takes 1 argument"},
        {R"({"length": 1, "events": [{"time": 0, "component": "Beacon", "method": "Pulse",
            "args": ["x"]}]})",
         "/events/0/args/0", ""},
        {R"({"length": 1, "events": [{"time": 0, "component": "Beacon"}]})", "/events/0",
         "missing \"method\""},
        {R"({"length": 1, "events": [{"time": 0, "component": "Beacon", "method": "Flash",
            "at": 1}]})",
         "/events/0/at", "unknown key"},
    };
    // Without this, the cases about methods and arguments would stop at "unknown component type".
    // "Lamp" stays unregistered so that its case gets exactly that error.
    RegisterBeacon();
    for (const Case& c : cases) {
        ContentErrors errors;
        // The file name here is only a label for the errors; the clip itself is parsed from the
        // text in the table.
        CompileContext ctx{nullptr, "content/animations/x.json", "", &errors};
        // Each text is well-formed JSON, so the errors come from the clip's rules. Malformed JSON
        // is covered by the torn clip further down.
        auto clip = ParseAnimationClip(Json::parse(c.text), "x", ctx);
        EXPECT_EQ(clip, nullptr) << c.text;
        bool found = false;
        // Searches the whole list, since the expected error need not be the first one reported.
        for (const ContentError& e : errors)
            found = found || (e.file == "content/animations/x.json" && e.pointer == c.pointer &&
                              e.message.find(c.message) != std::string::npos);
        EXPECT_TRUE(found) << c.text << "\n  got: "
                           << (errors.empty() ? "no error" : errors.front().ToString());
    }
}

// A value a message quotes is cut short: content can make it any size.
TEST(ClipErrors, QuoteAShortExcerptOfTheValue) {
    // Far longer than the 200 characters allowed for a message below, so quoting it in full would
    // fail the test.
    const std::string longWord(100000, 'z');
    const struct {
        Json clip;
        const char* pointer;
    } cases[] = {
        {Json{{"length", 1}, {"wrap", longWord}}, "/wrap"},
        {Json{{"length", 1}, {"curves", {{{"property", longWord}, {"keys", {{0, 1, 1, 1}}}}}}},
         "/curves/0/property"},
        {Json{{"length", 1},
              {"curves",
               {{{"path", "/" + longWord}, {"property", "scale"}, {"keys", {{0, 1, 1, 1}}}}}}},
         "/curves/0/path"},
        {Json{{"length", 1},
              {"curves",
               {{{"path", longWord + "/.."}, {"property", "scale"}, {"keys", {{0, 1, 1, 1}}}}}}},
         "/curves/0/path"},
    };
    for (const auto& c : cases) {
        ContentErrors errors;
        CompileContext ctx{nullptr, "content/animations/x.json", "", &errors};
        EXPECT_EQ(ParseAnimationClip(c.clip, "x", ctx), nullptr) << c.pointer;
        // Apart from the long value each clip is valid, so exactly one error must come out, and it
        // is the one that quotes the value.
        ASSERT_EQ(errors.size(), 1u) << c.pointer;
        EXPECT_EQ(errors[0].pointer, c.pointer);
        EXPECT_LT(errors[0].message.size(), 200u) << c.pointer;
        // The message must still show some of the value, so leaving it out altogether is no way to
        // keep it short.
        EXPECT_NE(errors[0].message.find("zzzz"), std::string::npos) << errors[0].message;
        // Marks the cut. The last path's own "/.." has just two dots and cannot satisfy this by
        // itself.
        EXPECT_NE(errors[0].message.find("..."), std::string::npos) << errors[0].message;
    }
}

TEST_F(ClipContent, BrokenOrMissingClipsStopTheScene) {
    Write("animations/bad.json",
          R"({"length": 1, "curves": [{"property": "spin", "keys": [[0, 1,1,1]]}]})");
    // Cut off after the comma, so it fails as JSON before any rule about clips applies.
    Write("animations/torn.json", R"({"length": 1, )");
    Write("scenes/A.json",
          R"({"objects": [{"components": [{"type": "Animation", "clips": [{"clip": "bad"}]}]}]})");
    Write("scenes/B.json",
          R"({"objects": [{"components": [{"type": "Animation", "clip": {"clip": "gone"}}]}]})");
    Write("scenes/C.json",
          R"({"objects": [{"components": [{"type": "Animation", "clip": {"clip": "torn"}}]}]})");
    Write("scenes/D.json",
          R"({"objects": [{"components": [{"type": "Animation", "clip": {"clip": "../x"}}]}]})");
    ContentLibrary lib(dir);
    // Loads a scene that must fail and gives its first error as text. The "no error" fallback
    // makes a comparison fail with a readable message instead of reading from an empty list.
    auto firstError = [&](const std::string& scene) {
        ContentErrors errors;
        EXPECT_EQ(lib.SceneByName(scene, errors), nullptr) << scene;
        return errors.empty() ? std::string("no error") : errors.front().ToString();
    };
    // A fault inside a clip is reported against the clip's own file and pointer, not against the
    // scene that uses it.
    EXPECT_EQ(
        firstError("A"),
        Display("animations/bad.json") +
            ": /curves/0/property: expected \"position\", \"rotation\" or \"scale\", got \"spin\"");
    // A missing clip has no file of its own to point into, so the error points at the reference in
    // the scene and adds the path that was looked for. The object has no name in the JSON and
    // shows up as "/Object".
    EXPECT_EQ(firstError("B"),
              Display("scenes/B.json") +
                  ": /objects/0/components/0/clip: unknown animation clip \"gone\" (no " +
                  Display("animations/gone.json") + ") [Animation on /Object]");
    // Only the beginning is compared, leaving the details that follow "invalid JSON" free to vary.
    EXPECT_NE(firstError("C").find(Display("animations/torn.json") + ": /: invalid JSON"),
              std::string::npos);
    // A clip is referred to by a plain name, so "../x", which would lead out of the animations
    // folder, is refused as a name.
    EXPECT_NE(firstError("D").find("not a plain animation clip name"), std::string::npos);
}

}  // namespace
