// The ads service's settings from content and its policy from the command line.
#include <fstream>

#include "AdsTestScene.h"
#include "platform/content/Library.h"
#include "support/TempDir.h"

using namespace horde;
using namespace horde::testing;

namespace {

// Creates the parent folders first, because ofstream makes none. The stream is a temporary, so the
// file is flushed and closed when the statement ends, before the library reads it.
void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

// Pastes config in as the component's remaining fields, so it must hold at least one field and no
// leading comma. With one object and one component, each fault lies under /objects/0/components/0.
std::string SceneWith(const std::string& config) {
    return R"({"objects": [{"name": "Ads", "components": [{"type": "AdsConfig", )" + config +
           "}]}]}";
}

TEST_F(AdsTest, AnAdsConfigInASceneSetsTheTimings) {
    test::TempDir dir;
    Write(dir / "scenes/Splash.json",
          SceneWith(R"("readySeconds": 1.5, "reloadSeconds": 4, "videoSeconds": 6,
                       "skipSeconds": 2,
                       "placements": [{"placement": "banner", "readySeconds": 0.5}])"));
    ContentLibrary lib(dir.path());
    scene.SetSceneSource(lib.SceneSource());
    std::vector<std::string> errors;
    ASSERT_TRUE(scene.LoadNow("Splash", &errors)) << (errors.empty() ? "" : errors.front());
    AdsSettings want = Timings(1.5f, 4, 6, 2);
    want.placements = {{"banner", 0.5f}};
    EXPECT_EQ(Ads::settings(), want);
    // The banner has its own entry, 0.5; video has none and falls back on the general 1.5.
    EXPECT_FLOAT_EQ(Ads::settings().ReadySeconds("banner"), 0.5f);
    EXPECT_FLOAT_EQ(Ads::settings().ReadySeconds("video"), 1.5f);

    ASSERT_TRUE(Ads::Initialize("1234567", false));
    // Five frames of 0.1 s: just enough for the banner's 0.5 s, a third of what video needs.
    RunFor(0.5f);
    EXPECT_TRUE(Ads::IsReady("banner"));
    EXPECT_FALSE(Ads::IsReady("video"));
    // The registered getter must give the placements back as the same JSON the scene file held.
    EXPECT_EQ(ComponentRegistry::Get()
                  .Find("AdsConfig")
                  ->FindField("placements")
                  ->get(*scene.FindByPath("/Ads")->GetComponent<AdsConfig>()),
              Json::parse(R"([{"placement": "banner", "readySeconds": 0.5}])"));
}

struct BadConfig {
    const char* config;
    const char* pointer;  // after /objects/0/components/0
    const char* message;  // a part of it
};

// One more placement than the service takes: each was looked up through all the others every
// frame, and any number passed the check.
std::string Placements(size_t n) {
    // The ids are distinct, p0 up to p(n-1), so a list that is too long cannot be reported for a
    // duplicate instead. For n = 2 it holds p0 and p1.
    std::string list;
    for (size_t i = 0; i < n; ++i)
        list += (i ? ", " : "") + ("{\"placement\": \"p" + std::to_string(i) + "\"}");
    return R"("placements": [)" + list + "]";
}
// Must stay above kBadConfigs, which stores its c_str(): globals in one file are initialised in
// order of definition, and the pointer stays valid as this string is never changed.
const std::string kTooManyPlacements = Placements(kMaxAdsPlacements + 1);

// Each row holds a single fault. The pointer goes as deep as the faulty value exists: an empty
// placement is reported at its own field, a missing one at the entry, and a repeated one at the
// second entry.
const BadConfig kBadConfigs[] = {
    {R"("videoSeconds": -1)", "/videoSeconds", "must not be negative"},
    {R"("readySeconds": "soon")", "/readySeconds", "expected a number"},
    {R"("placements": [{"placement": "banner", "readySeconds": -2}])", "/placements/0/readySeconds",
     "must not be negative"},
    {R"("placements": [{"placement": "", "readySeconds": 1}])", "/placements/0/placement",
     "expected a placement id"},
    {R"("placements": [{"readySeconds": 1}])", "/placements/0", "names no placement"},
    {R"("placements": [{"placement": "banner", "delay": 1}])", "/placements/0/delay",
     "unknown field"},
    {R"("placements": ["banner"])", "/placements/0", "expected {\"placement\""},
    {R"("placements": [{"placement": "banner"}, {"placement": "banner", "readySeconds": 1}])",
     "/placements/1/placement", "lists banner a second time"},
    {kTooManyPlacements.c_str(), "/placements", "65 placements; the service takes at most 64"},
};

TEST_F(AdsTest, BadAdsConfigIsReportedWithFileAndPointer) {
    test::TempDir dir;
    // All the files are written before the single CheckAll, so one bad scene must not hide the
    // errors of the others.
    for (size_t i = 0; i < std::size(kBadConfigs); ++i)
        Write(dir / ("scenes/Case" + std::to_string(i) + ".json"),
              SceneWith(kBadConfigs[i].config));
    ContentLibrary lib(dir.path());
    const ContentErrors all = lib.CheckAll();
    for (size_t i = 0; i < std::size(kBadConfigs); ++i) {
        const BadConfig& c = kBadConfigs[i];
        SCOPED_TRACE(c.config);
        const std::string file = lib.DisplayPath("scenes/Case" + std::to_string(i) + ".json");
        std::vector<ContentError> mine;
        for (const ContentError& e : all)
            if (e.file == file)
                mine.push_back(e);
        // Exactly one error per file: a fault must not be reported twice or set off another. It is
        // an ASSERT because mine[0] is read next.
        ASSERT_EQ(mine.size(), 1u) << (mine.empty() ? "none" : mine.back().ToString());
        EXPECT_EQ(mine[0].pointer, std::string("/objects/0/components/0") + c.pointer);
        EXPECT_NE(mine[0].message.find(c.message), std::string::npos) << mine[0].message;
    }
}

TEST(AdsPolicyWords, TheCommandLineWordsAndNothingElse) {
    const std::pair<const char*, AdsPolicy> kWords[] = {{"finish", AdsPolicy::Finish},
                                                        {"skip", AdsPolicy::Skip},
                                                        {"fail", AdsPolicy::Fail},
                                                        {"never-ready", AdsPolicy::NeverReady}};
    for (const auto& [word, policy] : kWords) {
        // Starts from a policy other than the expected one, so a parse that returned true without
        // storing anything would be caught: Fail for finish, Finish for the rest.
        AdsPolicy p = policy == AdsPolicy::Finish ? AdsPolicy::Fail : AdsPolicy::Finish;
        std::string error;
        EXPECT_TRUE(ParseAdsPolicy(word, p, error)) << word;
        EXPECT_EQ(p, policy) << word;
        EXPECT_EQ(ToString(policy), word);
    }
    // Near misses: the match is exact in case, punctuation, spaces and length.
    for (const char* bad : {"", "Finish", "never_ready", "skip ", "finished"}) {
        AdsPolicy p = AdsPolicy::Skip;
        std::string error;
        EXPECT_FALSE(ParseAdsPolicy(bad, p, error)) << bad;
        EXPECT_EQ(p, AdsPolicy::Skip) << "left as it was";
        EXPECT_EQ(error,
                  "expected finish, skip, fail or never-ready, got \"" + std::string(bad) + "\"");
    }
}

}  // namespace
