#pragma once
// The two ways a walker moves along a path of N nodes: a loop (0, 1, 2, 0, 1, ...) and
// back-and-forth without repeating the end nodes (0, 1, 2, 1, 0, 1, ...). Walkers (members,
// turrets, the guard) keep their own index and direction and advance them with these when
// they arrive at a node.
//
// Every answer is a valid index, or 0 for an empty path: a path too short for its rule (one
// node back-and-forth, or none at all) keeps the walker on node 0 instead of pointing past the
// end of the list.
namespace horde {

// The node to start at: `first`, or 0 when it does not name a node of the path.
int FirstWaypoint(int first, int count);

// The node after `current` on a loop.
int NextWaypointLoop(int current, int count);

// The node after `current` going in `direction` (+1 or -1); turns `direction` round at the
// ends, so each end node is visited once per pass.
int NextWaypointBackAndForth(int current, int& direction, int count);

}  // namespace horde
