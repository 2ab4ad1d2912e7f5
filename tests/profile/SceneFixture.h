#pragma once
// A profile test with a scene and a content folder of its own: scenes are written as JSON and
// loaded through the content library, as the game loads them.
#include <filesystem>
#include <fstream>
#include <memory>

#include "ProfileFixture.h"
#include "platform/content/Library.h"
#include "profile/Profile.h"

namespace horde::test {

class SceneTest : public ProfileTest {
  protected:
    void SetUp() override {
        ProfileTest::SetUp();
        RegisterProfileTypes();
        std::filesystem::create_directories(dir / "content/scenes");
        std::filesystem::create_directories(dir / "content/prefabs");
    }
    void WriteScene(const std::string& name, const std::string& json) {
        std::ofstream(dir / ("content/scenes/" + name + ".json")) << json;
    }
    // Loads a scene into the one scene of the test (a new content library sees new files).
    ::testing::AssertionResult Load(const std::string& name) {
        library = std::make_unique<ContentLibrary>(dir / "content");
        scene.SetSceneSource(library->SceneSource());
        std::vector<std::string> errors;
        if (scene.LoadNow(name, &errors))
            return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << "scene " << name << " did not load:";
        for (auto& e : errors)
            failure << "\n  " << e;
        return failure;
    }
    void Frame() { scene.Frame(1 / 60.0f); }

    std::unique_ptr<ContentLibrary> library;
    Scene scene;
};

}  // namespace horde::test
