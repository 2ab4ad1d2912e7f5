#include "LandScapeHandler.h"

#include <algorithm>

#include "LevelHandler.h"
#include "horde/Npc_AI.h"
#include "platform/navigation/Navigation.h"

namespace horde {

void LandScapeHandler::SetLines() {
    const float z = m_CurentUfoPoint ? m_CurentUfoPoint.get()->position().z : 0;
    f_BackLine = z + f_BackLineShift;
    f_FrontLine = z + f_FrontLineShift;
    // Ground goes only behind the rearmost living member as well, the level's own start and
    // the recycled patches alike: the point leads the horde, and ground taken from under the
    // members still behind would cut them off from the road for the rest of the level.
    float rear = z;
    if (const LevelHandler* level = LevelHandler::instace.get())
        for (const Ref<Object>& ref : level->m_NpcList)
            if (const Object* o = ref.get())
                if (const Npc_AI* npc = o->GetComponent<Npc_AI>(); npc && !npc->bDead)
                    rear = std::min(rear, o->transform().position().z);
    f_RearLine = rear + f_BackLineShift;
}

void LandScapeHandler::Hide(int i, bool destroy) {
    Object* patch = m_LandPatchList[static_cast<size_t>(i)].get();
    // Cleared before the null check, so the flag is right even for a patch that is already gone.
    b_LandPatchEnable[static_cast<size_t>(i)] = false;
    if (!patch)
        return;
    patch->SetActive(false);
    if (destroy)
        scene().Destroy(*patch);
}

void LandScapeHandler::Start() {
    i_From = 0;
    i_To = static_cast<int>(m_LandPatchList.size());
    b_LandPatchEnable.assign(m_LandPatchList.size(), false);
    SetLines();
    if (Pass(true))
        FollowGround();
    f_NextUpdateTime = Time::time + f_UpdateTime;
}

void LandScapeHandler::Update() {
    if (!(f_NextUpdateTime < Time::time))
        return;
    f_NextUpdateTime = Time::time + f_UpdateTime;
    SetLines();
    if (Pass(false))
        FollowGround();
}

void LandScapeHandler::FollowGround() {
    // A navmesh not built yet will be built from the ground as it is when first needed.
    NavMeshWorld* nav = scene().FindSystem<NavMeshWorld>();
    if (!nav || !nav->navMesh())
        return;
    nav->Rebuild();
    ++rebuilds_;
}

bool LandScapeHandler::Pass(bool initial) {
    bool changed = false;
    for (int i = i_From; i < i_To; ++i) {
        const size_t k = static_cast<size_t>(i);
        Object* patch = m_LandPatchList[k].get();
        if (!patch)
            continue;  // removed by something else: nothing to show or move
        if (initial)
            b_LandPatchEnable[k] = true;
        const bool unique = initial || i < kUniquePatches;
        if (patch->transform().position().z < f_RearLine) {
            if (unique) {
                Hide(i, true);
                i_From = i + 1;
                changed = true;
                continue;
            }
            Transform& t = patch->transform();
            t.SetPosition(t.position() + Vec3(0, 0, f_InfinityStep));
            b_LandPatchEnable[k] = true;
            changed = true;
        }
        const float z = patch->transform().position().z;
        if (initial && z > f_FrontLine) {
            Hide(i, false);
            changed = true;
        } else if (!initial && z < f_FrontLine && !b_LandPatchEnable[k]) {
            patch->SetActive(true);
            b_LandPatchEnable[k] = true;
            changed = true;
        }
    }
    return changed;
}

}  // namespace horde
