/*
 * Runs a timed trigger: SetActive enables the collider, and Update or the first accepted touch
 * goes through Close to disable it.
 */
#include "Npc_HarmCollider.h"

#include "platform/physics/Physics.h"

namespace horde {

void Npc_HarmCollider::Start() {
    if (!m_CyrentCollider)
        m_CyrentCollider = Ref<Collider>(GetComponent<Collider>());
    if (Collider* c = m_CyrentCollider.get())
        c->SetEnabled(false);
}

void Npc_HarmCollider::SetActive() {
    b_Active = true;
    // Opened at 10 s with f_ActionTime 0.5, it closes in the first Update after 10.5.
    f_CurentTime = Time::time + f_ActionTime;
    if (Collider* c = m_CyrentCollider.get())
        c->SetEnabled(true);
    b_EnterTriger = false;
}

void Npc_HarmCollider::Update() {
    if (b_Active && Time::time > f_CurentTime)
        Close();
}

void Npc_HarmCollider::Close() {
    b_Active = false;
    if (Collider* c = m_CyrentCollider.get())
        c->SetEnabled(false);
}

void Npc_HarmCollider::OnTriggerEnter(Collider& col) {
    if (b_EnterTriger || !col.gameObject().CompareTag("Player"))
        return;
    b_EnterTriger = true;
    Close();
    Log::Write("!!!! JAW PLAYER");
}

}  // namespace horde
