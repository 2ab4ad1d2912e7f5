/*
 * Turns held rigid bodies into falling debris, one whole part with its collider or a list of bare
 * pieces.
 */
#include "Pieces.h"

#include "platform/physics/Physics.h"

namespace horde {

void ReleaseComplexPart(Object& part) {
    if (Rigidbody* body = part.GetComponent<Rigidbody>()) {
        body->isKinematic = false;
        body->detectCollisions = true;
        body->useGravity = true;
        body->MakeDebris();
    }
    if (BoxCollider* box = part.GetComponent<BoxCollider>())
        box->SetEnabled(true);
    // Unparented, the part no longer slides along with a movable wall's root.
    part.transform().SetParent(nullptr, true);
    FallLimit::On(part);
}

void ReleasePieces(const std::vector<Ref<Rigidbody>>& pieces) {
    for (const Ref<Rigidbody>& piece : pieces)
        if (Rigidbody* body = piece.get()) {
            // Gravity stays as the body has it, unlike in ReleaseComplexPart.
            body->isKinematic = false;
            body->detectCollisions = true;
            body->MakeDebris();
            FallLimit::On(body->gameObject());
        }
}

}  // namespace horde
