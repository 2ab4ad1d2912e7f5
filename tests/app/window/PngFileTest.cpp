// A screenshot's file: written whole, and never through a link planted where its temporary
// used to be (the target's name, ".tmp" and the process id, which anyone could guess).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/window/PngFile.h"
#include "support/TempDir.h"

using namespace horde;

namespace {

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PngFile, AWriteNeverFollowsALinkPlantedBesideIt) {
    test::TempDir dir;
    const std::string victim = dir / "victim.txt";
    std::ofstream(victim) << "keep me";
    const std::string shot = dir / "shot.png";
    std::filesystem::create_symlink(victim, shot + ".tmp" + std::to_string(getpid()));
    const unsigned char rgb[2 * 2 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    std::string error;
    ASSERT_TRUE(WritePngAtomically(shot, 2, 2, rgb, error)) << error;
    EXPECT_EQ(Contents(victim), "keep me");
    EXPECT_EQ(Contents(shot).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

}  // namespace
