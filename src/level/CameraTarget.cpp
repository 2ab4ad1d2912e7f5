#include "CameraTarget.h"

#include "CameraMath.h"
#include "LevelHandler.h"

namespace horde {

void CameraTarget::Start() {
    v_CurrentPos = transform().position();
    f_CurrentMaxZ = f_NewMaxZ = v_CurrentPos.z;
}

void CameraTarget::Update() {
    const LevelHandler* level = LevelHandler::instace.get();
    if (!level || level->en_LevelHandlerState == LEVEL_IDLE)
        return;
    const float f = level->GetFirstNps();
    f_NewMaxZ = f;
    if (f != f_CurrentMaxZ) {
        v_CurrentPos.z = f;
        f_CurrentMaxZ = f;
    }
    // Stepped by the physics step once per frame: the pace designers tuned the rig with.
    transform().SetPosition(
        LerpClamped(transform().position(), v_CurrentPos, Time::fixedDeltaTime * f_Speed));
}

}  // namespace horde
