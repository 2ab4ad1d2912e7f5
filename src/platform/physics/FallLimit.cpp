/*
 * Destroys its object once it drops more than depth below its starting height: from 10 with depth
 * 50, that is below -40.
 */
#include "FallLimit.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace horde {

void FallLimit::Start() {
    startY_ = transform().position().y;
}

void FallLimit::Update() {
    if (transform().position().y < startY_ - depth && !gameObject().destroyRequested())
        scene().Destroy(gameObject());
}

FallLimit& FallLimit::On(Object& o) {
    if (FallLimit* f = o.GetComponent<FallLimit>())
        return *f;
    return o.AddComponent<FallLimit>();
}

}  // namespace horde
