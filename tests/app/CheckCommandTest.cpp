#include "app/CheckCommand.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include "platform/content/TestContent.h"

using namespace horde;

namespace {

TEST(CheckCommand, RefusesGroundTheNavMeshCannotBeBuiltOn) {
    horde::testing::TempContent content;
    content.Write("scenes/Road.json", R"({"objects": [
        {"name": "Land", "tag": "Land", "scale": [14, 1, 40], "components": [{"type": "BoxCollider"}]}]})");
    content.Write("scenes/Far.json", R"({"objects": [
        {"name": "Land", "tag": "Land", "position": [0, -0.5, 1e7], "scale": [14, 1, 40],
         "components": [{"type": "BoxCollider"}]}]})");
    std::ostringstream out, err;
    EXPECT_EQ(RunCheck(content.dir(), out, err), 1);
    const std::string file = (content.dir() / "scenes/Far.json").lexically_normal().string();
    EXPECT_EQ(err.str().rfind(file + ": /objects/0/components/0: ground reaches", 0), 0u)
        << err.str();
    EXPECT_EQ(err.str().find("Road.json"), std::string::npos) << "a sound road is no error";
    EXPECT_EQ(out.str().rfind("1 error in ", 0), 0u) << out.str();
}

}  // namespace
