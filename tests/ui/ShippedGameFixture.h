#pragma once
// The shipped game in a test: the real content, a profile in a temporary folder, frames of
// 1/60 s, and a player's taps through the hit test.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "InterfaceFixture.h"
#include "app/SceneRun.h"
#include "level/LevelHandler.h"
#include "platform/content/Library.h"
#include "platform/input/InputSystem.h"

namespace horde::test {

class ShippedGameTest : public testing::Test {
  protected:
    void SetUp() override { RegisterAllTypes(); }

    // A new start of the game on the test's profile; `change` edits the stored profile first.
    void StartGame(const std::function<void()>& change = {}) {
        scene.reset();
        ProcessState::ResetAll();
        std::filesystem::create_directories(folder);
        AppData::SetFolder(folder);
        ProFile::Initialise();
        if (change) {
            change();
            ProFile::SaveCurentPlayer();
            ProFile::SaveProFile();
            ProcessState::ResetAll();
            AppData::SetFolder(folder);
        }
        OpenScene();
    }
    // The seeded draws, the texts and an empty scene that loads the shipped scenes.
    void OpenScene() {
        Random::InitState(1);
        ContentErrors errors;
        ASSERT_TRUE(Localization::Load(library, errors));
        scene.emplace();
        scene->SetSceneSource(library.SceneSource());
        scene->GetSystem<InputSystem>();
    }

    virtual void Frame() { scene->Frame(1 / 60.0f); }
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        const float end = Time::unscaledTime + seconds;
        while (!done() && Time::unscaledTime < end)
            Frame();
        return done();
    }
    void Run(float seconds) {
        RunUntil([] { return false; }, seconds);
    }
    // Plays on until the level shows its results, and a second more.
    void RunToTheResults() {
        ASSERT_TRUE(RunUntil(
            [&] {
                const LevelHandler* l = LevelHandler::instace.get();
                return l && l->b_ShowResults;
            },
            120));
        Run(1);
    }

    // From the splash to the main menu of the profile's level, past the help a new profile
    // sees.
    void ToTheMainMenu() {
        ASSERT_TRUE(scene->LoadNow("Splash"));
        ASSERT_TRUE(RunUntil([&] { return scene->activeSceneName().rfind("Level_", 0) == 0; }, 10))
            << scene->activeSceneName();
        Run(0.5f);
        if (Shown("/Interface/Help/Card/Ok")) {
            ASSERT_EQ(Tap("/Interface/Help/Card/Ok"), "");
        }
        Run(0.1f);
        ASSERT_TRUE(Shown("/Interface/MainMenu"));
    }

    bool Shown(const char* path) const {
        const Object* o = scene->FindByPath(path);
        const Widget* w = o ? o->GetComponent<Widget>() : nullptr;
        return w && w->visible();
    }
    // The text of the label at `path`.
    std::string Text(const std::string& path) const {
        const Object* o = scene->FindByPath(path);
        const Label* l = o ? o->GetComponent<Label>() : nullptr;
        return l ? l->text : "(no label at " + path + ")";
    }
    // A player's tap on the widget at `path`; the reason when it could not be tapped.
    std::string Tap(const std::string& path) { return ClickWidget(*scene, path); }

    TempDir dir;
    std::string folder = dir.path();  // the profile's
    ContentLibrary library{HORDE_SOURCE_DIR "/content"};
    std::optional<Scene> scene;
};

}  // namespace horde::test
