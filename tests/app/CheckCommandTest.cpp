#include "app/CheckCommand.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/content/TestContent.h"
#include "support/TempDir.h"

using namespace horde;

namespace {

TEST(CheckCommand, RefusesGroundTheNavMeshCannotBeBuiltOn) {
    horde::testing::TempContent content;
    content.Write("scenes/Road.json", R"({"objects": [
        {"name": "Land", "tag": "Land", "scale": [14, 1, 40], "components": [{"type": "BoxCollider"}]}]})");
    // The slab has the same scale as the one in Road.json but lies at z = 1e7, so it is refused
    // for where it is and not for its size.
    content.Write("scenes/Far.json", R"({"objects": [
        {"name": "Land", "tag": "Land", "position": [0, -0.5, 1e7], "scale": [14, 1, 40],
         "components": [{"type": "BoxCollider"}]}]})");
    std::ostringstream out, err;
    EXPECT_EQ(RunCheck(content.dir(), out, err), 1);
    const std::string file = (content.dir() / "scenes/Far.json").lexically_normal().string();
    // rfind with position 0 can match only at the start, so this asks that the error about
    // Far.json opens the stream.
    EXPECT_EQ(err.str().rfind(file + ": /objects/0/components/0: ground reaches", 0), 0u)
        << err.str();
    EXPECT_EQ(err.str().find("Road.json"), std::string::npos) << "a sound road is no error";
    EXPECT_EQ(out.str().rfind("1 error in ", 0), 0u) << out.str();
}

}  // namespace

namespace {

// What the check finds in an interface, each at its file and pointer: texts a language lacks,
// panels the interface scripts cannot do without (or that lack their script), bindings to a
// type or method content may not call.
TEST(CheckCommand, ReportsTheInterfacesMissingTextsPanelsAndBindings) {
    horde::testing::TempContent content;
    // English is the reference for the other languages. German lacks its "quit" and has an "extra"
    // that English does not, which gives one error in each direction.
    content.Write("locale/EN.json", R"({"play": "Play", "quit": "Quit"})");
    content.Write("locale/DE.json", R"({"play": "Spielen", "extra": "Mehr"})");
    // These five have both keys, so "quit" is missing in DE alone, while "title" further down is
    // missing in all seven.
    for (const char* code : {"ES", "FR", "IT", "NL", "PT"})
        content.Write(std::string("locale/") + code + ".json", R"({"play": "x", "quit": "y"})");
    // Help carries only a Label, and both references point to it: m_HudHelp accepts that,
    // m_ScreenFader wants a UI_ScreenFader there. m_HudResultsWin is left out altogether, which is
    // the third case.
    content.Write("ui/Panel.json", R"({"name": "Panel", "components": [
        {"type": "GameBarManager", "m_HudHelp": {"ref": "Help"},
         "m_ScreenFader": {"ref": "Help"}}],
        "children": [{"name": "Help", "components": [{"type": "Label", "key": "quit"}]}]})");
    // A scene's own checks run once it compiles: the broken binding is in a panel of its own.
    content.Write("ui/Broken.json", R"({"name": "Broken", "components": [
        {"type": "Button", "onClick": [{"bind": "", "component": "Label", "method": "Go"}]}]})");
    // A binding to an object the scene lacks, at the entry's own pointer.
    content.Write("scenes/Buttons.json", R"({"objects": [{"name": "Cam", "components": [
        {"type": "FlyCamera"}]}, {"name": "Go", "components": [{"type": "Button", "onClick": [
        {"bind": "/Cam", "component": "FlyCamera", "method": "SetCameraShake"},
        {"bind": "/Nobody", "component": "FlyCamera", "method": "SetCameraShake"}]}]}]})");
    // The override swaps the panel's "quit" for "play", a key every language has, so the prefab's
    // error must not come back under the scene's name.
    content.Write("scenes/Menu.json", R"({"objects": [{"prefab": "Panel",
        "override": {"Help:Label": {"key": "play"}}},
        {"name": "Title", "components": [{"type": "Label", "key": "title"}]}]})");
    std::ostringstream out, err;
    EXPECT_EQ(RunCheck(content.dir(), out, err), 1);
    const std::string text = err.str();
    // Finds an entry anywhere in the text, so the order in which files are checked does not
    // matter. The rest may be just the beginning of a message, but it must follow the path
    // directly.
    const auto has = [&](const std::string& file, const std::string& rest) {
        const std::string path = (content.dir() / file).lexically_normal().string();
        return text.find(path + ": " + rest) != std::string::npos;
    };
    EXPECT_TRUE(has("ui/Panel.json", "/children/0/components/0/key: no text for \"quit\" in DE"))
        << text;
    // The languages are listed with English first and the others in alphabetical order, as one
    // entry and not seven.
    EXPECT_TRUE(has("scenes/Menu.json",
                    "/objects/1/components/0/key: no text for \"title\" in "
                    "EN, DE, ES, FR, IT, NL, PT"));
    EXPECT_FALSE(has("scenes/Menu.json", "/objects/0/override/Help:Label/key"))
        << "\"play\" is in every language";
    EXPECT_TRUE(has("locale/DE.json", "/extra: a text English does not have"));
    EXPECT_TRUE(has("ui/Panel.json",
                    "/components/0/m_HudResultsWin: GameBarManager cannot do "
                    "without m_HudResultsWin (an object with "
                    "UI_HudResultsPanel)"));
    EXPECT_TRUE(has("ui/Panel.json",
                    "/components/0/m_ScreenFader: GameBarManager needs "
                    "UI_ScreenFader on Help"));
    // Searches the whole text, so no message about any file may mention the field.
    EXPECT_FALSE(text.find("m_HudHelp") != std::string::npos) << "given, and any object will do";
    EXPECT_TRUE(has("ui/Broken.json", "/components/0/onClick/0"));
    EXPECT_TRUE(has("scenes/Buttons.json",
                    "/objects/1/components/0/onClick/1/bind: dangling reference: no object "
                    "\"/Nobody\""))
        << text;
    EXPECT_NE(text.find("Go"), std::string::npos) << "the unknown method is named";
}

}  // namespace

namespace {

// One wrong value in a template that others place, directly and through another template: one
// error at its source, with the number of places that use it, instead of one per user.
TEST(CheckCommand, ABrokenTemplateIsOneErrorAtItsSourceWithItsUsers) {
    horde::testing::TempContent content;
    content.Write("prefabs/box.json", R"({"name": "box", "components": [
        {"type": "BoxCollider", "isTrigger": "yes"}]})");
    content.Write("prefabs/pair.json", R"({"name": "pair", "children": [
        {"prefab": "box"}, {"prefab": "box", "position": [2, 0, 0]}]})");
    content.Write("scenes/Yard.json", R"({"objects": [{"prefab": "box"}, {"prefab": "pair"}]})");
    content.Write("scenes/Shed.json", R"({"objects": [{"prefab": "pair"}]})");
    std::ostringstream out, err;
    EXPECT_EQ(RunCheck(content.dir(), out, err), 1);
    const std::string file = (content.dir() / "prefabs/box.json").lexically_normal().string();
    // pair.json twice, Yard.json twice (the box and the pair), Shed.json once.
    EXPECT_EQ(err.str(), file +
                             ": /components/0/isTrigger: expected true or false, got a "
                             "string (5 places use it) [BoxCollider on box]\n");
    EXPECT_EQ(out.str().rfind("1 error in ", 0), 0u) << out.str();
}

// The shipped content with one change, as a designer might make it.
struct Edit {
    const char* file;
    const char* pointer;
    const char* value;  // JSON; null removes what the pointer names
};

void Apply(const std::filesystem::path& root, const Edit& e) {
    const std::filesystem::path file = root / e.file;
    Json j = Json::parse(std::ifstream(file));
    const Json::json_pointer at(e.pointer);
    if (e.value)
        j[at] = Json::parse(e.value);
    else
        j[at.parent_pointer()].erase(j[at.parent_pointer()].is_array()
                                         ? j[at.parent_pointer()].begin() + std::stoi(at.back())
                                         : j[at.parent_pointer()].find(at.back()));
    std::ofstream(file) << j.dump(1);
}

// What the check let through, and the game then could not do: each case its smallest change
// and the error it must give, at its file and pointer.
TEST(CheckCommand, RefusesWhatTheGameCannotPlayWith) {
    const struct {
        Edit edit;
        const char* file;
        const char* error;  // after "file: "
    } cases[] = {
        // A card bought members for nothing with no panel to refresh its flag.
        {{"ui/Interface.json",
          "/children/11/children/0/children/2/children/0/components/3/m_CardsPanel", nullptr},
         "ui/Interface.json",
         "/children/11/children/0/children/2/children/0/components/3/m_CardsPanel: UI_RewardCard "
         "cannot do without m_CardsPanel (an object with UI_CardsPanel)"},
        // No level to start: the play button does nothing.
        {{"prefabs/RunWide.json", "/children/1/components/0/m_QuestList", "[]"},
         "prefabs/RunWide.json",
         "/children/1/components/0/m_QuestList: an empty level list: the game never starts a "
         "level"},
        {{"prefabs/RunWide.json", "/children/1/components/0", nullptr},
         "scenes/Splash.json",
         "/: the game starts here, but no QuestHandler lists a level: it never starts one"},
        // A language file's own faults, at the file.
        {{"locale/EN.json", "/an.unused.key", "5"},
         "locale/EN.json",
         "/an.unused.key: expected a text, got a number"},
        {{"locale/IT.json", "", "[\"a list\"]"},
         "locale/IT.json",
         "/: a language file is an object of texts by key"},
        // The results' next-level button with nothing that takes its click.
        {{"ui/Interface.json", "/children/8/children/0/children/6/components/2", nullptr},
         "ui/Interface.json",
         "/children/8/children/0/children/6/components/1: a button of the results that calls "
         "nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.edit.file) + " " + c.edit.pointer);
        test::TempDir dir;
        std::filesystem::copy(HORDE_SOURCE_DIR "/content", dir.path(),
                              std::filesystem::copy_options::recursive);
        Apply(dir.path(), c.edit);
        std::ostringstream out, err;
        EXPECT_EQ(RunCheck(dir.path(), out, err), 1);
        const std::string want =
            (std::filesystem::path(dir.path()) / c.file).lexically_normal().string() + ": " +
            c.error;
        EXPECT_NE(err.str().find(want), std::string::npos) << err.str();
    }
}

// A truncated language file is one error at the file, not one at every label that language
// then lacks.
TEST(CheckCommand, ABrokenLanguageFileIsReportedOnceAtItself) {
    test::TempDir dir;
    std::filesystem::copy(HORDE_SOURCE_DIR "/content", dir.path(),
                          std::filesystem::copy_options::recursive);
    const std::string it = dir / "locale/IT.json";
    std::string text;
    {
        std::ifstream in(it);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(it) << text.substr(0, text.size() / 2);
    std::ostringstream out, err;
    EXPECT_EQ(RunCheck(dir.path(), out, err), 1);
    EXPECT_EQ(err.str().rfind(std::filesystem::path(it).lexically_normal().string() + ": ", 0), 0u)
        << err.str();
    EXPECT_EQ(err.str().find(" in IT"), std::string::npos) << err.str();
    EXPECT_EQ(out.str().rfind("1 error in ", 0), 0u) << out.str();
}

// The shipped content with one typo in the crate, which most levels place through templates of
// their own: one error line at the crate, counting the places that use it.
TEST(CheckCommand, ATypoInTheCrateIsOneLineWithItsCount) {
    test::TempDir dir;
    std::filesystem::copy(HORDE_SOURCE_DIR "/content", dir.path(),
                          std::filesystem::copy_options::recursive);
    Apply(dir.path(), {"prefabs/crate.json", "/components/1/fLifePoints", "\"30x\""});
    std::ostringstream out, err;
    EXPECT_EQ(RunCheck(dir.path(), out, err), 1);
    const std::string text = err.str();
    const std::string want =
        (std::filesystem::path(dir.path()) / "prefabs/crate.json").lexically_normal().string() +
        ": /components/1/fLifePoints: expected a number, got a string (";
    EXPECT_EQ(text.rfind(want, 0), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    const int places = std::atoi(text.c_str() + std::min(want.size(), text.size()));
    EXPECT_GT(places, 20) << "the crate's users are counted: " << text;
    EXPECT_NE(text.find(" places use it) [ObstacleHandler on crate]\n"), std::string::npos) << text;
    EXPECT_EQ(out.str().rfind("1 error in ", 0), 0u) << out.str();
}

}  // namespace
