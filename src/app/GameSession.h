#pragma once
// One run of the game, the part that needs no window: the process state a run starts from, the
// content and its texts, the scene that follows the loads its scripts ask for, its frames, and
// when a new level has started. The headless commands and the window are all built on it, so
// they begin from the same state and see a level start at the same frame.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "level/LevelHandler.h"
#include "platform/content/Library.h"
#include "platform/core/Scene.h"
#include "platform/services/AdsSettings.h"

namespace horde {

struct SessionSetup {
    std::filesystem::path content;
    std::string dataDir;
    uint32_t seed = 1;
    std::optional<AdsPolicy> ads;  // who answers the videos; unset keeps the service's default
    // The run's scenes load the navmeshes baked into the content (UseBakedNavMeshes); `horde
    // bake` itself builds them.
    bool bakedNavMeshes = true;
};

class GameSession {
  public:
    // Starts like a fresh process: no run-wide object or static survives a previous run.
    explicit GameSession(const SessionSetup& setup);

    // Why the data folder is not this session's (another process holds it), or empty. The
    // session takes the folder as it starts; Load refuses to start on a folder it lacks.
    const std::string& dataFolderError() const { return dataFolderError_; }

    // Loads the first scene; later loads are the scripts' own and are followed by Step. False
    // with the loader's messages (or one saying so) when it does not load, or with
    // dataFolderError().
    bool Load(const std::string& scene, std::vector<std::string>& errors);
    // Loads the first scene of a run played by taps, its interface laid out as the first tap
    // finds it; empty when it loaded, else its first error.
    std::string StartByTaps(const std::string& scene);
    // One frame of `seconds`; then looks for a new level.
    void Step(float seconds);
    // Ends the scene now (its objects and voices), before what it used is taken down.
    void End() { scene_.reset(); }

    Scene& scene() { return *scene_; }
    const ContentLibrary& library() const { return library_; }
    // Why the player's data could not be saved: the first save of this run that failed, or
    // empty. Nothing the run earns is kept then; every command says so, once.
    const std::string& saveFailure() const;
    // Seconds stepped since the first load: every frame, menus and videos included.
    double seconds() const { return seconds_; }

    // The level scene being played: its handler is the newest one. A level is new when its
    // handler is (a replayed scene is a new level), known by reference, not by address, since
    // a level's handler may be allocated where the last one was.
    const LevelHandler* level() const { return LevelHandler::instace.get(); }
    const std::string& levelScene() const { return levelScene_; }
    // True from the step that saw a new level until the next step.
    bool levelStarted() const { return levelStarted_; }
    // When the level started, in session seconds and in game time.
    double levelStartSeconds() const { return levelStartSeconds_; }
    float levelStartGameTime() const { return levelStartGameTime_; }

  private:
    void WatchLevel();

    ContentLibrary library_;
    std::string dataFolderError_;
    std::optional<Scene> scene_;
    double seconds_ = 0;
    Ref<LevelHandler> seen_;
    std::string levelScene_;
    bool levelStarted_ = false;
    double levelStartSeconds_ = 0;
    float levelStartGameTime_ = 0;
};

}  // namespace horde
