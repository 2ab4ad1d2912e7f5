/*
 * Checks which source decides the data folder and that asking for the folder creates it. A table
 * gives each source a value or leaves it unset, and the environment is changed just for the length
 * of one case.
 */
#include "platform/storage/AppData.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>

#include "platform/core/ProcessState.h"
#include "support/TempDir.h"

using namespace horde;

namespace {

// Sets (or unsets) an environment variable for the life of the object.
class EnvVar {
  public:
    // Remembers the old value before changing it, copied into a string because the pointer from
    // getenv may not outlive setenv. The name is kept as a bare pointer, so it must outlive the
    // object; string literals do.
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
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
    // Each row drops the strongest source of the row above. Trailing slashes are removed, so
    // "env//" gives dir/env. The first two sources name the folder itself, while XDG_DATA_HOME
    // gets "horde" added below it.
    const Case cases[] = {
        {"flag/", "env", "xdg", dir / "flag"},
        {"", "env//", "xdg", dir / "env"},
        {"", "", "xdg", dir / "xdg/horde"},
        {"", "", "", dir / "home/.local/share/horde"},
    };
    for (const Case& c : cases) {
        // Clears the folder set by the previous case, which would otherwise win over the
        // environment.
        ProcessState::ResetAll();
        // An empty table entry means the variable is unset, not set to an empty string.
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

}  // namespace
