/*
 * Runs the `horde` command line inside the test process and holds it to its exit codes: 0 for
 * success or help, 1 when a well-formed command cannot do its work, 2 for arguments it refuses.
 * The fixture gives each test a content folder with one tiny scene and points the default data
 * folder at a temporary one. The later tests take away one thing at a time (the data folder's
 * lock, a place to save, a working standard output) and look at the exit code, some also at what
 * was said on stderr.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <streambuf>

#include "app/Commands.h"
#include "platform/content/TestContent.h"
#include "platform/services/Ads.h"
#include "support/TempDir.h"

using namespace horde;

namespace {

// Takes its arguments by value, so putting the program name in front leaves the caller's list as
// it was and the list can be run again. {"check", "--help"} arrives as an argc of 3.
int Horde(std::vector<std::string> args) {
    args.insert(args.begin(), "horde");
    // These pointers lead into the strings of `args`: they are taken after the insert, which may
    // move the strings, and `args` must not change until the call returns.
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    return RunCommandLine(static_cast<int>(argv.size()), argv.data());
}

// The quotes keep an empty argument visible in a failure message: {"sim", "--report", ""} reads
// 'sim' '--report' ''.
std::string Joined(const std::vector<std::string>& args) {
    std::string out;
    for (const std::string& a : args)
        out += (out.empty() ? "" : " ") + ("'" + a + "'");
    return out;
}

// An output that takes nothing, like a full disk.
struct FullOutput : std::streambuf {
    // No buffer is ever set, so the first character written already comes here, and the
    // end-of-file answer puts the stream into its bad state.
    int overflow(int) override { return traits_type::eof(); }
};

class CommandLine : public ::testing::Test {
  protected:
    void SetUp() override {
        // Whatever a case does, the player's own profile folder stays out of reach.
        ::setenv("HORDE_DATA_DIR", (data / "default").c_str(), 1);
        content.Write("scenes/Tiny.json", R"({"objects": [{"name": "Level"}]})");
    }
    void TearDown() override { ::unsetenv("HORDE_DATA_DIR"); }
    test::TempDir data;
    test::TempDir empty;
    // `noScenes` is never written to: it stands for a content folder that exists but has nothing
    // to check.
    horde::testing::TempContent content, noScenes;
};

TEST_F(CommandLine, EveryArgumentErrorExitsTwoAndHelpExitsZero) {
    const std::string dir = content.dir().string();
    // A missing scene exits 1, since the arguments are well formed, but an object that --click or
    // --dump cannot find counts as a wrong argument and exits 2. "nan" and "inf" are there because
    // number parsers commonly accept them, and "4e7" because a finite number can be too large as
    // well. The name of 256 letters is one over the usual limit of 255 bytes.
    const struct {
        std::vector<std::string> args;
        int exit;
    } cases[] = {
        {{"--help"}, 0},
        {{"scene", "--help"}, 0},
        {{"check", "--help"}, 0},
        {{"profile", "--help"}, 0},
        {{"profile", "show", "--help"}, 0},
        {{"profile", "reset", "--help"}, 0},
        {{"--version"}, 0},
        {{"scene", "Tiny", "--content", dir, "--seconds", "1"}, 0},
        {{"scene", "Tiny", "--content", dir, "--ads", "never-ready"}, 0},
        {{"check", "--content", dir}, 0},
        {{"scene", "Missing", "--content", dir}, 1},
        {{"--nope"}, 2},
        {{"nope"}, 2},
        {{"scene"}, 2},
        {{"profile"}, 2},
        {{"profile", "show", "--backend", "xml"}, 2},
        {{"profile", "show", "--data-dir", ""}, 2},
        {{"scene", "Tiny", "--content", dir, "--data-dir", ""}, 2},
        {{"scene", "Tiny", "--content", dir, "--frames", "many"}, 2},
        {{"scene", "Tiny", "--content", dir, "--frames", "-1"}, 2},
        {{"scene", "Tiny", "--content", dir, "--seconds", "-1"}, 2},
        {{"scene", "Tiny", "--content", dir, "--seconds", "nan"}, 2},
        {{"scene", "Tiny", "--content", dir, "--seconds", "4e7"}, 2},
        {{"scene", "Tiny", "--content", dir, "--seconds", "inf"}, 2},
        {{"scene", "Tiny", "--content", dir, "--click", "/Nobody@0"}, 2},
        {{"scene", "Tiny", "--content", dir, "--dump", "/Nobody"}, 2},
        {{"scene", "Tiny", "--content", dir, "--ads", "sometimes"}, 2},
        {{"check", "--content", noScenes.dir().string()}, 2},
        {{"check", "--content", empty.path()}, 2},
        {{"check", "--content", empty / "missing"}, 2},
        // The report's place is refused before anything is played.
        {{"sim", "--report", empty / "missing/report.html"}, 2},
        {{"sim", "--report", empty.path()}, 2},
        {{"sim", "--report", ""}, 2},
        {{"sim", "--report", empty / std::string(256, 'r')}, 2},
        {{"sim", "--report", "/proc/self/report.html"}, 2},  // a folder no one can write in
    };
    for (const auto& c : cases)
        EXPECT_EQ(Horde(c.args), c.exit) << Joined(c.args);
}

// Two processes on one folder each wrote back their own copy of the profile: one's purchase
// and the other's payment were lost. A second one is now refused, with the holder named.
TEST_F(CommandLine, ADataFolderInUseByAnotherProcessIsRefused) {
    const std::string dir = content.dir().string(), folder = data / "shared";
    std::filesystem::create_directories(folder);
    const int other = ::open((folder + "/horde.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    // A flock belongs to the open file, not to the process, so the command's own open of the same
    // file conflicts with this one as if another process held it.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    const std::vector<std::string> commands[] = {
        {"scene", "Tiny", "--content", dir, "--data-dir", folder},
        {"profile", "show", "--data-dir", folder},
        {"profile", "reset", "--backend", "binary", "--data-dir", folder},
    };
    for (const auto& args : commands) {
        ::testing::internal::CaptureStderr();
        const int code = Horde(args);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 1) << Joined(args);
        EXPECT_NE(err.find("the data folder " + folder + " is in use by another horde process"),
                  std::string::npos)
            << Joined(args) << ": " << err;
    }
    // The lock has to be taken before the store is opened, or a refused command would leave a new
    // database behind.
    EXPECT_FALSE(std::filesystem::exists(folder + "/prefs.sqlite3")) << "nothing read or written";
    ::close(other);
    // Closing the descriptor gave up the lock. The lock file is still there, so its mere presence
    // must not count as in use.
    EXPECT_EQ(Horde(commands[0]), 0) << "free again";
}

// A data folder nothing can be written in keeps nothing a run earns, and the runs ended with
// exit 0 and no word. Each command that saves says so once and exits 1. (Tests may run as
// root, whom a folder's mode does not stop: this folder lies under a regular file, where no
// one can make it.)
TEST_F(CommandLine, ADataFolderThatCannotBeWrittenIsSaidOnceAndExitsOne) {
    const std::string file = data / "a-file", folder = file + "/data";
    std::ofstream(file) << "not a folder";
    // Ends before the reason for the failure, whose wording is left open.
    const std::string said =
        "the player's data was not saved: cannot open " + folder + "/prefs.sqlite3: ";
    const std::vector<std::string> commands[] = {
        {"scene", "GameMenu", "--frames", "2", "--data-dir", folder},
        {"sim", "--levels", "1", "--bot", "saver", "--data-dir", folder},
    };
    for (const auto& args : commands) {
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        const int code = Horde(args);
        ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 1) << Joined(args);
        const size_t at = err.find(said);
        EXPECT_NE(at, std::string::npos) << Joined(args) << ": " << err;
        // If the message is missing, `at` is npos and `at + 1` wraps to 0: this search then finds
        // nothing either, and only the expectation above fails.
        EXPECT_EQ(err.find(said, at + 1), std::string::npos) << "said once: " << err;
    }
}

TEST_F(CommandLine, TheAdsPolicyOfTheSceneCommandReachesTheService) {
    const std::string dir = content.dir().string();
    for (const auto& [word, policy] :
         {std::pair{"skip", AdsPolicy::Skip}, std::pair{"fail", AdsPolicy::Fail},
          std::pair{"never-ready", AdsPolicy::NeverReady}}) {
        ASSERT_EQ(Horde({"scene", "Tiny", "--content", dir, "--ads", word}), 0) << word;
        EXPECT_EQ(Ads::policy(), policy) << word;
    }
    // Run after "never-ready", so the default shows only if a run without --ads sets the policy
    // anew.
    EXPECT_EQ(Horde({"scene", "Tiny", "--content", dir}), 0);
    EXPECT_EQ(Ads::policy(), AdsPolicy::Finish) << "the default";
}

TEST_F(CommandLine, AnOutputThatCannotBeWrittenExitsOne) {
    FullOutput full;
    std::streambuf* const kept = std::cout.rdbuf(&full);
    const int code = Horde({"check", "--content", content.dir().string()});
    // Put back before anything is expected, as `full` dies with this test and std::cout must not
    // keep pointing to it. The same check exits 0 with a working output, so the 1 comes from the
    // failed writing alone.
    std::cout.rdbuf(kept);
    std::cout.clear();
    EXPECT_EQ(code, 1);
}

}  // namespace
