#pragma once
// The ground of a long level, kept cheap: patches are shown as a reference point (what the
// camera follows) comes within f_FrontLineShift of them, and fall behind once f_BackLineShift
// behind both that point and the rearmost living member of the horde. Behind, the first
// kUniquePatches patches (the level's own start) are destroyed; every later one jumps
// f_InfinityStep forward instead, so the ground never ends when those patches together span
// f_InfinityStep. The work is done in passes, one every f_UpdateTime seconds of game time (none
// while paused).
//
// The navmesh is built from the active ground, so a pass that shows, removes or moves a patch
// builds it again (NavMeshWorld::Rebuild: a few tens of milliseconds for a corridor, nothing
// much for ground the scene has built before; agents are put back on it, still heading for
// their destinations). Patches are objects tagged "Land".
#include <vector>

#include "platform/core/Core.h"

namespace horde {

class LandScapeHandler : public Component {
  public:
    std::vector<Ref<Object>> m_LandPatchList;  // the patches, from the start forwards
    std::vector<bool> b_LandPatchEnable;       // patch i is active; made before the first frame
    Ref<Transform> m_CurentUfoPoint;           // the reference point whose z drives the window
    int i_From = 0;                            // first patch still looked at
    int i_To = 0;                              // end of the range looked at (exclusive)
    float f_BackLineShift = -20;               // metres from the reference z to the back line
    float f_FrontLineShift = 190;              // metres from the reference z to the front line
    float f_BackLine = -20;                    // patches below this z are behind
    float f_FrontLine = 170;                   // patches below this z are in view
    float f_RearLine = -20;      // patches below this z are behind the whole horde too
    float f_InfinityStep = 100;  // metres a recycled patch jumps forward
    float f_UpdateTime = 1;      // seconds between passes
    float f_NextUpdateTime = 1;  // game time of the next pass

    // Patches with a lower index are destroyed behind; the others are recycled.
    static constexpr int kUniquePatches = 30;

    void Start() override;
    void Update() override;

    // Navmesh builds done because the ground changed (for tests and figures).
    int groundRebuilds() const { return rebuilds_; }

  private:
    void SetLines();
    // One pass over the range; `initial` is the pass before the first frame, which only hides
    // and removes. True when the walkable ground changed.
    bool Pass(bool initial);
    void Hide(int i, bool destroy);
    // Builds the navmesh again from the ground as it now stands.
    void FollowGround();
    int rebuilds_ = 0;
};

}  // namespace horde
