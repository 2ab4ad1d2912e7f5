// `horde play`'s own arguments: window sizes and screenshot requests, refused before any
// window opens.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/PlayOptions.h"

using namespace horde;

// Each side may be from 64 to 16384, both included: 64x64 and 16384x100 pass, 63 and 16385 do not.
// The separator is a lower-case x between two whole numbers without a sign. 99999999999 does not
// fit an int and must be refused, not wrapped round.
TEST(PlayOptions, WindowSizes) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    } cases[] = {
        {"1280x720", true, 1280, 720}, {"64x64", true, 64, 64},     {"16384x100", true, 16384, 100},
        {"63x720", false, 0, 0},       {"1280x16385", false, 0, 0}, {"1280", false, 0, 0},
        {"x720", false, 0, 0},         {"1280x", false, 0, 0},      {"-1280x720", false, 0, 0},
        {"1280X720", false, 0, 0},     {"12.5x720", false, 0, 0},   {"99999999999x1", false, 0, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto size = ParseWindowSize(c.text, error);
        EXPECT_EQ(size.has_value(), c.ok) << c.text;
        if (size) {
            EXPECT_EQ(size->first, c.w) << c.text;
            EXPECT_EQ(size->second, c.h) << c.text;
        } else {
            // A refusal has to quote the text as given, so the player sees which argument is
            // meant.
            EXPECT_NE(error.find(c.text), std::string::npos) << error;
        }
    }
}

TEST(PlayOptions, Screenshots) {
    // A folder that exists, so the rows built on it fail for the flaw they show and not for a
    // missing folder.
    const std::string tmp = std::filesystem::temp_directory_path().string();
    struct Case {
        std::string text;
        bool ok;
        std::string path;
        float time;
        const char* why;  // part of the message when refused
    } cases[] = {
        {tmp + "/a.png@2.5", true, tmp + "/a.png", 2.5f, ""},
        {"shot.png@0", true, "shot.png", 0, ""},              // the current folder
        {tmp + "/x@y.png@1", true, tmp + "/x@y.png", 1, ""},  // the last @ splits
        {tmp + "/no-such-folder-of-horde/a.png@1", false, "", 0, "does not exist"},
        {tmp + "/a.png", false, "", 0, "PATH@SECONDS"},
        {tmp + "/a.png@", false, "", 0, "PATH@SECONDS"},
        {"@2", false, "", 0, "PATH@SECONDS"},
        {tmp + "/a.png@-1", false, "", 0, "PATH@SECONDS"},
        {tmp + "/a.png@nan", false, "", 0, "PATH@SECONDS"},
        {tmp + "/a.png@inf", false, "", 0, "PATH@SECONDS"},
        {tmp + "/a.png@2s", false, "", 0, "PATH@SECONDS"},
        {tmp + "/@1", false, "", 0, "names a folder"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto shot = ParseScreenshot(c.text, error);
        EXPECT_EQ(shot.has_value(), c.ok) << c.text << ": " << error;
        if (shot) {
            EXPECT_EQ(shot->path, c.path);
            EXPECT_FLOAT_EQ(shot->time, c.time);
        } else {
            // Only refused rows come here, so the empty reason of the accepted ones, which would
            // match any message, is never used.
            EXPECT_NE(error.find(c.why), std::string::npos) << c.text << ": " << error;
        }
    }
}
