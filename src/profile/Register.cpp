/*
 * Makes the profile's components and enums known to the content registry, tying each content name
 * to a member through a member pointer. Level entries have a codec of their own, which the quest
 * handler's list relies on. RegisterProfileTypes must run before content that uses these names is
 * read.
 */
#include "Profile.h"

#include "DontDestroyOnLoadThis.h"
#include "GameParameter.h"
#include "QuestHandler.h"
#include "platform/content/RecordCodec.h"
#include "platform/content/Registry.h"

namespace horde {

// A level-list entry in content: {"s_Level": "Level_01", "ID_InQuestList": 0, ...}; fields
// left out keep their defaults, but not s_Level.
template <>
struct Codec<Quest> : RecordCodec<Quest> {
    static constexpr const char* kExpected = R"(a level entry {"s_Level": "..."})";
    static constexpr bool kPlainValues = true;
    static const RecordFields<Quest>& Fields() {
        // Built on the first call and shared by later ones, so the returned reference stays valid.
        static const RecordFields<Quest> f{
            RecordField("ID_InQuestList", &Quest::ID_InQuestList),
            Required(RecordField("s_Level", &Quest::s_Level), "a level entry needs its s_Level"),
            RecordField("sKey_In", &Quest::sKey_In),
            RecordField("sKey_Out", &Quest::sKey_Out),
            RecordField("f_TimeLimit", &Quest::f_TimeLimit),
            RecordField("iQuestState", &Quest::iQuestState)};
        return f;
    }
};

void RegisterProfileTypes() {
    auto& r = ComponentRegistry::Get();
    // The member tables are passed whole, so a member added to one in ProfileEnums.h is registered
    // without a change here.
    r.RegisterEnum("enum_Language", kLanguageMembers);
    r.RegisterEnum("enumMainMenuState", kMainMenuStateMembers);

    using G = GameParameter;
    // The strings are the names content uses; renaming a member does not rename them. Awake
    // replaces several of these values from the profile or with fixed ones, among them the level
    // counters, iDifficulty, the volumes, pause and iUpdateHut, so content cannot preset those for
    // play. Others, such as fBoost and iVideoRewardsStart, are left as set.
    r.Register<G>("GameParameter")
        .Field("bResetProFile", &G::bResetProFile)
        .Field("en_Language", &G::en_Language)
        .Field("fAdjustment_Damage", &G::fAdjustment_Damage)
        .Field("i_TotalLevelCount", &G::i_TotalLevelCount)
        .Field("i_CurentLevel", &G::i_CurentLevel)
        .Field("i_CurentSubLevel", &G::i_CurentSubLevel)
        .Field("iDifficulty", &G::iDifficulty)
        .Field("s_NextLevel", &G::s_NextLevel)
        .Field("fBoost", &G::fBoost)
        .Field("pause", &G::pause)
        .Field("isPlaying", &G::isPlaying)
        .Field("bTaskFail", &G::bTaskFail)
        .Field("bTaskComplite", &G::bTaskComplite)
        .Field("iScores", &G::iScores)
        .Field("iCurentCoins", &G::iCurentCoins)
        .Field("en_MainMenuState", &G::en_MainMenuState)
        .Field("iVideoRewardsStart", &G::iVideoRewardsStart)
        .Field("iVideoRewardsCounter", &G::iVideoRewardsCounter)
        .Field("iUpdateHut", &G::iUpdateHut)
        .Field("fSoundVolume", &G::fSoundVolume)
        .Field("fMusicVolume", &G::fMusicVolume)
        .Field("iTotalEnemy", &G::iTotalEnemy)
        .Field("iDeathEnemyCounter", &G::iDeathEnemyCounter)
        .Field("iLeftEnemy", &G::iLeftEnemy)
        .Field("s_Version", &G::s_Version)
        .Field("bLoadCurentLevel", &G::bLoadCurentLevel)
        .Field("bDemoMode", &G::bDemoMode)
        .Field("bReadyToPlay", &G::bReadyToPlay)
        .Field("bGameComplite", &G::bGameComplite)
        .Field("isHelpful", &G::isHelpful)
        .Field("iLifePoint", &G::iLifePoint)
        .Field("b_UseTimeLimit", &G::b_UseTimeLimit)
        .Field("fTimePlayLimit", &G::fTimePlayLimit)
        .Field("b_UseChetCode", &G::b_UseChetCode)
        .Field("bSoundWoodCrack", &G::bSoundWoodCrack)
        .Field("bSoundStoneCrack", &G::bSoundStoneCrack)
        .Field("bSoundWoodDestroy", &G::bSoundWoodDestroy)
        .Field("bSoundStoneDestroy", &G::bSoundStoneDestroy)
        .Field("bSoundLootCristall", &G::bSoundLootCristall)
        .Validate([](const G& g, const CompileContext& ctx) {
            // Written as a negated comparison so that NaN is reported along with 0 and negatives:
            // 0.5 passes, 0 and -1 do not. The member's default is 0, so content that leaves the
            // field out is reported too.
            if (!(g.fAdjustment_Damage > 0))
                ctx.At("fAdjustment_Damage")
                    .Error("must be above 0: every hit on the horde is multiplied by it");
        });

    // No fields: its one flag is static, shared by all objects, and not a content value.
    r.Register<DontDestroyOnLoadThis>("DontDestroyOnLoadThis");

    // The Quest codec has to stay above this point, because a template specialisation must be
    // declared before its first use.
    r.Register<QuestHandler>("QuestHandler")
        .Field("m_QuestList", &QuestHandler::m_QuestList)
        .Field("iUnfinishedQuest", &QuestHandler::iUnfinishedQuest)
        .Field("iLastSelectQuest", &QuestHandler::iLastSelectQuest);
}

}  // namespace horde
