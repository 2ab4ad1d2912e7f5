// Content that a careless edit or a fuzzer can write: every case must end as a content error
// naming the file and the JSON pointer, never as a crash or a silently wrong value.
#include <gtest/gtest.h>

#include "TestContent.h"
#include "platform/content/Excerpt.h"
#include "platform/content/JsonReader.h"

using namespace horde;
using namespace horde::testing;

namespace {

std::string Repeat(const std::string& s, size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i)
        out += s;
    return out;
}

// A value nested `depth` arrays deep, built without parsing.
Json DeepArray(size_t depth) {
    Json j = Json::array();
    Json* at = &j;
    for (size_t i = 1; i < depth; ++i) {
        at->push_back(Json::array());
        at = &at->back();
    }
    return j;
}

// A scene of one object whose children nest `depth` objects deep in all.
std::string ChildrenScene(size_t depth) {
    return R"({"objects": [)" + Repeat(R"({"children": [)", depth - 1) + "{}" +
           Repeat("]}", depth - 1) + "]}";
}

std::string ChildrenPointer(size_t depth) {
    return "/objects/0" + Repeat("/children/0", depth - 1);
}

std::string Joined(const ContentErrors& errors) {
    std::string all;
    for (auto& e : errors)
        all += e.ToString() + "\n";
    return all;
}

class HardeningTest : public ::testing::Test {
  protected:
    void SetUp() override { RegisterTestTypes(); }
    std::string File(const std::string& rel) const { return (content.dir() / rel).string(); }
    TempContent content;
};

// The template compiled in one call; the scene that checks its reference in another.
TEST_F(HardeningTest, TemplateReferenceTheSceneCannotResolveIsAnErrorOfTheScene) {
    content.Write("prefabs/t.json",
                  R"({"components": [{"type": "Gadget", "target": {"ref": "/Nope"}}]})");
    content.Write("scenes/S.json", R"({"objects": [{"prefab": "t"}]})");
    ContentLibrary lib(content.dir());
    ContentErrors tErrors;
    ASSERT_NE(lib.Template("t", tErrors), nullptr) << Joined(tErrors);
    ContentErrors errors;
    EXPECT_EQ(lib.SceneByName("S", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u) << Joined(errors);
    EXPECT_EQ(errors[0].file, File("prefabs/t.json"));
    EXPECT_EQ(errors[0].pointer, "/components/0/target");
    EXPECT_NE(errors[0].message.find("dangling reference: no object \"/Nope\""), std::string::npos)
        << errors[0].message;
    EXPECT_NE(errors[0].message.find(File("scenes/S.json")), std::string::npos)
        << errors[0].message;
    EXPECT_EQ(Joined(lib.CheckAll()), Joined(errors));
}

struct NumberCase {
    const char* components;  // the scene's one component
    const char* pointer;
    const char* message;
};

TEST_F(HardeningTest, NumbersBeyondTheirRangeAreErrors) {
    const NumberCase cases[] = {
        {R"({"type": "Gadget", "speed": 1e999})", "/objects/0/components/0/speed",
         "number out of range"},
        {R"({"type": "Gadget", "speed": -1e999})", "/objects/0/components/0/speed",
         "number out of range"},
        {R"({"type": "Gadget", "steps": [1, 1e999]})", "/objects/0/components/0/steps/1",
         "number out of range"},
        {R"({"type": "Gadget", "speed": 3.5e38})", "/objects/0/components/0/speed",
         "out of range of a 32-bit float"},
        {R"({"type": "Gadget", "offset": [0, -1e300, 0]})", "/objects/0/components/0/offset/1",
         "out of range of a 32-bit float"},
        {R"({"type": "Gadget", "count": 4294967296})", "/objects/0/components/0/count",
         "integer out of range"},
        {R"({"type": "Gadget", "count": 1e300})", "/objects/0/components/0/count",
         "integer out of range"},
        {R"({"type": "Gadget", "count": -2147483649})", "/objects/0/components/0/count",
         "integer out of range"},
    };
    for (const NumberCase& c : cases) {
        content.Write("scenes/N.json",
                      std::string(R"({"objects": [{"components": [)") + c.components + "]}]}");
        ContentLibrary lib(content.dir());
        const ContentErrors errors = lib.CheckAll();
        ASSERT_EQ(errors.size(), 1u) << c.components << "\n" << Joined(errors);
        EXPECT_EQ(errors[0].file, File("scenes/N.json")) << c.components;
        EXPECT_EQ(errors[0].pointer, c.pointer) << c.components;
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos)
            << c.components << ": " << errors[0].message;
    }
    // The edges of each range still load.
    content.Write("scenes/N.json", R"({"objects": [{"components": [{"type": "Gadget",
        "speed": 3.4e38, "offset": [-3.4e38, 1e-50, 0], "count": -2147483648}]}]})");
    ContentLibrary lib(content.dir());
    EXPECT_EQ(Joined(lib.CheckAll()), "");
}

TEST_F(HardeningTest, NumberOverflowInAnyContentFileIsAnError) {
    content.Write("prefabs/p.json", R"({"position": [0, 0, 1e999]})");
    std::filesystem::create_directories(content.dir() / "animations");
    content.Write("animations/a.json", R"({"length": -1e999})");
    ContentLibrary lib(content.dir());
    ContentErrors errors;
    EXPECT_EQ(lib.Template("p", errors), nullptr);
    EXPECT_FALSE(lib.ReadJson("animations/a.json", errors));
    ASSERT_EQ(errors.size(), 2u) << Joined(errors);
    EXPECT_EQ(errors[0].ToString(), File("prefabs/p.json") +
                                        ": /position/2: invalid JSON at line 1, column 21: number "
                                        "out of range: 1e999");
    EXPECT_EQ(errors[1].ToString(), File("animations/a.json") +
                                        ": /length: invalid JSON at line 1, column 12: number out "
                                        "of range: -1e999");
}

TEST_F(HardeningTest, ChildrenNestedTooDeepAreAnError) {
    const size_t limit = ContentLibrary::kMaxObjectDepth;
    content.Write("scenes/Deep.json", ChildrenScene(limit));
    content.Write("scenes/TooDeep.json", ChildrenScene(limit + 1));
    ContentLibrary lib(content.dir());
    ContentErrors errors;
    {
        // At the limit the tree is built, run and torn down like any other.
        Scene scene;
        scene.SetSceneSource(lib.SceneSource());
        ASSERT_TRUE(scene.LoadNow("Deep"));
        scene.Frame(1 / 60.0f);
        EXPECT_NE(scene.FindByPath("/Object" + Repeat("/Object", limit - 1)), nullptr);
    }
    EXPECT_EQ(lib.SceneByName("TooDeep", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, File("scenes/TooDeep.json"));
    EXPECT_EQ(errors[0].pointer, ChildrenPointer(limit + 1));
    EXPECT_NE(errors[0].message.find("objects nest deeper than " + std::to_string(limit)),
              std::string::npos)
        << errors[0].message;

    // Far deeper than the stack could walk: the JSON itself is refused.
    content.Write("scenes/Abyss.json", ChildrenScene(8000));
    ContentLibrary fresh(content.dir());
    errors.clear();
    EXPECT_EQ(fresh.SceneByName("Abyss", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, File("scenes/Abyss.json"));
    EXPECT_EQ(errors[0].pointer.rfind("/objects/0/children/0/children/0", 0), 0u);
    EXPECT_NE(errors[0].message.find("nest deeper than"), std::string::npos) << errors[0].message;
}

TEST_F(HardeningTest, TemplatesCannotStackObjectsPastTheLimit) {
    const size_t limit = ContentLibrary::kMaxObjectDepth;
    // The template is within the limit by itself; placed two levels down it is not.
    content.Write("prefabs/tall.json",
                  Repeat(R"({"children": [)", limit - 1) + "{}" + Repeat("]}", limit - 1));
    content.Write("scenes/S.json", R"({"objects": [{"children": [{"prefab": "tall"}]}]})");
    ContentLibrary lib(content.dir());
    ContentErrors errors;
    EXPECT_NE(lib.Template("tall", errors), nullptr) << Joined(errors);
    EXPECT_EQ(lib.SceneByName("S", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u) << Joined(errors);
    EXPECT_EQ(errors[0].file, File("scenes/S.json"));
    EXPECT_EQ(errors[0].pointer, "/objects/0/children/0/prefab");
    EXPECT_NE(errors[0].message.find("objects nest deeper than " + std::to_string(limit)),
              std::string::npos)
        << errors[0].message;
}

TEST_F(HardeningTest, ValuesNestedFarTooDeepAreErrorsAnywhere) {
    const std::string deep = Repeat("[", 100000) + Repeat("]", 100000);
    const struct {
        const char* file;
        std::string text;
        const char* pointer;
    } cases[] = {
        {"scenes/Field.json",
         R"({"objects": [{"components": [{"type": "Gadget", "offset": )" + deep + "}]}]}",
         "/objects/0/components/0/offset"},
        {"scenes/Whole.json", deep, ""},
        {"prefabs/key.json", R"({"name": )" + deep + "}", "/name"},
    };
    for (auto& c : cases) {
        content.Write(c.file, c.text);
        ContentLibrary lib(content.dir());
        const ContentErrors errors = lib.CheckAll();
        ASSERT_EQ(errors.size(), 1u) << c.file;
        EXPECT_EQ(errors[0].file, File(c.file));
        EXPECT_EQ(errors[0].pointer.rfind(c.pointer, 0), 0u) << errors[0].pointer.substr(0, 80);
        EXPECT_NE(errors[0].message.find("values nest deeper than"), std::string::npos)
            << errors[0].message;
        std::filesystem::remove(content.dir() / c.file);
    }
}

TEST_F(HardeningTest, MessagesQuoteAShortExcerptOfTheValue) {
    Scene scene;
    Object& o = scene.CreateObject("o");
    auto& g = static_cast<Gadget&>(o.AddComponent(ComponentRegistry::Get().Find("Gadget")->create(),
                                                  DetectHooks<Gadget>(), "Gadget"));
    // Built in memory, so no parser limit stands between the value and the message.
    const struct {
        const char* field;
        Json value;
    } cases[] = {
        {"offset", DeepArray(100000)},
        {"target", Json{{"ref", 1}, {"x", DeepArray(100000)}}},
        {"spawn", Json{{"prefab", DeepArray(100000)}}},
        {"mood", Json(std::string(100000, 'z'))},
    };
    for (auto& c : cases) {
        ContentErrors errors;
        EXPECT_FALSE(ContentLibrary::ApplyField(g, c.field, c.value, nullptr, errors));
        ASSERT_EQ(errors.size(), 1u) << c.field;
        EXPECT_LT(errors[0].message.size(), 200u) << c.field;
        EXPECT_NE(errors[0].message.find("..."), std::string::npos) << errors[0].message;
    }
}

TEST(ExcerptTest, ShortValuesAsWrittenLongOnesCut) {
    const struct {
        Json value;
        std::string expect;
    } cases[] = {
        {Json::parse(R"([1, 2.5, "a\"b\n", true, null, {"k": []}])"),
         R"([1,2.5,"a\"b\n",true,null,{"k":[]}])"},
        {Json::parse(R"({"ref": "../B", "component": "Gadget"})"),
         R"({"component":"Gadget","ref":"../B"})"},
        {Json(std::string(60, 'x')), "\"" + std::string(kExcerptLength - 1, 'x') + "..."},
        {DeepArray(100000), std::string(kExcerptLength, '[') + "..."},
        {Json("\xC3\xA9\xC3\xA9"), "\"\xC3\xA9\xC3\xA9\""},
    };
    for (auto& c : cases)
        EXPECT_EQ(Excerpt(c.value), c.expect);
    // A cut never splits a character.
    const std::string accents = Excerpt(Json(Repeat("\xC3\xA9", 40)));
    EXPECT_EQ(accents, "\"" + Repeat("\xC3\xA9", (kExcerptLength - 1) / 2) + "...");
    EXPECT_EQ(TextExcerpt(std::string(100, 'y')), std::string(kExcerptLength, 'y') + "...");
    EXPECT_EQ(TextExcerpt("short"), "short");
}

TEST_F(HardeningTest, CheckListsValidationErrorsBesideFieldErrors) {
    content.Write(
        "scenes/V.json",
        R"({"objects": [{"components": [{"type": "Gadget", "count": "x", "speed": -1}]}]})");
    ContentLibrary lib(content.dir());
    const std::string all = Joined(lib.CheckAll());
    EXPECT_NE(all.find("/objects/0/components/0/count: expected an integer"), std::string::npos)
        << all;
    EXPECT_NE(all.find("/objects/0/components/0/speed: must not be negative"), std::string::npos)
        << all;
}

TEST(JsonReaderTest, ParsesContentAsBeforeAndSaysWhereItStops) {
    JsonParseError error;
    auto ok = ParseJson(R"({"b": [1, {"c": null}], "a": -0.5, "a": 7, "u": 18446744073709551615})",
                        error);
    ASSERT_TRUE(ok);
    EXPECT_EQ(*ok, Json::parse(R"({"b": [1, {"c": null}], "a": 7, "u": 18446744073709551615})"));
    EXPECT_TRUE((*ok)["u"].is_number_unsigned());

    EXPECT_FALSE(ParseJson(R"({"a": [1, 2, 1e400]})", error));
    EXPECT_EQ(error.kind, JsonParseError::Kind::Range);
    EXPECT_EQ(error.pointer, "/a/2");
    EXPECT_FALSE(ParseJson(R"({"a~/b": {"x": ,}})", error));
    EXPECT_EQ(error.kind, JsonParseError::Kind::Syntax);
    EXPECT_EQ(error.pointer, "");
    const std::string nested = Repeat("[", kMaxJsonDepth) + Repeat("]", kMaxJsonDepth);
    EXPECT_TRUE(ParseJson(nested, error));
    EXPECT_FALSE(ParseJson("{\"a~/b\": " + Repeat("[", kMaxJsonDepth) + "}", error));
    EXPECT_EQ(error.kind, JsonParseError::Kind::Depth);
    EXPECT_EQ(error.pointer, "/a~0~1b" + Repeat("/0", kMaxJsonDepth - 1));
}

}  // namespace
