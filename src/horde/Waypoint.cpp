/*
 * Builds a union's list of nodes from its children and answers position queries by index.
 */
#include "Waypoint.h"

namespace horde {

void Waypoint_Union::Rebuild() {
    t_CurentTransform = Ref<Transform>(&transform());
    WayPointsList.clear();
    for (Transform* child : transform().children()) {
        Waypoint_Node* node = child->gameObject().GetComponentInChildren<Waypoint_Node>();
        // The node's own Awake may not have run yet, so its transform is taken here; one already
        // set is kept.
        if (node && !node->t_Waypoint_Node)
            node->getCurentTransform();
        WayPointsList.emplace_back(node);
    }
}

std::optional<Vec3> Waypoint_Union::NodePosition(int i) const {
    if (i < 0 || i >= count())
        return std::nullopt;
    const Waypoint_Node* node = WayPointsList[i].get();
    if (!node)
        return std::nullopt;
    const Transform* t = node->t_Waypoint_Node.get();
    return t ? t->position() : node->transform().position();
}

}  // namespace horde
