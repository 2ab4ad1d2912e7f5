/*
 * Play records the start time that BeginFrame subtracts; feeding comes before AdvanceFrame so that
 * due events show in the same frame.
 */
#include "InputSystem.h"

#include "Input.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace horde {

void InputSystem::Play(InputScript script) {
    script_ = std::move(script);
    startedAt_ = Time::unscaledTime;
}

void InputSystem::BeginFrame() {
    if (scene_ != Scene::Current())
        return;
    if (script_)
        script_->FeedDue(Time::unscaledTime - startedAt_);
    Input::AdvanceFrame();
}

}  // namespace horde
