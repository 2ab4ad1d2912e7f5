/*
 * Checks text lookup by language and key, the labels that follow the language, and the reports on
 * broken language files. Loaded writes and loads a full English file and a shorter German one,
 * while the plain fixture lets a test bring its own. Localization is used through static
 * functions, so its language and its record of missing texts carry over from one lookup to the
 * next.
 */
#include <fstream>

#include "UiTestScene.h"
#include "platform/content/Library.h"
#include "support/TempDir.h"

using namespace horde;
using namespace horde::testing;

namespace {

using LocalizationTest = UiTest;

// Creates the folder first, since an output stream does not. The stream is a temporary, so the
// file is closed and complete when the function returns.
void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

class Loaded : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        Write(dir / "locale/EN.json", R"({"play": "Play", "quit": "Quit", "options": "Options"})");
        Write(dir / "locale/DE.json", R"({"play": "Spielen", "quit": "Beenden"})");
        ContentErrors errors;
        // A fatal failure in SetUp keeps the test body from running on texts that were not loaded.
        ASSERT_TRUE(Localization::Load(ContentLibrary(dir.path()), errors));
    }
    test::TempDir dir;
};

struct LookupCase {
    const char* language;
    const char* key;
    const char* text;
    bool missed;  // recorded as missing
};

const LookupCase kLookups[] = {
    {"EN", "play", "Play", false},      {"DE", "play", "Spielen", false},
    {"DE", "options", "Options", true},  // not translated: English
    {"FR", "quit", "Quit", true},        // no file at all: English
    {"DE", "credits", "credits", true},  // nowhere: the key itself
};

TEST_F(Loaded, LookUpFallsBackToEnglishThenToTheKey) {
    for (const LookupCase& c : kLookups) {
        SCOPED_TRACE(std::string(c.language) + " " + c.key);
        // Without this, an entry recorded by an earlier row could pass for one of this row's.
        Localization::ClearMissing();
        ASSERT_TRUE(Localization::SetLanguage(c.language));
        EXPECT_EQ(Localization::Get(c.key), c.text);
        EXPECT_EQ(Localization::missing().count({c.language, c.key}) == 1, c.missed);
    }
    // Relies on the table's last row, the German look-up of "credits": it fell through both
    // languages, and each miss is recorded.
    EXPECT_EQ(Localization::missing().count({"EN", "credits"}), 1u) << "missing in English too";
}

TEST_F(Loaded, UnknownLanguageIsRefused) {
    ASSERT_TRUE(Localization::SetLanguage("DE"));
    EXPECT_FALSE(Localization::SetLanguage("XX"));
    EXPECT_EQ(Localization::language(), "DE");
}

TEST_F(Loaded, LabelsWithAKeyFollowTheLanguage) {
    Label& keyed = Make<Label>("Play", {360, 640}, {200, 50});
    keyed.SetKey("play");
    Label& plain = Make<Label>("Score", {360, 540}, {200, 50});
    plain.SetNumber(1500);
    EXPECT_EQ(keyed.text, "Play");
    Localization::SetLanguage("DE");
    // The label on show takes up the new language during the frame.
    scene.Frame(1.0f / 60);
    EXPECT_EQ(keyed.text, "Spielen");
    EXPECT_EQ(plain.text, "1500");
    // A label woken while hidden reads the language of when it shows.
    keyed.gameObject().SetActive(false);
    Localization::SetLanguage("EN");
    keyed.gameObject().SetActive(true);
    // No frame has run since the label was switched on, so waking alone must refresh the text.
    EXPECT_EQ(keyed.text, "Play");
    plain.SetNumber(-42);
    EXPECT_EQ(plain.text, "-42");
}

TEST_F(LocalizationTest, BrokenFilesAreReportedWithFileAndPointerAndGoodEntriesKept) {
    test::TempDir dir;
    Write(dir / "locale/EN.json", R"({"play": "Play", "count": 3})");
    Write(dir / "locale/NL.json", R"({"play": )");
    ContentLibrary lib(dir.path());
    ContentErrors errors;
    EXPECT_FALSE(Localization::Load(lib, errors));
    // One error for the number in the English file and one for the Dutch file that does not parse.
    // Loading reports failure, yet "play" from the same English file stays usable.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].file, lib.DisplayPath("locale/EN.json"));
    EXPECT_EQ(errors[0].pointer, "/count");
    EXPECT_EQ(errors[1].file, lib.DisplayPath("locale/NL.json"));
    EXPECT_NE(errors[1].message.find("invalid JSON"), std::string::npos);
    EXPECT_EQ(Localization::Get("play"), "Play");
}

}  // namespace
