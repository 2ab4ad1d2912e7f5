#pragma once
// Patrol paths placed by the designer: an object carrying a Waypoint_Union whose children are
// the nodes, each carrying a Waypoint_Node. The union lists its nodes in child order when it
// wakes, so the list is complete before any walker's first frame reads it.
#include <optional>
#include <vector>

#include "WaypointPath.h"
#include "platform/core/Core.h"

#include "platform/core/EnumTable.h"

namespace horde {

enum enum_WayPointType : int32_t {
    WAIPOINT_DEFAULT = 0,
    WAIPOINT_START = 1,
    WAIPOINT_END = 2,
    WAIPOINT_WAITING = 3,
};
inline constexpr EnumMember<enum_WayPointType> kWayPointTypeMembers[] = {
    {"WAIPOINT_DEFAULT", WAIPOINT_DEFAULT},
    {"WAIPOINT_START", WAIPOINT_START},
    {"WAIPOINT_END", WAIPOINT_END},
    {"WAIPOINT_WAITING", WAIPOINT_WAITING},
};
static_assert(InValueOrder(kWayPointTypeMembers));

class Waypoint_Node : public Component {
  public:
    Ref<Transform> t_Waypoint_Node;  // the node's own transform

    // ---- kept for the designer; no behaviour reads it
    enum_WayPointType en_WayPointType = WAIPOINT_DEFAULT;

    void Awake() override { getCurentTransform(); }
    void getCurentTransform() { t_Waypoint_Node = Ref<Transform>(&transform()); }
};

class Waypoint_Union : public Component {
  public:
    // One entry per child, in child order: the first node found on the child or below it. A
    // child without one leaves an empty entry, which walkers skip.
    std::vector<Ref<Waypoint_Node>> WayPointsList;

    // ---- kept for the designer; no behaviour reads them
    bool drawWaypoints = true;         // an editor view of the path
    Ref<Transform> t_CurentTransform;  // the union's own transform, taken by Rebuild

    void Awake() override { Rebuild(); }
    void Rebuild();

    int count() const { return static_cast<int>(WayPointsList.size()); }
    // The position of node i; nothing for an index off the path or an empty entry.
    std::optional<Vec3> NodePosition(int i) const;
};

}  // namespace horde
