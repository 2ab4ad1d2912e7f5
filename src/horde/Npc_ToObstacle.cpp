/*
 * Finds the member on its object at start and lowers a raised contact flag on touching an
 * obstacle.
 */
#include "Npc_ToObstacle.h"

#include "Npc_AI.h"
#include "platform/physics/Physics.h"

namespace horde {

void Npc_ToObstacle::Start() {
    if (!m_Npc_AI)
        m_Npc_AI = Ref<Npc_AI>(GetComponent<Npc_AI>());
}

void Npc_ToObstacle::OnColliderEnter(const Collider& col) {
    if (b_ColliderEnter && col.gameObject().CompareTag("Obstacles"))
        b_ColliderEnter = false;
}

}  // namespace horde
