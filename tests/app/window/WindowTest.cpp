// The game in a real window: `horde play` on Xvfb with Mesa's software OpenGL, driven by real
// pointer and key events (xdotool), checked through its own screenshots. Also the failures that
// must end before any window: a screenshot folder that does not exist, and no display at all.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/ProcessState.h"
#include "platform/storage/AppData.h"
#include "profile/ProFile.h"

namespace fs = std::filesystem;

namespace {

const std::string kHorde = HORDE_EXE;
const std::string kDriver = std::string(HORDE_SOURCE_DIR) + "/tests/app/window/drive-window.sh";

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

int ExitCode(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status)
                             : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// The display stack (the GL driver modules SDL loads and unloads) keeps allocations the leak
// checker cannot name; our own code's leaks are the headless tests' to find.
constexpr const char* kEnv =
    "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "
    "LIBGL_ALWAYS_SOFTWARE=1 ";

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const {
        return rgb.data() +
               (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    }
};

Image Load(const fs::path& p) {
    Image img;
    int channels = 0;
    unsigned char* data = stbi_load(p.c_str(), &img.width, &img.height, &channels, 3);
    if (data) {
        img.rgb.assign(data,
                       data + static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 3);
        stbi_image_free(data);
    }
    return img;
}

// The drinkers' green skin as lit: green leads, red about three quarters of it (the cactus's
// green is darker and has less red), blue well below.
bool ZombieSkin(const unsigned char* p) {
    const float r = p[0], g = p[1], b = p[2];
    return g > 50 && g > b * 1.25f && r > g * 0.6f && r < g * 0.86f;
}

struct Census {
    long distinct = 0;  // colours, counted in a 4-bit-per-channel histogram
    long skin = 0;
    double skinRow = 0;  // mean row of the skin pixels (0 = top)
};

// Skin is counted only inside [x0, x1) x [y0, y1) (the whole picture by default): the farm's
// fields and trees beside the road and on the horizon hold greens close to the zombies' skin.
Census Count(const Image& img, int x0 = 0, int y0 = 0, int x1 = 1 << 30, int y1 = 1 << 30) {
    Census c;
    std::vector<bool> seen(4096);
    double rows = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const unsigned char* p = img.at(x, y);
            const int key = (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4);
            if (!seen[static_cast<size_t>(key)]) {
                seen[static_cast<size_t>(key)] = true;
                ++c.distinct;
            }
            if (x >= x0 && x < x1 && y >= y0 && y < y1 && ZombieSkin(p)) {
                ++c.skin;
                rows += y;
            }
        }
    c.skinRow = c.skin ? rows / static_cast<double>(c.skin) : 0;
    return c;
}

// Pixels whose colour differs by more than the ground's faint tiles do between two pictures.
long Changed(const Image& a, const Image& b) {
    long n = 0;
    for (int y = 0; y < a.height && y < b.height; ++y)
        for (int x = 0; x < a.width && x < b.width; ++x) {
            const unsigned char *p = a.at(x, y), *q = b.at(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 12)
                ++n;
        }
    return n;
}

// A rectangle of window pixels from the top left, x1 and y1 excluded.
struct Box {
    int x0, y0, x1, y1;
};

// Where a canvas rectangle (canvas units, y from the top) lands in the 1280 x 720 window: the
// 720 x 1280 canvas at 0.5625 pixels a unit, 437.5 pixels from the left.
Box FromCanvas(float x0, float top0, float x1, float top1) {
    constexpr float kScale = 0.5625f, kLeft = 437.5f;
    return {static_cast<int>(kLeft + x0 * kScale), static_cast<int>(top0 * kScale),
            static_cast<int>(kLeft + x1 * kScale), static_cast<int>(top1 * kScale)};
}

// Pixels in `box` within `tolerance` (per channel) of the colour `rgb`.
long CountNear(const Image& img, Box box, std::array<int, 3> rgb, int tolerance) {
    long n = 0;
    for (int y = std::max(box.y0, 0); y < std::min(box.y1, img.height); ++y)
        for (int x = std::max(box.x0, 0); x < std::min(box.x1, img.width); ++x) {
            const unsigned char* p = img.at(x, y);
            if (std::abs(p[0] - rgb[0]) <= tolerance && std::abs(p[1] - rgb[1]) <= tolerance &&
                std::abs(p[2] - rgb[2]) <= tolerance)
                ++n;
        }
    return n;
}

// Median of red + green + blue over `box`: what most of it is, whatever small bright marks
// (an icon, digits) stand on it.
double MedianBrightness(const Image& img, Box box) {
    std::vector<int> v;
    for (int y = std::max(box.y0, 0); y < std::min(box.y1, img.height); ++y)
        for (int x = std::max(box.x0, 0); x < std::min(box.x1, img.width); ++x) {
            const unsigned char* p = img.at(x, y);
            v.push_back(p[0] + p[1] + p[2]);
        }
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

const Box kWholeWindow{0, 0, 1280, 720};
// The interface's colours, as drawn (flat, unlit): the gold of coins and titles, the green of
// the panels' main buttons, the white of the HUD's numbers.
constexpr std::array<int, 3> kGold{255, 209, 51}, kButtonGreen{77, 191, 89}, kWhite{255, 255, 255};
// The cards of the pause and results panels (0.12, 0.14, 0.2 at 0.94) over their darkened
// backdrop.
constexpr std::array<int, 3> kCard{31, 36, 51};

// The HUD's coin counter (canvas 24..264 across, 24..100 down from the top) and a band of the
// 3D view under it, below the tips' place (a tip on show covers the band right under the HUD).
const Box kCoinPill = FromCanvas(24, 24, 264, 100);
// The cards of the results and the pause panels, centred on the canvas.
const Box kResultsCard = FromCanvas(60, 230, 660, 1050);
const Box kPauseCard = FromCanvas(80, 340, 640, 940);
const Box kUnderCoinPill = FromCanvas(24, 244, 264, 320);
// The window above the ads banner, a strip at the canvas's foot drawn in a tone close to the
// cards': where no card may be left once a panel has gone.
const Box kAboveBanner{0, 0, 1280, FromCanvas(0, 0, 720, 1170).y1};

// A new player's taps into play in a 1280 x 720 window (the 720 x 1280 canvas shows 405 pixels
// wide, centred): a tap on the splash skips it (Fire1) to the menu scene, which opens the first
// level on its help; the help's button at canvas (360, 429) opens the main menu; a tap on the
// board at canvas (360, 640) plays.
constexpr const char* kIntoPlay = "640,400@1 640,479@2.5 640,360@3";

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("horde-window-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override {
        if (!HasFailure())
            fs::remove_all(dir_);
    }

    // `horde play ARGS` under Xvfb, clicked as `clicks` says (see drive-window.sh).
    int Play(const std::string& clicks, const std::string& args,
             const std::string& window = "--window 1280x720") {
        // xvfb-run -a takes the first free display from its start number, and two test runs on
        // one machine starting together can both take it, leaving one without a server: start
        // each process's search elsewhere, and try once more when the server still went away.
        const std::string server = std::to_string(100 + ::getpid() % 800);
        const std::string cmd = std::string(kEnv) + "xvfb-run -a -n " + server +
                                " -s '-screen 0 1280x1024x24' " + Quote(kDriver) + " " +
                                Quote(kHorde) + " " + Quote(dir_.string()) + " " + Quote(clicks) +
                                " --data-dir " + Quote((dir_ / "data").string()) + " " + window +
                                " " + args;
        int code = 0;
        for (int attempt = 0; attempt < 2; ++attempt) {
            code = ExitCode(std::system(cmd.c_str()));
            out_ = Read(dir_ / "play.out");
            err_ = Read(dir_ / "play.err");
            if (code != 3 || err_.find("no display") == std::string::npos)
                break;
        }
        return code;
    }

    // The content with the first level's camera rig held still: the camera stays where the rig
    // template puts it, a fixed view, so what moves in the picture moves in the world.
    fs::path FixedCameraContent() {
        const fs::path content = dir_ / "content";
        fs::copy(fs::path(HORDE_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
        const fs::path level = content / "scenes" / "Level_01.json";
        nlohmann::json scene = nlohmann::json::parse(Read(level));
        bool held = false;
        for (auto& o : scene["objects"])
            if (o.value("name", "") == "CameraRig") {
                o["override"]["CameraHandler"]["enabled"] = false;
                held = true;
            }
        EXPECT_TRUE(held) << "Level_01 has no object named CameraRig";
        std::ofstream(level) << scene.dump();
        return content;
    }

    fs::path dir_;
    std::string out_, err_;
};

// The frame times a run printed ("mean frame time 12.34 ms").
double MeanFrameMs(const std::string& out) {
    const size_t at = out.find("mean frame time ");
    return at == std::string::npos ? -1 : std::atof(out.c_str() + at + 16);
}

TEST_F(WindowTest, PlayingMovesTheHordeDownTheCorridor) {
    const fs::path content = FixedCameraContent();
    // A new player's way into play (kIntoPlay); the picture before is taken just after the
    // play tap, while the horde still stands at its start. Then Escape pauses (two pictures
    // of the pause panel, the second after its swell) and Escape again resumes.
    // (The taps' times count from the window's appearance, the pictures' from the first
    // frame, a few tenths of a second later.)
    const std::string shots[] = {"before", "after", "paused", "still", "resumed", "later"};
    const char* times[] = {"3.3", "8", "9.6", "10.2", "11.8", "12.8"};
    std::string args = "--content " + Quote(content.string());
    for (size_t i = 0; i < std::size(shots); ++i)
        args += " --screenshot " + Quote((dir_ / (shots[i] + ".png")).string()) + "@" + times[i];
    const int code = Play(std::string(kIntoPlay) + " key=Escape@8.6 key=Escape@10.6", args);
    ASSERT_EQ(code, 0) << out_ << err_;
    const Image before = Load(dir_ / "before.png"), after = Load(dir_ / "after.png");
    ASSERT_EQ(before.width, 1280);
    ASSERT_EQ(before.height, 720);
    ASSERT_EQ(after.width, 1280);
    // The road below the horizon and above the banner, where the fixed camera sees the horde.
    const Census b = Count(before, 470, 140, 810, 660), a = Count(after, 470, 140, 810, 660);
    EXPECT_GT(b.distinct, 40) << "the picture before play is (nearly) one colour";
    EXPECT_GT(a.distinct, 40) << "the picture after play is (nearly) one colour";
    EXPECT_GT(b.skin, 300) << "no horde colours before play";
    EXPECT_GT(a.skin, 30) << "no horde colours after play";
    // Seen from behind by a fixed camera, a horde that ran forward stands higher in the picture.
    EXPECT_LT(a.skinRow, b.skinRow - 40) << "before " << b.skinRow << ", after " << a.skinRow;
    std::cout << "fixed view: skin pixels " << b.skin << " at row " << b.skinRow << " before, "
              << a.skin << " at row " << a.skinRow << " after; " << Changed(before, after)
              << " pixels changed\n";

    // Escape opened the pause panel: its card, gold title and green resume button; the world
    // behind it stands still; the second Escape took the panel away and the game went on.
    const Image paused = Load(dir_ / "paused.png"), still = Load(dir_ / "still.png"),
                resumed = Load(dir_ / "resumed.png"), later = Load(dir_ / "later.png");
    ASSERT_EQ(resumed.width, 1280);
    EXPECT_GT(CountNear(paused, kWholeWindow, kCard, 10), 50000) << "no pause card";
    EXPECT_GT(CountNear(paused, kPauseCard, kGold, 24), 150) << "no title";
    EXPECT_GT(CountNear(paused, kWholeWindow, kButtonGreen, 12), 5000) << "no resume button";
    const long whilePaused = Changed(paused, still);
    EXPECT_LT(whilePaused, 200) << "the world moved while paused";
    EXPECT_LT(CountNear(resumed, kAboveBanner, kCard, 10), 5000) << "the panel stayed";
    const long afterResume = Changed(resumed, later);
    EXPECT_GT(afterResume, 1000) << "nothing moved after resuming";
    std::cout << "paused: " << whilePaused << " pixels changed in 0.6 s; resumed: " << afterResume
              << " in 1 s\n";
}

// A new player's whole first level in the window: into play by taps, the view following the
// horde, the HUD over the 3D view, and the results panel once the gate has fallen (the level
// ends about 46 s into the run).
TEST_F(WindowTest, ANewPlayerPlaysTheFirstLevelToItsResults) {
    const int code =
        Play(kIntoPlay, "--screenshot " + Quote((dir_ / "before.png").string()) +
                            "@3.3 --screenshot " + Quote((dir_ / "after.png").string()) +
                            "@8 --screenshot " + Quote((dir_ / "results.png").string()) + "@55");
    ASSERT_EQ(code, 0) << out_ << err_;
    const Image before = Load(dir_ / "before.png"), after = Load(dir_ / "after.png"),
                results = Load(dir_ / "results.png");
    ASSERT_EQ(results.width, 1280);
    const Census b = Count(before), a = Count(after);
    EXPECT_GT(b.distinct, 40);
    EXPECT_GT(a.distinct, 40);
    // The view went along: the horde is still in the picture, and the ground under the view
    // is not the one it stood on (the ground's faint tiles have moved under most of the
    // picture; a fixed view of the same run changes only where the horde was and went).
    EXPECT_GT(b.skin, 300);
    EXPECT_GT(a.skin, 100) << "the horde ran out of the view";
    const long changed = Changed(before, after);
    EXPECT_GT(changed, before.width * before.height / 10) << changed << " pixels changed";

    // In play the coin counter is the HUD's dark pill with a gold coin and white digits, not
    // the sky or the world behind it: the pill (0.05, 0.06, 0.1 at 0.7) leaves at most 0.3 of
    // what is behind it, so most of it is darker than 0.3 of white plus its own tone (about
    // 270 of 765) whatever the world is, and darker than the view just under it.
    EXPECT_GT(CountNear(after, kCoinPill, kGold, 24), 200) << "no coin icon";
    EXPECT_GT(CountNear(after, kCoinPill, kWhite, 40), 30) << "no digits";
    EXPECT_EQ(CountNear(after, kUnderCoinPill, kGold, 24), 0);
    const double pill = MedianBrightness(after, kCoinPill),
                 view = MedianBrightness(after, kUnderCoinPill);
    EXPECT_LT(pill, 270) << "the pill " << pill;
    EXPECT_LT(pill, view) << "the pill " << pill << ", the view under it " << view;

    // The results: the card over most of the canvas, its gold title and numbers, its green
    // next-level button; none of which the picture of play has.
    const long card = CountNear(results, kWholeWindow, kCard, 10);
    const long gold = CountNear(results, kResultsCard, kGold, 24);
    const long green = CountNear(results, kWholeWindow, kButtonGreen, 12);
    EXPECT_GT(card, 80000) << "no results card";
    EXPECT_GT(gold, 400) << "no gold title and numbers";
    EXPECT_GT(green, 5000) << "no next-level button";
    EXPECT_LT(CountNear(after, kAboveBanner, kCard, 10), card / 10);
    EXPECT_LT(CountNear(after, kWholeWindow, kButtonGreen, 12), green / 10);
    EXPECT_LT(CountNear(after, kResultsCard, kGold, 24), gold / 4);
    std::cout << "coin pill brightness " << pill << " over the view's " << view
              << "; results: card " << card << ", gold " << gold << ", button " << green
              << " pixels\n";
}

// Mesa's software renderer at 1280 x 720: the mean frame time with the default horde and with
// 1,000 members, printed as figures (the sanitizer build; not a pass condition).
TEST_F(WindowTest, FrameTimesOfTheSoftwareRenderer) {
    ASSERT_EQ(Play("640,400@1", "--frames 400"), 0) << out_ << err_;
    const double five = MeanFrameMs(out_);
    EXPECT_GT(five, 0) << out_;

    // A profile with 1,000 drinkers in the same data folder.
    horde::ProcessState::ResetAll();
    horde::AppData::SetFolder((dir_ / "data").string());
    horde::ProFile::Initialise();
    horde::ProFile::iQuestState[0] = 1000;
    horde::ProFile::SaveProFile();
    ASSERT_EQ(Play("640,400@1", "--frames 150"), 0) << out_ << err_;
    const double thousand = MeanFrameMs(out_);
    EXPECT_GT(thousand, 0) << out_;
    std::cout << "mean frame time at 1280x720: " << five << " ms with the default horde, "
              << thousand << " ms with 1000 members\n";
    RecordProperty("frame_ms_default_horde", std::to_string(five));
    RecordProperty("frame_ms_1000_members", std::to_string(thousand));
}

// A first run without a size opens the interface's own shape: portrait 9:16, as tall as the
// display (Xvfb's 1280 x 1024) less room for a title bar, and the interface fills it.
TEST_F(WindowTest, TheDefaultWindowIsPortraitAndAsTallAsFits) {
    ASSERT_EQ(Play("", "--screenshot " + Quote((dir_ / "first.png").string()) + "@1.5", ""), 0)
        << out_ << err_;
    const Image first = Load(dir_ / "first.png");
    ASSERT_GT(first.width, 0);
    EXPECT_GT(first.height, 1024 * 9 / 10) << first.width << "x" << first.height;
    EXPECT_LE(first.height, 1024);
    EXPECT_NEAR(first.width * 16.0 / 9.0, first.height, 2.0) << first.width << "x" << first.height;
}

// A data folder that cannot be written (here a regular file stands in its place, which stops
// root too): the window plays on, and says once that nothing is kept.
TEST_F(WindowTest, ADataFolderThatCannotBeWrittenIsSaidOnce) {
    fs::remove_all(dir_ / "data");
    std::ofstream(dir_ / "data") << "not a folder";
    ASSERT_EQ(Play("", "--frames 30"), 0) << out_ << err_;
    const std::string said = "horde play: the player's data was not saved: cannot open " +
                             (dir_ / "data" / "prefs.sqlite3").string() + ": ";
    const size_t at = err_.find(said);
    EXPECT_NE(at, std::string::npos) << err_;
    EXPECT_EQ(err_.find(said, at + 1), std::string::npos) << "said once: " << err_;
}

// Before any window: a screenshot folder that does not exist is an argument error (2), and
// with no display the program says what is missing and how to run headless (3).
TEST_F(WindowTest, FailuresBeforeTheWindow) {
    const std::string missing = (dir_ / "no-such-folder" / "shot.png").string();
    const std::string out = (dir_ / "out.txt").string();
    const int bad = ExitCode(
        std::system(("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(kEnv) + Quote(kHorde) +
                     " play --screenshot " + Quote(missing) + "@1 >" + Quote(out) + " 2>&1")
                        .c_str()));
    EXPECT_EQ(bad, 2) << Read(out);
    EXPECT_NE(Read(out).find("does not exist"), std::string::npos) << Read(out);

    const int none = ExitCode(std::system(
        ("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(kEnv) + Quote(kHorde) +
         " play --data-dir " + Quote((dir_ / "data").string()) + " >" + Quote(out) + " 2>&1")
            .c_str()));
    EXPECT_EQ(none, 3) << Read(out);
    EXPECT_NE(Read(out).find("no display"), std::string::npos) << Read(out);
    EXPECT_NE(Read(out).find("headless"), std::string::npos) << Read(out);
}

}  // namespace
