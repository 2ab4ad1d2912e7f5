// Content that a careless edit or a fuzzer can write: every case must end as a content error
// naming the file and the JSON pointer, never as a crash or a silently wrong value.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "TestContent.h"
#include "platform/content/Compiled.h"
#include "platform/content/Excerpt.h"
#include "platform/content/JsonReader.h"

using namespace horde;
using namespace horde::testing;

namespace {

// A count of 0 gives an empty string, which the callers use: a nesting of one level asks for depth
// - 1 = 0 wrappers.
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
    // The outermost array already counts as one level, so the loop starts at 1: a depth of 3 adds
    // two arrays and gives [[[]]]. The pointer stays valid because each array receives a single
    // element, so nothing is moved after its address is taken.
    for (size_t i = 1; i < depth; ++i) {
        at->push_back(Json::array());
        at = &at->back();
    }
    return j;
}

// A scene of one object whose children nest `depth` objects deep in all.
std::string ChildrenScene(size_t depth) {
    // The depth must be at least 1, as depth - 1 is unsigned and would wrap round. A depth of 3
    // opens two "children" lists around the innermost {} and closes both again, all inside the one
    // "objects" list.
    return R"({"objects": [)" + Repeat(R"({"children": [)", depth - 1) + "{}" +
           Repeat("]}", depth - 1) + "]}";
}

// The JSON pointer of the innermost object of ChildrenScene(depth): a depth of 3 gives
// /objects/0/children/0/children/0. The two must keep the same nesting, or the expected pointers
// no longer match the written scenes.
std::string ChildrenPointer(size_t depth) {
    return "/objects/0" + Repeat("/children/0", depth - 1);
}

// One line per error, each with its newline, so an empty list gives "" and comparing with ""
// asserts that there are no errors. Expected texts compared with the whole result must end in a
// newline too.
std::string Joined(const ContentErrors& errors) {
    std::string all;
    for (auto& e : errors)
        all += e.ToString() + "\n";
    return all;
}

// googletest builds a new fixture for each test, so each one has its own content folder. The types
// are registered before the test body, since the JSON names "Gadget" by its string. File() gives
// the full path in the form in which errors carry it.
class HardeningTest : public ::testing::Test {
  protected:
    void SetUp() override { RegisterTestTypes(); }
    std::string File(const std::string& rel) const { return (content.dir() / rel).string(); }
    TempContent content;
};

// The template compiled in one call; the scene that checks its reference in another.
TEST_F(HardeningTest, TemplateReferenceTheSceneCannotResolveIsAnErrorOfTheScene) {
    // An absolute reference starts at the root of a scene, and a template compiled by itself has
    // no scene to look in. So the compilation below succeeds, and the reference is checked only
    // when the scene places the template.
    content.Write("prefabs/t.json",
                  R"({"components": [{"type": "Gadget", "target": {"ref": "/Nope"}}]})");
    content.Write("scenes/S.json", R"({"objects": [{"prefab": "t"}]})");
    ContentLibrary lib(content.dir());
    ContentErrors tErrors;
    ASSERT_NE(lib.Template("t", tErrors), nullptr) << Joined(tErrors);
    ContentErrors errors;
    EXPECT_EQ(lib.SceneByName("S", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u) << Joined(errors);
    // The error lies where the reference is written, in the template and with a pointer into the
    // template. The message adds the scene's path, because the same template may resolve in
    // another scene.
    EXPECT_EQ(errors[0].file, File("prefabs/t.json"));
    EXPECT_EQ(errors[0].pointer, "/components/0/target");
    EXPECT_NE(errors[0].message.find("dangling reference: no object \"/Nope\""), std::string::npos)
        << errors[0].message;
    EXPECT_NE(errors[0].message.find(File("scenes/S.json")), std::string::npos)
        << errors[0].message;
    // The full check must give exactly the same single line: the template is no error by itself,
    // and its reference is not reported a second time.
    EXPECT_EQ(Joined(lib.CheckAll()), Joined(errors));
}

// Each case must give exactly one error, with this exact pointer; the message needs only to
// contain the given text.
struct NumberCase {
    const char* components;  // the scene's one component
    const char* pointer;
    const char* message;
};

TEST_F(HardeningTest, NumbersBeyondTheirRangeAreErrors) {
    // The cases fail at different steps. 1e999 does not fit even a double, so the number cannot be
    // read at all. 3.5e38 and -1e300 are good doubles but lie beyond the largest float, about
    // 3.4028e38. 4294967296 is 2^32, which would become 0 if it were cut to 32 bits, and
    // -2147483649 is one below the lowest 32-bit integer.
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
        // The file is rewritten under the same name for each case, so each case reads it through a
        // new library.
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
    // 3.4e38 is just below the largest float and -2147483648 is the lowest 32-bit integer. 1e-50
    // is too small for a float, but losing a tiny value to zero is accepted; only overflow is an
    // error.
    ContentLibrary lib(content.dir());
    EXPECT_EQ(Joined(lib.CheckAll()), "");
}

TEST_F(HardeningTest, NumberOverflowInAnyContentFileIsAnError) {
    content.Write("prefabs/p.json", R"({"position": [0, 0, 1e999]})");
    std::filesystem::create_directories(content.dir() / "animations");
    content.Write("animations/a.json", R"({"length": -1e999})");
    ContentLibrary lib(content.dir());
    // Both calls append to this one list, so the errors stand in the order of the calls: the
    // template first, then the animation.
    ContentErrors errors;
    EXPECT_EQ(lib.Template("p", errors), nullptr);
    EXPECT_FALSE(lib.ReadJson("animations/a.json", errors));
    ASSERT_EQ(errors.size(), 2u) << Joined(errors);
    // The column is where the number begins, not where reading stopped: in {"position": [0, 0,
    // 1e999]} the digit 1 is the 21st character. In the animation file the minus sign is the 12th.
    EXPECT_EQ(errors[0].ToString(), File("prefabs/p.json") +
                                        ": /position/2: invalid JSON at line 1, column 21: number "
                                        "out of range: 1e999");
    EXPECT_EQ(errors[1].ToString(), File("animations/a.json") +
                                        ": /length: invalid JSON at line 1, column 12: number out "
                                        "of range: -1e999");
}

TEST_F(HardeningTest, AContentFileThatIsNoRegularFileIsAnErrorNotAWait) {
    // A FIFO blocked the read in its open, for ever (no writer comes).
    ASSERT_EQ(mkfifo(File("scenes/S.json").c_str(), 0600), 0);
    std::filesystem::create_directories(content.dir() / "prefabs/t.json");
    // The FIFO is listed by the check, while the folder named t.json is not: it becomes an error
    // only when a template of that name is asked for. In both lines the lone / stands for the file
    // as a whole.
    ContentLibrary lib(content.dir());
    EXPECT_EQ(Joined(lib.CheckAll()),
              File("scenes/S.json") + ": /: cannot read the file: not a regular file\n");
    ContentErrors errors;
    EXPECT_EQ(lib.Template("t", errors), nullptr);
    EXPECT_EQ(Joined(errors),
              File("prefabs/t.json") + ": /: cannot read the file: a folder, not a file\n");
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
        // Objects without a name are called "Object", so the path has one part per level: the
        // first plus limit - 1 more. Finding it shows that the innermost object was really built.
        EXPECT_NE(scene.FindByPath("/Object" + Repeat("/Object", limit - 1)), nullptr);
    }
    EXPECT_EQ(lib.SceneByName("TooDeep", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, File("scenes/TooDeep.json"));
    // The pointer names the first object past the limit, here the innermost one, at level limit +
    // 1.
    EXPECT_EQ(errors[0].pointer, ChildrenPointer(limit + 1));
    EXPECT_NE(errors[0].message.find("objects nest deeper than " + std::to_string(limit)),
              std::string::npos)
        << errors[0].message;

    // Far deeper than the stack could walk: the JSON itself is refused.
    content.Write("scenes/Abyss.json", ChildrenScene(8000));
    // Each level of children costs two JSON levels, an object and an array, so 8000 objects make
    // about 16,000 nested values.
    ContentLibrary fresh(content.dir());
    // Loading appends to the list it is given, so without this the error of TooDeep would be
    // counted again below.
    errors.clear();
    EXPECT_EQ(fresh.SceneByName("Abyss", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, File("scenes/Abyss.json"));
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix. The full pointer depends on where the JSON limit stops the reader.
    EXPECT_EQ(errors[0].pointer.rfind("/objects/0/children/0/children/0", 0), 0u);
    EXPECT_NE(errors[0].message.find("nest deeper than"), std::string::npos) << errors[0].message;
}

TEST_F(HardeningTest, TemplatesCannotStackObjectsPastTheLimit) {
    const size_t limit = ContentLibrary::kMaxObjectDepth;
    // The template is within the limit by itself; placed two levels down it is not.
    content.Write("prefabs/tall.json",
                  Repeat(R"({"children": [)", limit - 1) + "{}" + Repeat("]}", limit - 1));
    // The object at /objects/0 is level 1 and its child, which becomes the template's root, is
    // level 2. The template is limit levels tall, so its innermost object would sit at level limit
    // + 1.
    content.Write("scenes/S.json", R"({"objects": [{"children": [{"prefab": "tall"}]}]})");
    ContentLibrary lib(content.dir());
    ContentErrors errors;
    EXPECT_NE(lib.Template("tall", errors), nullptr) << Joined(errors);
    EXPECT_EQ(lib.SceneByName("S", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u) << Joined(errors);
    // The template compiles by itself, so the error belongs to the scene and points at the key
    // that places it.
    EXPECT_EQ(errors[0].file, File("scenes/S.json"));
    EXPECT_EQ(errors[0].pointer, "/objects/0/children/0/prefab");
    EXPECT_NE(errors[0].message.find("objects nest deeper than " + std::to_string(limit)),
              std::string::npos)
        << errors[0].message;
}

// Pads to five digits, so names sort in the order of their numbers: 7 gives t00007 and 1487 gives
// t01487. The min keeps the unsigned subtraction from wrapping when a number has more than five
// digits.
std::string TemplateName(size_t i) {
    const std::string digits = std::to_string(i);
    return "t" + std::string(5 - std::min<size_t>(5, digits.size()), '0') + digits;
}

// Writes templates t00000 ... t<n-1>, each using the next through `link` (the last empty).
void WriteChain(const TempContent& content, size_t n, std::string (*link)(const std::string& next),
                bool ring = false) {
    for (size_t i = 0; i < n; ++i) {
        // With n = 3 the files are t00000 using t00001, t00001 using t00002, and t00002 as an
        // empty object. With ring set, the last one uses t00000 instead, so no file ends the
        // chain.
        const bool last = i + 1 == n;
        content.Write("prefabs/" + TemplateName(i) + ".json",
                      last && !ring ? "{}" : link(TemplateName(last ? 0 : i + 1)));
    }
}

// The next template becomes this object itself, so a chain of these stays one object deep however
// long it is. Only the limit on template nesting can stop it.
std::string AtRoot(const std::string& next) {
    return R"({"prefab": ")" + next + R"("})";
}
// Here the template is the value of a component's field and is not placed as a child, but
// compiling the field still needs the other template.
std::string InAField(const std::string& next) {
    return R"({"components": [{"type": "Gadget", "spawn": {"prefab": ")" + next + R"("}}]})";
}
// Places two full copies of the next template under one root, so the size of a template is 1 plus
// twice that of the next.
std::string TwiceAsChildren(const std::string& next) {
    return R"({"children": [{"prefab": ")" + next + R"("}, {"prefab": ")" + next + R"("}]})";
}

// A template's compilation compiles the templates it uses inside itself: a chain of them is
// a recursion however shallow each one is, and its depth is the template's own, wherever it
// is asked for from.
TEST_F(HardeningTest, TemplateChainsGoNoDeeperThanTheLimit) {
    const size_t limit = ContentLibrary::kMaxTemplateDepth;
    for (auto link : {AtRoot, InAField}) {
        SCOPED_TRACE(link(""));
        // Each form of link gets its own folder, since both write files of the same names.
        TempContent chain;
        WriteChain(chain, limit + 1, link);  // t00000 goes limit + 1 deep, t00001 limit
        // Both orders must give the same result. Asked for first, the failing t00000 must not
        // leave t00001 marked as too deep. Asked for second, t00000 must count the whole depth of
        // t00001, though that one is already compiled.
        for (const bool topFirst : {false, true}) {
            ContentLibrary lib(chain.dir());
            ContentErrors inner, top;
            if (topFirst) {
                EXPECT_EQ(lib.Template(TemplateName(0), top), nullptr);
            }
            EXPECT_NE(lib.Template(TemplateName(1), inner), nullptr) << Joined(inner);
            if (!topFirst) {
                EXPECT_EQ(lib.Template(TemplateName(0), top), nullptr);
            }
            ASSERT_EQ(top.size(), 1u) << Joined(top);
            EXPECT_EQ(top[0].file, (chain.dir() / "prefabs/t00000.json").string());
            // The empty pointer means the template as a whole: its total depth is at fault, not
            // one key in it.
            EXPECT_EQ(top[0].pointer, "");
            EXPECT_NE(top[0].message.find("templates nest deeper than " + std::to_string(limit) +
                                          " levels"),
                      std::string::npos)
                << top[0].message;
        }
    }
}

TEST_F(HardeningTest, ChainsFarLongerThanTheStackHoldsAreErrorsNotCrashes) {
    const size_t limit = ContentLibrary::kMaxTemplateDepth;
    // Each file compiled once: the whole check takes time in proportion to the chain.
    WriteChain(content, 2000, AtRoot);
    content.Write("scenes/S.json", R"({"objects": [{"prefab": "t00000"}]})");
    ContentLibrary lib(content.dir());
    const ContentErrors errors = lib.CheckAll();
    // t00000 ... t01487 go deeper than the limit, and the scene through them. The first says
    // where its compilation stopped; the others name the first cause, not every link.
    ASSERT_EQ(errors.size(), 2000 - limit + 1) << errors.front().ToString();
    // Starting at t00000, the files up to t00511 fill the 512 levels and t00512 would be the
    // 513th. The file name in the expected message is written out, so it has to change together
    // with the limit.
    EXPECT_EQ(errors[0].file, File("prefabs/t00000.json"));
    EXPECT_EQ(errors[0].pointer, "");
    EXPECT_NE(errors[0].message.find("templates nest deeper than " + std::to_string(limit) +
                                     " levels on the way to " + File("prefabs/t00512.json")),
              std::string::npos)
        << errors[0].message;
    // From the second file on, the error sits at the link to the next template, since that one has
    // already failed.
    EXPECT_EQ(errors[1].file, File("prefabs/t00001.json"));
    EXPECT_EQ(errors[1].pointer, "/prefab");
    // A message that repeated the message of the next link would grow along the chain; the bound
    // shows that its length does not depend on the number of links.
    for (const ContentError& e : errors)
        EXPECT_LT(e.message.size(), 400u) << e.ToString();
    EXPECT_EQ(errors.back().file, File("scenes/S.json"));

    // A loop too long to see in one compilation fails as deep, every file of it.
    TempContent ring;
    // The loop is 100 files longer than the limit, so compilation reaches the limit before it
    // comes back to the file where it began. The error is therefore about depth, whichever file is
    // the start.
    WriteChain(ring, limit + 100, AtRoot, true);
    const ContentErrors loop = ContentLibrary(ring.dir()).CheckAll();
    ASSERT_EQ(loop.size(), limit + 100);
    for (const ContentError& e : loop)
        EXPECT_NE(e.message.find("templates nest deeper than"), std::string::npos) << e.ToString();
}

// Each template placed is copied where it is placed: one placing the next twice doubles with
// every link, and the object limit stops it before memory runs out.
TEST_F(HardeningTest, TemplatesThatDoubleWithEveryLinkStopAtTheObjectLimit) {
    // The counts and file numbers below are worked out for this limit. Changing it stops the build
    // here, so that they are worked out again.
    static_assert(ContentLibrary::kMaxObjects == 65536);
    // t00016 is one object, t000k holds 2^(17 - k) - 1: t00001 65,535, t00000 131,071.
    WriteChain(content, 17, TwiceAsChildren);
    ContentLibrary lib(content.dir());
    ContentErrors errors;
    const TemplateRef below = lib.Template("t00001", errors);
    ASSERT_NE(below, nullptr) << Joined(errors);
    EXPECT_EQ(static_cast<const CompiledTree&>(*below).objects(), 65535u);
    EXPECT_EQ(lib.Template("t00000", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u) << Joined(errors);
    EXPECT_EQ(errors[0].file, File("prefabs/t00000.json"));
    // The root and the first copy make 1 + 65,535 = 65,536 objects, exactly the limit and still
    // allowed. The second copy goes beyond it, so the error points at child 1.
    EXPECT_EQ(errors[0].pointer, "/children/1/prefab");
    EXPECT_NE(errors[0].message.find("more than 65536 objects"), std::string::npos)
        << errors[0].message;

    // Forty links would be a trillion objects: t00000 ... t00023 are too large.
    TempContent bomb;
    WriteChain(bomb, 40, TwiceAsChildren);
    // A set of files, so that several errors in one file count once. In this chain template k
    // holds 2^(40 - k) - 1 objects: t00024 has 65,535 and fits, t00023 has 131,071 and does not,
    // which leaves the 24 files from 0 to 23.
    std::set<std::string> tooLarge;
    for (const ContentError& e : ContentLibrary(bomb.dir()).CheckAll())
        tooLarge.insert(e.file);
    EXPECT_EQ(tooLarge.size(), 24u);
    EXPECT_EQ(tooLarge.count((bomb.dir() / "prefabs/t00023.json").string()), 1u);
    EXPECT_EQ(tooLarge.count((bomb.dir() / "prefabs/t00024.json").string()), 0u);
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
        // Only the start of the pointer is compared, because the rest is a long run of /0 down to
        // the level where reading stopped. The output on failure is cut for the same reason.
        EXPECT_EQ(errors[0].pointer.rfind(c.pointer, 0), 0u) << errors[0].pointer.substr(0, 80);
        EXPECT_NE(errors[0].message.find("values nest deeper than"), std::string::npos)
            << errors[0].message;
        // The next case expects exactly one error from the whole folder, so this bad file has to
        // go first.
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
    // Each value is wrong for its field and far too long to print whole. The message must stay
    // under 200 characters and show by "..." that the value was cut.
    for (auto& c : cases) {
        ContentErrors errors;
        EXPECT_FALSE(ContentLibrary::ApplyField(g, c.field, c.value, nullptr, errors));
        ASSERT_EQ(errors.size(), 1u) << c.field;
        EXPECT_LT(errors[0].message.size(), 200u) << c.field;
        EXPECT_NE(errors[0].message.find("..."), std::string::npos) << errors[0].message;
    }
}

TEST(ExcerptTest, ShortValuesAsWrittenLongOnesCut) {
    // Values are written without spaces and with object keys sorted, so "component" comes before
    // "ref". The opening quote counts towards the length, which leaves kExcerptLength - 1 letters
    // of the long string, and a cut string gets no closing quote.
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
    // The length is counted in bytes and this character takes two. If 39 bytes were left after the
    // quote, 19 characters would fit and the odd byte would stay unused.
    EXPECT_EQ(accents, "\"" + Repeat("\xC3\xA9", (kExcerptLength - 1) / 2) + "...");
    // Plain text gets no quotes, so the whole length is there for its characters.
    EXPECT_EQ(TextExcerpt(std::string(100, 'y')), std::string(kExcerptLength, 'y') + "...");
    EXPECT_EQ(TextExcerpt("short"), "short");
}

// The wrong type of "count" must not keep validation from looking at "speed", so that one run of
// the check shows both mistakes.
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
    // Of the two "a" keys the later one wins. The value of "u" is 2^64 - 1, which fits only an
    // unsigned 64-bit integer, hence the check of its type below.
    EXPECT_EQ(*ok, Json::parse(R"({"b": [1, {"c": null}], "a": 7, "u": 18446744073709551615})"));
    EXPECT_TRUE((*ok)["u"].is_number_unsigned());

    EXPECT_FALSE(ParseJson(R"({"a": [1, 2, 1e400]})", error));
    EXPECT_EQ(error.kind, JsonParseError::Kind::Range);
    EXPECT_EQ(error.pointer, "/a/2");
    EXPECT_FALSE(ParseJson(R"({"a~/b": {"x": ,}})", error));
    EXPECT_EQ(error.kind, JsonParseError::Kind::Syntax);
    // A syntax error carries no pointer, and the "/a/2" of the previous failure must not remain in
    // the reused error.
    EXPECT_EQ(error.pointer, "");
    const std::string nested = Repeat("[", kMaxJsonDepth) + Repeat("]", kMaxJsonDepth);
    EXPECT_TRUE(ParseJson(nested, error));
    // The object is a level of its own, so the same number of arrays that passed above is now one
    // too many. The closing brackets can be left out because reading stops at the innermost array.
    EXPECT_FALSE(ParseJson("{\"a~/b\": " + Repeat("[", kMaxJsonDepth) + "}", error));
    EXPECT_EQ(error.kind, JsonParseError::Kind::Depth);
    // In a JSON pointer ~ is written ~0 and / is written ~1. The key leads to the first array, and
    // kMaxJsonDepth - 1 further steps lead to the innermost one.
    EXPECT_EQ(error.pointer, "/a~0~1b" + Repeat("/0", kMaxJsonDepth - 1));
}

}  // namespace
