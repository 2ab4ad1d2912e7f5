#include "GameSession.h"

#include "Paths.h"
#include "Types.h"
#include "platform/input/InputSystem.h"
#include "platform/navigation/NavMeshBake.h"
#include "platform/services/Ads.h"
#include "platform/storage/AppData.h"
#include "platform/ui/Ui.h"
#include "profile/ProFile.h"

namespace horde {

namespace {
// Resets the process before the library member is built from the content folder.
const std::filesystem::path& Prepare(const SessionSetup& s) {
    ProcessState::ResetAll();
    RegisterAllTypes();
    UseDataDir(s.dataDir);
    Random::InitState(s.seed);
    if (s.ads)
        Ads::SetPolicy(*s.ads);
    return s.content;
}
}  // namespace

GameSession::GameSession(const SessionSetup& setup) : library_(Prepare(setup)) {
    // Before anything reads the player's data: another process on the folder would write back
    // its own copy over this one's.
    AppData::Lock(dataFolderError_);
    ContentErrors textErrors;  // a broken language file is horde check's to report
    Localization::Load(library_, textErrors);
    if (setup.bakedNavMeshes) {
        // For every scene of the run. A broken file costs only builds; horde check reports it
        // in full, here one line each.
        ContentErrors bakeErrors;
        UseBakedNavMeshes(
            std::make_shared<const BakedNavMeshes>(LoadBakedNavMeshes(library_, bakeErrors)));
        for (const ContentError& e : bakeErrors)
            Log::Writef("{}", e.ToString());
    }
}

bool GameSession::Load(const std::string& name, std::vector<std::string>& errors) {
    if (!dataFolderError_.empty()) {
        errors.push_back(dataFolderError_);
        return false;
    }
    if (!scene_) {
        scene_.emplace();
        scene_->SetSceneSource(library_.SceneSource());
        scene_->GetSystem<InputSystem>();  // pointer and button edges advance every frame
    }
    if (!scene_->LoadNow(name, &errors)) {
        if (errors.empty())
            errors.push_back("the scene " + name + " does not load");
        return false;
    }
    WatchLevel();
    return true;
}

std::string GameSession::StartByTaps(const std::string& name) {
    std::vector<std::string> errors;
    if (!Load(name, errors))
        return errors.front();
    scene_->GetSystem<UiSystem>().Layout();
    return {};
}

const std::string& GameSession::saveFailure() const {
    return ProFile::SaveFailure();
}

void GameSession::Step(float seconds) {
    scene_->Frame(seconds);
    seconds_ += seconds;
    WatchLevel();
}

void GameSession::WatchLevel() {
    LevelHandler* level = LevelHandler::instace.get();
    levelStarted_ = level && seen_.get() != level;
    if (!levelStarted_)
        return;
    seen_ = Ref<LevelHandler>(level);
    levelScene_ = scene_->activeSceneName();
    levelStartSeconds_ = seconds_;
    levelStartGameTime_ = Time::time;
}

}  // namespace horde
