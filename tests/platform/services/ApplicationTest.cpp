/*
 * Exercises the quit flag, the version, the web address filter and the launching of child
 * processes. The address test swaps the opener for one that records what it is given, so accepted
 * addresses can be compared with the input and refused ones must leave no trace but a log line.
 * The spawn test runs a real script that writes its arguments to a file, and reads that file back
 * once the child has ended. The quit flag is process-wide state, which ProcessState::ResetAll puts
 * back.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Core.h"
#include "platform/services/Application.h"
#include "platform/services/Spawn.h"

using namespace horde;

namespace {

TEST(Application, QuitAndVersion) {
    EXPECT_FALSE(Application::quitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    ProcessState::ResetAll();
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_EQ(Application::version(), HORDE_TEST_VERSION);
}

TEST(Application, OpensOnlyWebAddresses) {
    std::vector<std::string> opened;
    Application::SetOpener([&](const std::string& a) {
        opened.push_back(a);
        return true;
    });
    LogCapture log;
    const char* good[] = {"https://example.com", "http://example.com/a?b=c#d",
                          "HTTPS://Example.com/path", "https://example.com:8080/x;y$(z)"};
    for (const char* a : good)
        EXPECT_TRUE(Application::OpenURL(a)) << a;
    EXPECT_EQ(opened, std::vector<std::string>(std::begin(good), std::end(good)))
        << "passed on verbatim";
    EXPECT_TRUE(log.lines().empty());

    // The prefix alone has 20 characters, so this address is 20 over kMaxAddressLength.
    const std::string tooLong =
        "https://example.com/" + std::string(Application::kMaxAddressLength, 'a');
    // The explicit length of 22 takes in the NUL and the x after it; without it the string would
    // end at the NUL and be a plain good address.
    const std::string withNul = std::string("https://example.com/\0x", 22);
    const std::string bad[] = {"",
                               "file:///etc/passwd",
                               "javascript:alert(1)",
                               "ftp://example.com",
                               "https://",
                               "https:///path",
                               "http:/example.com",
                               "example.com",
                               "-https://example.com",
                               "https://example.com/a b",
                               "https://example.com/\n--help",
                               withNul,
                               tooLong,
                               " https://example.com"};
    for (const std::string& a : bad)
        EXPECT_FALSE(Application::OpenURL(a)) << a;
    EXPECT_EQ(opened.size(), std::size(good)) << "nothing refused reaches the opener";
    ASSERT_EQ(log.lines().size(), std::size(bad));
    EXPECT_EQ(
        log.lines()[1],
        "Application.OpenURL: refused \"file:///etc/passwd\" (only http and https addresses open)");
    EXPECT_EQ(log.lines()[10].find('\n'), std::string::npos)
        << "one log line, whatever the address holds";
}

TEST(Spawn, ArgumentsArriveVerbatimWithoutAShell) {
    // The process id in the folder name keeps test runs that happen at the same time apart.
    const auto dir =
        std::filesystem::temp_directory_path() / ("horde-spawn-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto out = dir / "args";
    const auto marker = dir / "pwned";
    const auto script = dir / "opener";
    {
        std::ofstream f(script);
        f << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out.string()
          << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);

    // If a shell ever parsed this argument, the semicolon or the $(...) would run touch and create
    // the marker file.
    const std::string tricky =
        "https://example.com/?q=1;touch " + marker.string() + "&x=$(touch " + marker.string() + ")";
    std::string error;
    const pid_t pid = SpawnProcess({script.string(), tricky, "two words"}, error);
    ASSERT_GT(pid, 0) << error;
    int status = 0;
    // Waiting for the child reaps it and makes sure the script has finished writing before its
    // output is read.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::stringstream got;
    got << std::ifstream(out).rdbuf();
    EXPECT_EQ(got.str(), tricky + "\ntwo words\n");
    EXPECT_FALSE(std::filesystem::exists(marker));

    // A program that cannot be started is reported by the call itself, as -1 with a reason, not by
    // a child that exits later.
    EXPECT_EQ(SpawnProcess({(dir / "missing").string()}, error), -1);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(SpawnProcess({}, error), -1);
    std::filesystem::remove_all(dir);
}

}  // namespace
