/*
 * Forwards each call to whatever scene Scene::Current() returns at that moment and keeps no state,
 * so without a scene loading fails and the name is empty.
 */
#include "SceneManager.h"

#include "Log.h"
#include "Scene.h"

namespace horde {

bool SceneManager::LoadScene(std::string_view name) {
    Scene* s = Scene::Current();
    if (!s) {
        Log::Writef("LoadScene: no scene is running to load \"{}\"", name);
        return false;
    }
    return s->RequestLoad(name);
}

std::string SceneManager::GetActiveSceneName() {
    Scene* s = Scene::Current();
    return s ? s->activeSceneName() : std::string();
}

}  // namespace horde
