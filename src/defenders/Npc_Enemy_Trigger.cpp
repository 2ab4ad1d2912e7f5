/*
 * Hides its marker mesh at start, then lets the first "Player" collider raise b_TriggerOn and
 * activate m_ObjectInfluence.
 */
#include "Npc_Enemy_Trigger.h"

#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"

namespace horde {

void Npc_Enemy_Trigger::Start() {
    if (MeshRenderer* mesh = GetComponent<MeshRenderer>())
        mesh->SetEnabled(false);
}

void Npc_Enemy_Trigger::OnTriggerEnter(Collider& col) {
    if (!col.gameObject().CompareTag("Player"))
        return;
    Log::Write("Trigger On");
    // Tested after the log line, so later entries are logged but activate nothing.
    if (b_TriggerOn)
        return;
    b_TriggerOn = true;
    if (Object* o = m_ObjectInfluence.get())
        o->SetActive(true);
}

}  // namespace horde
