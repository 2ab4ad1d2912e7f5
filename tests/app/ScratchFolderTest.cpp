#include "app/ScratchFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "support/TempDir.h"

using namespace horde;
namespace fs = std::filesystem;

namespace {

// Another user may plant a link at any name they can guess, the old one of this folder included.
TEST(ScratchFolder, IsPrivateUnguessableAndGoneAfterwards) {
    test::TempDir victim;
    const fs::path planted =
        fs::temp_directory_path() / ("horde-run-" + std::to_string(::getpid()));
    fs::create_directory_symlink(victim.path(), planted);
    fs::path used;
    {
        ScratchFolder a, b;
        used = a.path();
        EXPECT_NE(a.path(), b.path());
        EXPECT_FALSE(fs::is_symlink(a.path()));
        ASSERT_TRUE(fs::is_directory(a.path()));
        EXPECT_EQ(fs::status(a.path()).permissions() & fs::perms::all, fs::perms::owner_all);
        std::ofstream(a.path() / "ProFile.dat") << "x";
        EXPECT_TRUE(fs::is_empty(victim.path())) << "wrote through the planted link";
    }
    EXPECT_FALSE(fs::exists(used));
    EXPECT_TRUE(fs::is_directory(victim.path()));
    fs::remove(planted);
}

}  // namespace
