/*
 * Checks that render components load from JSON content, share and dump their materials, and report
 * bad values at the right place. Each test writes small scene or prefab files to a temporary
 * directory of its own and reads them back through a ContentLibrary. Load wraps component text in
 * a one-object scene, and Get then fetches a component from that object. The error tests look at
 * the JSON pointer and the message text, and two tests call ApplyField directly to set one field
 * without a file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/content/Library.h"
#include "platform/core/Core.h"
#include "platform/render/Render.h"

using namespace horde;

namespace {

class RenderContent : public testing::Test {
  protected:
    // Static because it initialises the member dir. The process id keeps test processes running
    // side by side apart, and the counter does the same for the fixtures within one process.
    static std::filesystem::path MakeDir() {
        static int n = 0;
        auto dir = std::filesystem::temp_directory_path() /
                   ("horde-render-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "prefabs");
        return dir;
    }
    // Component types have to be registered before content naming them is loaded. This runs before
    // each test, so registering must bear being repeated.
    void SetUp() override { RegisterRenderTypes(); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& rel, const std::string& text) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before anything reads it.
        std::ofstream(dir / rel) << text;
    }
    // Loads "scenes/Test.json" holding one object with the given components.
    bool Load(const std::string& components, std::vector<std::string>* errors = nullptr) {
        Write("scenes/Test.json",
              R"({"objects": [{"name": "O", "components": [)" + components + "]}]}");
        // The source must be set before LoadNow, which finds the scene through it by name.
        scene.SetSceneSource(lib.SceneSource());
        return scene.LoadNow("Test", errors);
    }
    template <class T>
    T* Get() {
        Object* o = scene.Find("O");
        // Gives null when either the object or the component is absent, so callers check the
        // pointer before using it.
        return o ? o->GetComponent<T>() : nullptr;
    }

    // Order matters: lib is built from dir, so dir comes first. Members are destroyed in reverse,
    // so the scene goes while the library that supplied its source still exists.
    std::filesystem::path dir = MakeDir();
    ContentLibrary lib{dir};
    Scene scene;
};

TEST_F(RenderContent, EveryComponentLoadsItsDesignerFields) {
    ASSERT_TRUE(Load(R"(
        {"type": "MeshRenderer", "mesh": "Capsule", "material": {"name": "Flash", "color": [0.5, 0.5, 0.5],
            "colors": {"_TintColor": [1, 0.8, 0.25, 0.5]}, "enableInstancing": true}},
        {"type": "Light", "lightType": "Spot", "color": [1, 0.9, 0.8], "intensity": 2, "range": 15, "spotAngle": 40},
        {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.5, "farClipPlane": 300},
        {"type": "ParticleSystem", "looping": false, "duration": 2, "emissionEnabled": false, "rateOverTime": 4,
            "bursts": [{"time": 0.25, "count": 12}], "startLifetime": 0.5, "startSpeed": 3, "startSize": 0.2,
            "startColor": [1, 0, 0], "gravityModifier": 0.5, "shape": "Sphere", "shapeAngle": 10,
            "maxParticles": 99, "randomSeed": 5, "playOnAwake": false}
    )"));
    auto* r = Get<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->mesh, PrimitiveMesh::Capsule);
    ASSERT_NE(r->sharedMaterial, nullptr);
    EXPECT_EQ(r->sharedMaterial->name, "Flash");
    // Three numbers in the file give an alpha of 1; the "_TintColor" entry has a fourth number and
    // keeps its 0.5.
    EXPECT_EQ(r->sharedMaterial->color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(r->sharedMaterial->GetColor("_TintColor"), (Color{1, 0.8f, 0.25f, 0.5f}));
    EXPECT_TRUE(r->sharedMaterial->enableInstancing);

    auto* l = Get<Light>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->lightType, LightType::Spot);
    EXPECT_FLOAT_EQ(l->intensity, 2);
    EXPECT_FLOAT_EQ(l->spotAngle, 40);

    auto* c = Get<Camera>();
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->fieldOfView, 50);
    EXPECT_FLOAT_EQ(c->farClipPlane, 300);

    auto* p = Get<ParticleSystem>();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->looping);
    EXPECT_FALSE(p->emissionEnabled);
    // This fails if fields are set only after the component has woken, because it would already
    // have begun to play by default.
    EXPECT_FALSE(p->isPlaying()) << "playOnAwake false is applied before the object wakes";
    EXPECT_EQ(p->bursts, (std::vector<ParticleBurst>{{0.25f, 12}}));
    EXPECT_EQ(p->shape, ParticleShape::Sphere);
    EXPECT_EQ(p->maxParticles, 99);
    EXPECT_EQ(p->startColor, (Color{1, 0, 0, 1}));
}

// Sharing is tested by comparing pointers, not values: two equal but separate materials would
// fail. It then checks that a private copy taken by one renderer affects neither the other copies
// nor the template.
TEST_F(RenderContent, CopiesOfATemplateShareOneMaterialUntilOneTakesItsOwn) {
    Write("prefabs/zombie.json",
          R"({"components": [{"type": "MeshRenderer", "material": [0.2, 0.6, 0.2]}]})");
    ASSERT_TRUE(Load(R"({"type": "MeshRenderer", "mesh": "Sphere"})"));
    ContentErrors errors;
    TemplateRef zombie = lib.Template("zombie", errors);
    ASSERT_TRUE(zombie) << (errors.empty() ? "" : errors.front().ToString());
    auto* a = scene.Instantiate(*zombie, {0, 0, 0}, Identity())->GetComponent<MeshRenderer>();
    auto* b = scene.Instantiate(*zombie, {1, 0, 0}, Identity())->GetComponent<MeshRenderer>();
    ASSERT_TRUE(a && b && a->sharedMaterial);
    EXPECT_EQ(a->sharedMaterial, b->sharedMaterial) << "one batch for the whole horde";
    EXPECT_EQ(a->sharedMaterial->color, (Color{0.2f, 0.6f, 0.2f, 1}))
        << "a colour is shorthand for a material";
    // The prefab names no mesh, so the default applies.
    EXPECT_EQ(a->mesh, PrimitiveMesh::Cube);
    EXPECT_EQ(Get<MeshRenderer>()->sharedMaterial, nullptr) << "no material written, none made";

    a->material().color = Color{1, 0, 0, 1};
    EXPECT_EQ(b->sharedMaterial->color, (Color{0.2f, 0.6f, 0.2f, 1}));
    // Instantiating once more after a has changed its colour shows that the template still hands
    // out the shared material, not the red copy.
    auto* c = scene.Instantiate(*zombie, {2, 0, 0}, Identity())->GetComponent<MeshRenderer>();
    EXPECT_EQ(c->sharedMaterial, b->sharedMaterial);
}

// Goes from the live material to JSON and back, then dumps a second time. The second dump must
// equal the first, so nothing is lost or altered by a round trip.
TEST_F(RenderContent, DumpedMaterialReadsBackTheSame) {
    ASSERT_TRUE(
        Load(R"({"type": "MeshRenderer", "material": {"name": "M", "color": [0.1, 0.2, 0.3, 0.4],
        "colors": {"_TintColor": [1, 1, 0], "_Rim": [0, 0, 1, 0.5]}}})"));
    auto* r = Get<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    const FieldInfo* field = ComponentRegistry::Get().Find("MeshRenderer")->FindField("material");
    ASSERT_NE(field, nullptr);
    const Json dumped = field->get(*r);
    // A copy by value, because the renderer's pointer is reset before the comparison.
    const Material original = *r->sharedMaterial;

    ContentErrors errors;
    // Starting from no material proves that the values compared below come from the dumped JSON,
    // not from what was there before.
    r->sharedMaterial.reset();
    ASSERT_TRUE(ContentLibrary::ApplyField(*r, "material", dumped, nullptr, errors));
    ASSERT_NE(r->sharedMaterial, nullptr);
    EXPECT_EQ(*r->sharedMaterial, original) << dumped.dump();
    EXPECT_EQ(field->get(*r), dumped);
    // The nullptr given as the value becomes JSON null, which takes the material away, and a
    // missing material dumps as null again.
    ASSERT_TRUE(ContentLibrary::ApplyField(*r, "material", nullptr, nullptr, errors));
    EXPECT_EQ(field->get(*r), Json(nullptr));
}

// One faulty component with the place and the text its error must have. The message is a fragment
// to be found anywhere in the full text, so wording around it may change.
struct BadCase {
    const char* what;
    const char* component;
    const char* pointer;  // below /objects/0/components/0
    const char* message;
};

TEST_F(RenderContent, BadValuesAreReportedWhereTheyAre) {
    // Each pointer leads to the value at fault, down to the index of the burst. Some faults show
    // only against another field or type: 1.5 is a valid time but lies beyond a duration of 1, and
    // 1e39 fits a double but exceeds the largest float, about 3.4e38.
    const BadCase cases[] = {
        {"unknown mesh", R"({"type": "MeshRenderer", "mesh": "Teapot"})", "/mesh",
         "unknown member \"Teapot\""},
        {"material of a wrong kind", R"({"type": "MeshRenderer", "material": "red"})", "/material",
         "expected a material"},
        {"unknown material field", R"({"type": "MeshRenderer", "material": {"colour": [1, 0, 0]}})",
         "/material/colour", "unknown material field"},
        {"short colour",
         R"({"type": "MeshRenderer", "material": {"colors": {"_TintColor": [1, 0]}}})",
         "/material/colors/_TintColor", ""},
        {"main colour twice",
         R"({"type": "MeshRenderer", "material": {"color": [1, 0, 0], "colors": {"_Color": [0, 1, 0]}}})",
         "/material/colors/_Color", "given twice"},
        {"instancing not a flag",
         R"({"type": "MeshRenderer", "material": {"enableInstancing": 1}})",
         "/material/enableInstancing", "expected true or false"},
        {"negative burst", R"({"type": "ParticleSystem", "bursts": [{"time": 0, "count": -2}]})",
         "/bursts/0/count", "0 or more"},
        {"burst time past a float",
         R"({"type": "ParticleSystem", "bursts": [{"time": 1e39, "count": 2}]})", "/bursts/0/time",
         "out of range of a 32-bit float"},
        {"burst time not a number",
         R"({"type": "ParticleSystem", "bursts": [{"time": "soon", "count": 2}]})",
         "/bursts/0/time", "0 or more, got a string"},
        {"burst field typo", R"({"type": "ParticleSystem", "bursts": [{"time": 0, "cuont": 2}]})",
         "/bursts/0/cuont", "unknown burst field"},
        {"burst after the cycle",
         R"({"type": "ParticleSystem", "duration": 1, "bursts": [{"time": 1.5, "count": 2}]})",
         "/bursts/0/time", "never fires"},
        {"zero lifetime", R"({"type": "ParticleSystem", "startLifetime": 0})", "/startLifetime",
         "above 0"},
        {"unknown light type", R"({"type": "Light", "lightType": "Area"})", "/lightType", "Area"},
        {"flat camera", R"({"type": "Camera", "fieldOfView": 0})", "/fieldOfView",
         "between 0 and 180"},
        {"far before near", R"({"type": "Camera", "nearClipPlane": 5, "farClipPlane": 2})",
         "/farClipPlane", "beyond nearClipPlane"},
    };
    for (const BadCase& c : cases) {
        Write("scenes/Bad.json",
              std::string(R"({"objects": [{"components": [)") + c.component + "]}]}");
        // A new library for each case, since Bad.json is rewritten under the same name and nothing
        // from the previous case may carry over.
        ContentLibrary fresh(dir);
        ContentErrors errors;
        EXPECT_EQ(fresh.SceneByName("Bad", errors), nullptr) << c.what;
        // Stops the test here if no error came, because calling front on an empty list is
        // undefined.
        ASSERT_FALSE(errors.empty()) << c.what;
        // Only the first error is compared, so a case may report more after it.
        EXPECT_EQ(errors.front().pointer, std::string("/objects/0/components/0") + c.pointer)
            << c.what;
        EXPECT_NE(errors.front().message.find(c.message), std::string::npos)
            << c.what << ": " << errors.front().message;
    }
}

// A value a burst's message quotes is cut short: content can make it any size or depth, and
// the message is built without recursing into it.
TEST_F(RenderContent, BurstMessagesQuoteAShortExcerptOfTheValue) {
    ASSERT_TRUE(Load(R"({"type": "ParticleSystem"})"));
    auto* p = Get<ParticleSystem>();
    ASSERT_NE(p, nullptr);
    // Built in place and moved, never copied: a copy of the deep value would recurse too.
    Json deep = Json::array();
    // Points at the innermost array, so each turn nests one level deeper without walking down from
    // the top. The loop starts at 1 because deep itself is the first of the 100000 levels.
    Json* at = &deep;
    for (int i = 1; i < 100000; ++i)
        at = &at->emplace_back(Json::array());
    Json counts[] = {Json(std::string(100000, 'z')), std::move(deep)};
    // Taken by non-const reference so that each value can be moved into its burst below.
    for (Json& count : counts) {
        ContentErrors errors;
        Json bursts = Json::array();
        Json& burst = bursts.emplace_back(Json::object());
        burst["time"] = 0;
        burst["count"] = std::move(count);
        EXPECT_FALSE(ContentLibrary::ApplyField(*p, "bursts", bursts, &lib, errors));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].pointer, "/bursts/0/count");
        // The values are a string of 100000 characters and an array of 100000 levels. A message
        // under 200 characters cannot hold either whole, and the dots show the reader it was cut.
        EXPECT_LT(errors[0].message.size(), 200u);
        EXPECT_NE(errors[0].message.find("..."), std::string::npos) << errors[0].message;
    }
}

}  // namespace
