/*
 * Checks how AppData picks its folder and how its lock keeps a second process out. The folder
 * cases set environment variables for one pass each and point them into a temporary folder. The
 * lock needs no second process: flock belongs to the open file description, so another open of
 * horde.lock in this process conflicts just as a stranger's would. AppData's state outlives a
 * test, so each test resets it before setting anything.
 */
#include "platform/storage/AppData.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "platform/core/ProcessState.h"
#include "support/TempDir.h"

using namespace horde;

namespace {

// Sets (or unsets) an environment variable for the life of the object.
class EnvVar {
  public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before setenv or unsetenv runs, as either may invalidate the
        // pointer from getenv. An empty old_ means the variable was not set, so the destructor
        // unsets it again.
        if (const char* old = getenv(name))
            old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(AppData, TheFolderComesFromTheFirstSourceThatIsSetAndIsCreated) {
    test::TempDir dir;
    struct Case {
        const char* override;
        const char* hordeDataDir;
        const char* xdgDataHome;
        std::string expected;
    };
    // Sources in falling priority: SetFolder, HORDE_DATA_DIR, XDG_DATA_HOME, HOME. The first two
    // are used as given, less their trailing slashes ("env//" gives env); the others get a
    // subfolder.
    const Case cases[] = {
        {"flag/", "env", "xdg", dir / "flag"},
        {"", "env//", "xdg", dir / "env"},
        {"", "", "xdg", dir / "xdg/horde"},
        {"", "", "", dir / "home/.local/share/horde"},
    };
    for (const Case& c : cases) {
        ProcessState::ResetAll();
        // An empty entry in the table means the variable is unset, not set to an empty string.
        auto under = [&](const char* v) -> std::optional<std::string> {
            if (!*v)
                return std::nullopt;
            return dir / v;
        };
        EnvVar data("HORDE_DATA_DIR", under(c.hordeDataDir));
        EnvVar xdg("XDG_DATA_HOME", under(c.xdgDataHome));
        EnvVar home("HOME", dir / "home");
        if (*c.override)
            AppData::SetFolder(dir / c.override);
        EXPECT_EQ(AppData::Folder(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << c.expected;
    }
}

// The lock as another process sees it: a descriptor of its own on the lock file.
bool TakenByAnother(const std::string& folder) {
    const int fd = ::open((folder + "/horde.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    EXPECT_GE(fd, 0);
    // LOCK_NB makes a held lock fail at once instead of blocking the test. If the probe does get
    // the lock, closing its descriptor gives it up again.
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return taken;
}

TEST(AppData, OneProcessAtATimeHoldsAFolderUntilItMovesToAnother) {
    test::TempDir dir;
    ProcessState::ResetAll();
    AppData::SetFolder(dir / "a");
    std::string error;
    ASSERT_TRUE(AppData::Lock(error)) << error;
    EXPECT_TRUE(AppData::Lock(error)) << "taking it again is free";
    EXPECT_TRUE(TakenByAnother(dir / "a"));
    AppData::SetFolder(dir / "b");
    EXPECT_FALSE(TakenByAnother(dir / "a")) << "released with the folder";
    ASSERT_TRUE(AppData::Lock(error)) << error;
    ProcessState::ResetAll();
    EXPECT_FALSE(TakenByAnother(dir / "b")) << "released with the process's state";
}

TEST(AppData, AFolderHeldByAnotherProcessIsRefusedWithItsHolder) {
    test::TempDir dir;
    ProcessState::ResetAll();
    AppData::SetFolder(dir.path());
    // The other process: its own descriptor, its lock, its id in the file.
    const int other = ::open((dir / "horde.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    ASSERT_EQ(::write(other, "4242", 4), 4);
    std::string error;
    EXPECT_FALSE(AppData::Lock(error));
    EXPECT_NE(error.find(dir.path() + " is in use by another horde process (process 4242)"),
              std::string::npos)
        << error;
    ::close(other);
    // The file still reads 4242, but closing the descriptor dropped the lock, and the lock alone
    // decides.
    error.clear();
    EXPECT_TRUE(AppData::Lock(error)) << error;
    ProcessState::ResetAll();
}

}  // namespace
