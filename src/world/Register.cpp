/*
 * Makes the components of the level's props known to the content registry, so that content can
 * name them, set their members and bind events to some of their methods. RegisterWorldTypes fills
 * one shared registry: enumerations, then components with their fields, some with a Validate
 * check, and last the methods open to events. A string is the name content uses and the member
 * pointer beside it is the target, so renaming a member in C++ leaves existing content valid as
 * long as the string stays.
 */
#include "LifeBar.h"
#include "LootCheck.h"
#include "World.h"
#include "platform/content/Binding.h"
#include "platform/content/Registry.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "profile/ProFile.h"

namespace horde {

// Has to run before content that names these types is read. A new designer member needs its line
// here as well as in its header, or content cannot set it by name.
void RegisterWorldTypes() {
    // Held by reference, since a plain auto would at best register into a copy.
    auto& r = ComponentRegistry::Get();
    // Obstacles and walls share these members but pay from separate tables, walls from
    // CoinTable::Wall, so a member alone does not settle the amount.
    r.RegisterEnum("enum_CoinsReward", kCoinsRewardMembers);
    r.RegisterEnum("enum_CrashSound", kCrashSoundMembers);
    // The values are positions in kLootCoins, not ranked amounts: value 2 is 500 coins while value
    // 1 is 1500. A member added with value 4 also needs a fifth entry there, because LootAmount
    // returns 0 from the array's size on.
    r.RegisterEnum("enumLootType", kLootTypeMembers);
    r.RegisterEnum("enumJackPodType", kJackPodTypeMembers);

    using O = ObstacleHandler;
    // State flags such as bDead are fields beside the designer values, and members that no
    // behaviour reads are registered too, so content that carries them still finds their names.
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
        .Field("c_TriggerCollider", &O::c_TriggerCollider)
        .Field("m_HitFx", &O::m_HitFx)
        .Field("m_BreakFx", &O::m_BreakFx)
        .Field("fBreakShake", &O::fBreakShake);

    r.Register<LifeBar>("LifeBar")
        .Field("m_Obstacle", &LifeBar::m_Obstacle)
        .Field("m_Back", &LifeBar::m_Back)
        .Field("m_Fill", &LifeBar::m_Fill);

    using W = WallTrigers;
    // Content that sets b_EnterTriger to true gets a wall that no touch collapses, since
    // OnTriggerEnter returns at once. The flag blocks touches in the same way in WallBrick,
    // BonusLoot, BonusJackPod and LootNitro.
    r.Register<W>("WallTrigers")
        .Field("en_CoinsReward", &W::en_CoinsReward)
        .Field("b_EnterTriger", &W::b_EnterTriger)
        .Field("m_Rigidbody", &W::m_Rigidbody)
        .Field("m_DeleteObject", &W::m_DeleteObject)
        .Field("fExplosionPower", &W::fExplosionPower)
        .Field("fExplosionRadius", &W::fExplosionRadius)
        .Field("m_HiSfx", &W::m_HiSfx)
        .Field("m_BreakFx", &W::m_BreakFx)
        .Field("en_CrashSound", &W::en_CrashSound)
        .Field("b_ComplexObject", &W::b_ComplexObject)
        .Field("m_ComplexObject", &W::m_ComplexObject)
        .Field("b_Movable", &W::b_Movable)
        .Field("v_MovableDirect", &W::v_MovableDirect)
        .Field("f_AddImpusl", &W::f_AddImpusl);

    using C = ComplexDestroyable;
    r.Register<C>("ComplexDestroyable")
        .Field("en_CoinsReward", &C::en_CoinsReward)
        .Field("b_EnterTriger", &C::b_EnterTriger)
        .Field("m_ComplexObject", &C::m_ComplexObject)
        .Field("m_HiSfx", &C::m_HiSfx)
        .Field("en_CrashSound", &C::en_CrashSound);

    using D = Destroyable;
    r.Register<D>("Destroyable")
        .Field("m_Destroyable", &D::m_Destroyable)
        .Field("m_DestroySfx", &D::m_DestroySfx)
        .Field("b_EnterTriger", &D::b_EnterTriger)
        .Field("m_DestroyableDebris", &D::m_DestroyableDebris)
        .Field("b_MegaBallDestriy", &D::b_MegaBallDestriy);

    using DD = DestroyableDebris;
    r.Register<DD>("DestroyableDebris")
        .Field("b_Explode", &DD::b_Explode)
        .Field("m_Rigidbodies", &DD::m_Rigidbodies)
        .Field("fExplosionPower", &DD::fExplosionPower)
        .Field("fExplosionRadius", &DD::fExplosionRadius)
        .Field("m_ExplosionSfx", &DD::m_ExplosionSfx)
        .Field("f_ImpulsDelta", &DD::f_ImpulsDelta);

    r.Register<WallBrick>("WallBrick")
        .Field("b_EnterTriger", &WallBrick::b_EnterTriger)
        .Field("m_ExplosionSfx", &WallBrick::m_ExplosionSfx);

    using BL = BonusLoot;
    // The default i_SaveCounter of 0 fails the check below, so content has to give every bag an
    // index explicitly: 8 is still refused, 9 is the first one accepted.
    r.Register<BL>("BonusLoot")
        .Field("b_EnterTriger", &BL::b_EnterTriger)
        .Field("en_LootType", &BL::en_LootType)
        .Field("i_SaveCounter", &BL::i_SaveCounter)
        .Validate([](const BL& l, const CompileContext& ctx) {
            // A mark below the first index would be read as a horde size; past the last entry
            // there is none, and the bag would pay at every play.
            if (l.i_SaveCounter < BL::kFirstSaveIndex ||
                l.i_SaveCounter >= ProFile::NUM_QUEST_RECORD)
                ctx.At("i_SaveCounter")
                    .Error(fmt::format("must be {} to {}: entries 0 to {} of the profile's "
                                       "iQuestState hold the horde counts, and it has no entry "
                                       "past {}",
                                       BL::kFirstSaveIndex, ProFile::NUM_QUEST_RECORD - 1,
                                       BL::kFirstSaveIndex - 1, ProFile::NUM_QUEST_RECORD - 1));
        });

    using J = BonusJackPod;
    // Start sets the unlit look whatever b_EnterTriger holds, so it is the ball's touch and not
    // this field that lights the jackpot.
    r.Register<J>("BonusJackPod")
        .Field("b_EnterTriger", &J::b_EnterTriger)
        .Field("en_JackPodType", &J::en_JackPodType)
        .Field("m_JackPod_Off", &J::m_JackPod_Off)
        .Field("m_JackPod_On", &J::m_JackPod_On)
        .Field("b_BallDestory", &J::b_BallDestory);

    // Two bags with the same index would both be gone once either had been banked, and Validate,
    // which is given one bag at a time, cannot notice that.
    r.AddSceneCheck("loot save indices", CheckLootSaveIndices);

    r.Register<LootNitro>("LootNitro").Field("b_EnterTriger", &LootNitro::b_EnterTriger);

    using F = FlyBonus;
    r.Register<F>("FlyBonus")
        .Field("b_Animate", &F::b_Animate)
        .Field("m_SpawnPosition", &F::m_SpawnPosition)
        .Field("Spin", &F::Spin)
        .Field("BobAmp", &F::BobAmp)
        .Field("BobRate", &F::BobRate)
        .Field("BobOffset", &F::BobOffset)
        .Field("m_SpawnScale", &F::m_SpawnScale)
        .Field("RespawnScaleUpDuration", &F::RespawnScaleUpDuration)
        .Validate([](const F& f, const CompileContext& ctx) {
            // The negated comparison refuses NaN along with 0 and negative values: NaN > 0 is
            // false, whereas a test for <= 0 would let it through.
            if (!(f.RespawnScaleUpDuration > 0))
                ctx.At("RespawnScaleUpDuration")
                    .Error("must be above 0: the bonus grows in over it");
        });

    r.Register<bobbingUFO>("bobbingUFO")
        .Field("originalY", &bobbingUFO::originalY)
        .Field("floatStrength", &bobbingUFO::floatStrength);

    r.Register<SpringBoardTrigger>("SpringBoardTrigger")
        .Field("b_TriggerEnter", &SpringBoardTrigger::b_TriggerEnter);

    using FR = FirstRabbitStage;
    r.Register<FR>("FirstRabbitStage")
        .Field("m_RabbitHandler", &FR::m_RabbitHandler)
        .Field("m_Rigidbody", &FR::m_Rigidbody)
        .Field("m_ConstantForce", &FR::m_ConstantForce)
        .Field("v_RelativeForce", &FR::v_RelativeForce)
        .Field("b_RabbitRelease", &FR::b_RabbitRelease);

    using RH = RabbitHandler;
    r.Register<RH>("RabbitHandler")
        .Field("m_RabbitRigidbody", &RH::m_RabbitRigidbody)
        .Field("m_RabbitConstantForce", &RH::m_RabbitConstantForce)
        .Field("v_CerentVelosity", &RH::v_CerentVelosity);

    using P = ParticleList;
    r.Register<P>("ParticleList")
        .Field("m_ParticleList", &P::m_ParticleList)
        .Field("b_EnableParticleList", &P::b_EnableParticleList);
    // The entry points that only events bound in the level's content call.
    BindableMethods<FirstRabbitStage>()
        .Method("RabbitRelease", &FirstRabbitStage::RabbitRelease)
        .Method("SetAcceleration", &FirstRabbitStage::SetAcceleration);
    BindableMethods<RabbitHandler>()
        .Method("SetRabbitJump", &RabbitHandler::SetRabbitJump)
        .Method("SetRabbitRocket", &RabbitHandler::SetRabbitRocket);
    // A touch ends in this same method, so an event gives the full taking, removal included,
    // without the PlayerBound tag check.
    BindableMethods<LootNitro>().Method("InstantStart", &LootNitro::InstantStart);
    BindableMethods<ParticleList>()
        .Method("ParticleStart", &ParticleList::ParticleStart)
        .Method("ParticleStop", &ParticleList::ParticleStop);
}

}  // namespace horde
