#include "World.h"
#include "platform/content/Registry.h"
#include "platform/physics/Physics.h"

namespace horde {

void RegisterWorldTypes() {
    auto& r = ComponentRegistry::Get();
    r.RegisterEnum("enum_CoinsReward", kCoinsRewardMembers);
    r.RegisterEnum("enum_CrashSound", kCrashSoundMembers);

    using O = ObstacleHandler;
    r.Register<O>("ObstacleHandler")
        .Field("b_SelfDestruction", &O::b_SelfDestruction)
        .Field("en_CoinsReward", &O::en_CoinsReward)
        .Field("b_EnterTriger", &O::b_EnterTriger)
        .Field("m_Rigidbody", &O::m_Rigidbody)
        .Field("m_DeleteObject", &O::m_DeleteObject)
        .Field("fExplosionPower", &O::fExplosionPower)
        .Field("fExplosionRadius", &O::fExplosionRadius)
        .Field("m_Destroyfx", &O::m_Destroyfx)
        .Field("en_CrashSound", &O::en_CrashSound)
        .Field("fLifePoints", &O::fLifePoints)
        .Field("fStartLifePoints", &O::fStartLifePoints)
        .Field("fDemagePoints", &O::fDemagePoints)
        .Field("bDead", &O::bDead)
        .Field("b_MissionGoal", &O::b_MissionGoal)
        .Field("c_BoundCollider", &O::c_BoundCollider)
        .Field("c_TriggerCollider", &O::c_TriggerCollider);
}

}  // namespace horde
