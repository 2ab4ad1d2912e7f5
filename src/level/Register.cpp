#include "Level.h"
#include "horde/MemberTemplateCheck.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Registry.h"

namespace horde {

void RegisterLevelTypes() {
    auto& r = ComponentRegistry::Get();
    r.RegisterEnum("enumLevelHandlerState", kLevelHandlerStateMembers);

    using L = LevelHandler;
    r.Register<L>("LevelHandler")
        .Field("en_LevelHandlerState", &L::en_LevelHandlerState)
        .Field("m_NpcPrefabsList", &L::m_NpcPrefabsList)
        .Field("f_StepGrid_X", &L::f_StepGrid_X)
        .Field("f_StartGrid_Z", &L::f_StartGrid_Z)
        .Field("NpcAvailabilityNum", &L::NpcAvailabilityNum)
        .Field("NpcAvailability", &L::NpcAvailability)
        .Field("NpcAvailabilityCounter", &L::NpcAvailabilityCounter)
        .Field("m_NpcList", &L::m_NpcList)
        .Field("m_EnemyList", &L::m_EnemyList)
        .Field("i_NpcNum", &L::i_NpcNum)
        .Field("i_EnemyNum", &L::i_EnemyNum)
        .Field("b_ShowResults", &L::b_ShowResults)
        .Field("f_FinishDelayTime", &L::f_FinishDelayTime)
        .Field("i_Distance", &L::i_Distance)
        .Field("m_RecordLine", &L::m_RecordLine)
        .Field("b_NewRecord", &L::b_NewRecord)
        .Field("a_LevelMusic", &L::a_LevelMusic)
        .Field("a_LevelAmbient", &L::a_LevelAmbient)
        .Field("m_LevelMusicSource", &L::m_LevelMusicSource)
        .Field("m_LevelAmbientSource", &L::m_LevelAmbientSource)
        .Field("f_MusicVolume", &L::f_MusicVolume)
        .Field("f_SoundVolume", &L::f_SoundVolume)
        .Field("m_RecordSfx", &L::m_RecordSfx)
        .Field("i_CoinStart", &L::i_CoinStart)
        .Field("i_CoinIncrement", &L::i_CoinIncrement)
        .Field("f_HapticTime", &L::f_HapticTime)
        .Validate([](const L& l, const CompileContext& ctx) {
            if (!(l.f_StepGrid_X > 0))
                ctx.At("f_StepGrid_X").Error("must be above 0: the horde would stand in one spot");
        })
        .Validate([](const L& l, const CompileContext& ctx) {
            // A member that cannot die, or an action of it that cannot end, holds the level
            // open for ever: such templates never reach play.
            for (size_t k = 0; k < l.m_NpcPrefabsList.size(); ++k)
                if (const TemplateRef& t = l.m_NpcPrefabsList[k])
                    CheckMemberTemplate(*t, ctx.At("m_NpcPrefabsList").At(k));
        });
}

}  // namespace horde
