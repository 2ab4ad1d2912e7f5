#include "WaypointPath.h"

namespace horde {

int FirstWaypoint(int first, int count) {
    return first >= 0 && first < count ? first : 0;
}

int NextWaypointLoop(int current, int count) {
    const int next = current + 1;
    return next >= 0 && next < count ? next : 0;
}

int NextWaypointBackAndForth(int current, int& direction, int count) {
    if (count < 2)
        return 0;
    if (direction != 1 && direction != -1)
        direction = 1;
    int next = current + direction;
    if (next > count - 1) {
        direction = -1;
        next -= 2;
    }
    if (next < 0) {
        direction = 1;
        next = 1;
    }
    // Only an index that was already off the path can land outside it here.
    return next < count ? next : 0;
}

}  // namespace horde
