#pragma once
// Loads a level of the game's own content into a test's scene, as the game loads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Types.h"
#include "level/LevelHandler.h"
#include "platform/content/Library.h"

namespace horde::test {

inline const std::filesystem::path kShippedContent =
    std::filesystem::path(HORDE_SOURCE_DIR) / "content";

// The level's handler, null (and a failure noted) when the scene does not load. `library`
// holds the content for as long as the scene plays.
inline LevelHandler* LoadShippedLevel(Scene& scene, std::unique_ptr<ContentLibrary>& library,
                                      const std::string& name) {
    RegisterAllTypes();
    library = std::make_unique<ContentLibrary>(kShippedContent);
    scene.SetSceneSource(library->SceneSource());
    std::vector<std::string> errors;
    EXPECT_TRUE(scene.LoadNow(name, &errors)) << (errors.empty() ? "" : errors.front());
    return LevelHandler::instace.get();
}

}  // namespace horde::test
