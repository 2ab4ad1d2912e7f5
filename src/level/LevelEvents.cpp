/*
 * Each component passes its early-return checks, records the firing, then calls its bindings, so a
 * binding that re-enters finds it already recorded.
 */
#include "LevelEvents.h"

#include "LevelHandler.h"
#include "platform/physics/Physics.h"

namespace horde {

void EventTrigger::OnTriggerEnter(Collider& col) {
    if (b_Once && i_Fired > 0)
        return;
    if (!s_Tag.empty() && !col.gameObject().CompareTag(s_Tag))
        return;
    i_Fired += 1;
    InvokeAll(m_OnEnter);
}

void EventTimer::Update() {
    if (b_Fired)
        return;
    if (f_StartTime < 0) {
        if (b_FromPlay && !LevelPlayBegun())
            return;
        f_StartTime = Time::time;
    }
    // The clock's first frame falls through to here: with f_Delay 0, 0 < 0 is false and it fires
    // at once.
    if (Time::time - f_StartTime < f_Delay)
        return;
    b_Fired = true;
    InvokeAll(m_OnTime);
}

}  // namespace horde
