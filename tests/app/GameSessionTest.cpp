// The session's one rule for a new level: a new level handler, whatever the scene's name.
#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "app/Paths.h"
#include "platform/core/Core.h"
#include "support/TempDir.h"

using namespace horde;

namespace {

TEST(GameSession, ALevelStartsWithEachNewHandler) {
    test::TempDir dir;
    GameSession session({DefaultContentDir(), dir.path(), 1, std::nullopt});
    std::vector<std::string> errors;
    ASSERT_TRUE(session.Load("Splash", errors)) << errors.front();
    EXPECT_FALSE(session.levelStarted());
    EXPECT_EQ(session.levelScene(), "");

    // Each row: the scene the scripts ask for, then what the step that serves it shows.
    struct Case {
        const char* load;  // null: a plain step
        bool started;
        const char* levelScene;
    };
    const Case cases[] = {
        {"Level_01", true, "Level_01"},
        {nullptr, false, "Level_01"},
        {"Level_01", true, "Level_01"},  // replayed: a new level under the same name
        {"Level_02", true, "Level_02"},
    };
    for (const Case& c : cases) {
        if (c.load) {
            ASSERT_TRUE(SceneManager::LoadScene(c.load)) << c.load;
        }
        const double before = session.seconds();
        session.Step(1 / 60.0f);
        const std::string what = c.load ? c.load : "a step";
        EXPECT_EQ(session.levelStarted(), c.started) << what;
        EXPECT_EQ(session.levelScene(), c.levelScene) << what;
        if (c.started) {
            EXPECT_DOUBLE_EQ(session.levelStartSeconds(), session.seconds()) << what;
        }
        EXPECT_DOUBLE_EQ(session.seconds() - before, double{1 / 60.0f}) << what;
    }
}

}  // namespace
