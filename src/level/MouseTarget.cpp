#include "MouseTarget.h"

#include "defenders/PlayerHandler.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/UiSystem.h"

namespace horde {

void MouseTarget::Update() {
    if (!Input::GetMouseButtonDown(0))
        return;
    // A tap on a button of the interface is meant for the button, not the ground behind it.
    if (const UiSystem* ui = scene().FindSystem<UiSystem>(); ui && ui->pressTaken())
        return;
    // The main camera of the scene this object is in.
    const RenderWorld* render = scene().FindSystem<RenderWorld>();
    const Camera* camera = render ? render->mainCamera() : nullptr;
    if (!camera)
        return;
    const Ray ray = camera->ScreenPointToRay(Input::mousePosition());
    RaycastHit hit;
    // Trigger volumes are invisible: the point meant is on what can be seen.
    if (!scene().GetSystem<PhysicsWorld>().Raycast(ray.origin, ray.direction,
                                                   std::numeric_limits<float>::infinity(), &hit,
                                                   QueryTriggers::Ignore))
        return;
    transform().SetPosition(hit.point + hit.normal * surfaceOffset);
    if (PlayerHandler* figure = PlayerHandler::instace.get())
        figure->t_PatrolTarget = Ref<Transform>(&transform());
}

}  // namespace horde
