// The window's size and full screen kept between runs: what is saved reads back, a first run
// finds nothing, and a damaged file is refused with the file and the JSON pointer named.
#include <gtest/gtest.h>

#include <fstream>

#include "app/ScreenSettings.h"
#include "platform/core/ProcessState.h"
#include "platform/storage/AppData.h"
#include "support/TempDir.h"

using namespace horde;

namespace {

// Each test gets a fresh fixture, so `dir` exists before SetUp hands its path to AppData, and one
// test's saved file can't turn up in the next.
class ScreenSettingsTest : public testing::Test {
  protected:
    void SetUp() override {
        ProcessState::ResetAll();
        AppData::SetFolder(dir.path());
    }
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // next load. Opening it truncates what the previous case wrote.
    void Write(const std::string& text) { std::ofstream(ScreenSettingsPath()) << text; }
    horde::test::TempDir dir;
};

TEST_F(ScreenSettingsTest, AFirstRunFindsNothingAndWhatIsSavedReadsBack) {
    // Starts non-empty so that the check below proves the load clears an old message.
    std::string error = "stale";
    EXPECT_FALSE(LoadScreenSettings(error));
    EXPECT_EQ(error, "") << "no file is no fault";
    // The second pass saves over the first one's file, so true must replace false.
    for (const bool fullScreen : {false, true}) {
        ASSERT_TRUE(SaveScreenSettings({{1024, 768}, fullScreen}, error)) << error;
        const auto back = LoadScreenSettings(error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->windowed, (Resolution{1024, 768}));
        EXPECT_EQ(back->fullScreen, fullScreen);
    }
}

TEST_F(ScreenSettingsTest, ADamagedFileIsRefusedWithWhereItIsWrong) {
    struct Case {
        // The pointer `""` stands for the whole document: text that doesn't parse, or a top level
        // that isn't an object. 63 and 16385 are whole numbers and are refused for their size
        // alone.
        const char* text;
        const char* pointer;
    } cases[] = {
        {"", "\"\""},
        {"{\"width\": 1280,", "\"\""},
        {"[1280, 720]", "\"\""},
        {"{\"height\": 720, \"fullScreen\": false}", "/width"},
        {"{\"width\": \"1280\", \"height\": 720, \"fullScreen\": false}", "/width"},
        {"{\"width\": 1280.5, \"height\": 720, \"fullScreen\": false}", "/width"},
        {"{\"width\": 63, \"height\": 720, \"fullScreen\": false}", "/width"},
        {"{\"width\": 1280, \"height\": 16385, \"fullScreen\": false}", "/height"},
        {"{\"width\": 1280, \"height\": -720, \"fullScreen\": false}", "/height"},
        {"{\"width\": 1280, \"height\": 720}", "/fullScreen"},
        {"{\"width\": 1280, \"height\": 720, \"fullScreen\": 1}", "/fullScreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Write(c.text);
        std::string error;
        EXPECT_FALSE(LoadScreenSettings(error));
        EXPECT_NE(error.find(ScreenSettingsPath() + ": " + c.pointer), std::string::npos) << error;
    }
}

}  // namespace
