/*
 * Ties a component's enabled state, log lines and delayed calls to its object and scene.
 */
#include "Component.h"

#include "Log.h"
#include "Object.h"
#include "Scene.h"

namespace horde {

Component::~Component() {
    // The life record is shared and can outlive the component, so its holders learn from the
    // cleared pointers that the component is gone.
    life_->component = nullptr;
    life_->object = nullptr;
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on)
        return;
    enabled_ = on;
    // Without a live object only the flag is stored, and no hooks are synchronised here.
    if (object_ && object_->live_)
        object_->scene().SyncHooks(*this);
}

void Component::Warn(std::string_view message) const {
    Log::Writef("{} on {}: {}", typeName_.empty() ? "a script" : typeName_,
                object_ ? object_->Path() : "no object", message);
}

void Component::Invoke(std::function<void()> fn, float delay) {
    // The scheduler gets the life record, not `this`, so the call can end with the component.
    scene().scheduler().After(life_, delay, std::move(fn));
}

void Component::InvokeRepeating(std::function<void()> fn, float delay, float interval) {
    scene().scheduler().Every(life_, delay, interval, std::move(fn));
}

void Component::StartRoutine(std::function<float()> step, float delay) {
    scene().scheduler().Routine(life_, delay, std::move(step));
}

void Component::CancelInvokes() {
    scene().scheduler().Cancel(life_.get());
}

}  // namespace horde
