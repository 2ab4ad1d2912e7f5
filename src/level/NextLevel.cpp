/*
 * Ends the level as won when a "Player" object first enters: the playing flag drops, then the
 * level handler goes to its win state.
 */
#include "NextLevel.h"

#include "LevelHandler.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "profile/GameParameter.h"

namespace horde {

void NextLevel::Start() {
    if (MeshRenderer* mesh = GetComponent<MeshRenderer>())
        mesh->SetEnabled(false);
}

void NextLevel::OnTriggerEnter(Collider& col) {
    if (b_EnterTriger || !col.gameObject().CompareTag("Player"))
        return;
    if (GameParameter* gp = GameParameter::instace.get())
        gp->isPlaying = false;
    // Used up even when either singleton is absent.
    b_EnterTriger = true;
    if (LevelHandler* level = LevelHandler::instace.get())
        level->en_LevelHandlerState = LEVEL_WIN;
}

}  // namespace horde
