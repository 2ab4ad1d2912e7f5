// A crash at any moment of a save leaves a profile that loads whole: the old one or the new.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "ProfileFixture.h"
#include "platform/core/Log.h"
#include "profile/ProFile.h"
#include "profile/ProFileFields.h"

using namespace horde;
using horde::test::kBinary;
using horde::test::kKeyValue;

namespace {

// Version g of the profile: every stored field is derived from g.
void Stamp(int32_t g) {
    structProFileData& o = ProFile::str_ProFileData;
    structPlayerData& p = ProFile::str_PlayerData;
    for (const OptionInt& f : OptionInts())
        o.*f.member = g;
    for (const OptionReal& f : OptionReals())
        o.*f.member = g + 0.5;  // exact as a float
    p.sPlayerName = "Player_" + std::to_string(g);
    for (const PlayerInt& f : PlayerIntsStored())
        p.*f.member = g;
    ProFile::iQuestState.fill(g);
    ProFile::SaveCurentPlayer();
    ProFile::SaveProFile();
}

// The version the loaded profile is, or -1 when its fields come from different versions.
int32_t LoadedVersion(bool withHorde) {
    const structProFileData& o = ProFile::str_ProFileData;
    const structPlayerData& p = o.strPlayerData[0];
    const int32_t g = o.iUseCurentProfile;
    bool whole = p.sPlayerName == "Player_" + std::to_string(g);
    for (const OptionInt& f : OptionInts())
        whole = whole && o.*f.member == g;
    for (const OptionReal& f : OptionReals())
        whole = whole && o.*f.member == g + 0.5;
    for (const PlayerInt& f : PlayerIntsStored())
        whole = whole && p.*f.member == g;
    if (withHorde)
        for (int32_t n : ProFile::iQuestState)
            whole = whole && n == g;
    return whole ? g : -1;
}

class ProFileCrash : public test::ProfileTest, public testing::WithParamInterface<int> {};

TEST_P(ProFileCrash, AKilledSaveLeavesTheOldOrTheNewProfileWhole) {
    const int backend = GetParam();
    const bool withHorde = backend == kKeyValue;
    NewProcess(backend);
    ProFile::Initialise();
    Stamp(0);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterUs(0, 12000);
    int32_t last = 0;
    int progressed = 0;
    for (int round = 0; round < 120; ++round) {
        NewProcess(backend);  // the child must not inherit an open database
        // The child says when it starts saving, so the kill lands among its saves however long
        // a loaded machine takes to start it.
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves newer and newer versions until it is killed (or, to be safe, after 10 s).
            close(started[0]);
            ProFile::Initialise();
            int32_t g = LoadedVersion(withHorde);
            const char go = 1;
            if (write(started[1], &go, 1) != 1)
                _exit(2);
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (g >= 0 && std::chrono::steady_clock::now() < until)
                Stamp(++g);
            _exit(g >= 0 ? 0 : 1);
        }
        close(started[1]);
        char go = 0;
        ASSERT_EQ(read(started[0], &go, 1), 1);
        close(started[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own: " << status;

        NewProcess(backend);
        LogCapture log;
        ProFile::Initialise();
        const int32_t g = LoadedVersion(withHorde);
        ASSERT_GE(g, last) << "round " << round << ": a mixed or an older profile";
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        progressed += g > last;
        last = g;
    }
    // The kills must have landed while saves were going on, not only before the first.
    EXPECT_GE(progressed, 20);
    EXPECT_FALSE(std::filesystem::exists(ProfileFile() + ".damaged"));
    if (backend == kBinary) {  // the last load swept away what killed saves left behind
        std::vector<std::string> files;
        for (auto& e : std::filesystem::directory_iterator(dir / "Fennoway_01"))
            files.push_back(e.path().filename());
        EXPECT_EQ(files, std::vector<std::string>{"ProFile.dat"});
    }
}

INSTANTIATE_TEST_SUITE_P(Each, ProFileCrash, testing::Values(kBinary, kKeyValue),
                         test::BackendName);

}  // namespace
