/*
 * Makes the profile's enums and components known to the content registry, and teaches it to read
 * and write level-list entries. Reading has two stages: Compile checks the JSON and builds a
 * setter, and that setter later fills a Quest without looking at the JSON again. The Quest codec
 * stands above RegisterProfileTypes because a template specialisation must be declared before the
 * first use that would instantiate it.
 */
#include "Profile.h"

#include "DontDestroyOnLoadThis.h"
#include "GameParameter.h"
#include "QuestHandler.h"
#include "platform/content/Registry.h"

namespace horde {

// A level-list entry in content: {"s_Level": "Level_01", "ID_InQuestList": 0, ...}; fields
// left out keep their defaults.
template <>
struct Codec<Quest> {
    // Lifts the codec of a member's own type to a setter on the whole Quest. A null from the inner
    // codec is passed on, so Compile sees that the value was refused.
    template <class M>
    static Setter<Quest> Member(M Quest::*m, const Json& j, const CompileContext& ctx) {
        Setter<M> s = Codec<M>::Compile(j, ctx);
        if (!s)
            return nullptr;
        // The setter owns the compiled value setter and the member pointer, so it holds no
        // reference to the JSON or the context, which may be gone when it runs.
        return [m, s = std::move(s)](Quest& q, Object* self, const RefResolver& r) {
            s(q.*m, self, r);
        };
    }
    // Maps a JSON key to its member. A new Quest field needs a branch here and a line in Write;
    // without the branch, content that uses the key is refused.
    static Setter<Quest> Field(const std::string& key, const Json& j, const CompileContext& ctx) {
        if (key == "ID_InQuestList")
            return Member(&Quest::ID_InQuestList, j, ctx);
        if (key == "s_Level")
            return Member(&Quest::s_Level, j, ctx);
        if (key == "sKey_In")
            return Member(&Quest::sKey_In, j, ctx);
        if (key == "sKey_Out")
            return Member(&Quest::sKey_Out, j, ctx);
        if (key == "f_TimeLimit")
            return Member(&Quest::f_TimeLimit, j, ctx);
        if (key == "iQuestState")
            return Member(&Quest::iQuestState, j, ctx);
        // Unknown keys are errors, so a misspelt name is reported instead of leaving the default
        // in place unnoticed.
        ctx.Error("a level entry has no field \"" + key + "\"");
        return nullptr;
    }
    // Returns null after any error. ctx.Error is joined to nullptr by the comma operator, so
    // reporting and returning take one statement.
    static Setter<Quest> Compile(const Json& j, const CompileContext& ctx) {
        if (!j.is_object())
            return ctx.Error("expected a level entry {\"s_Level\": \"...\"}, got " +
                             JsonTypeName(j)),
                   nullptr;
        // s_Level is the one required key. The check concerns its presence; the value is left to
        // the codec of its type.
        if (!j.contains("s_Level"))
            return ctx.Error("a level entry needs its s_Level"), nullptr;
        std::vector<Setter<Quest>> parts;
        bool ok = true;
        // The loop goes on after a bad field, so one pass reports the errors of all fields in the
        // entry. ctx.At(key) ties each error to its field.
        for (const auto& [key, value] : j.items()) {
            Setter<Quest> s = Field(key, value, ctx.At(key));
            // Must come before the move below, which leaves s in an unspecified state.
            ok = ok && s;
            parts.push_back(std::move(s));
        }
        if (!ok)
            return nullptr;
        // Starts from a fresh Quest, so applying the setter to an entry already in use gives
        // left-out fields their defaults and not their old values.
        return [parts = std::move(parts)](Quest& q, Object* self, const RefResolver& r) {
            q = Quest{};
            for (const auto& s : parts)
                s(q, self, r);
        };
    }
    // Writes all six fields, defaults included, under the keys that Field accepts, so the output
    // can be compiled again.
    static Json Write(const Quest& q) {
        return Json{{"ID_InQuestList", q.ID_InQuestList},
                    {"s_Level", q.s_Level.value},
                    {"sKey_In", q.sKey_In},
                    {"sKey_Out", q.sKey_Out},
                    {"f_TimeLimit", q.f_TimeLimit},
                    {"iQuestState", q.iQuestState}};
    }
};

// The names given here are the ones content refers to; renaming one breaks content that uses it,
// even if the C++ member keeps its name.
void RegisterProfileTypes() {
    auto& r = ComponentRegistry::Get();
    r.RegisterEnum("enum_Language", kLanguageMembers);
    r.RegisterEnum("enumMainMenuState", kMainMenuStateMembers);

    using G = GameParameter;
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
            // Written as a negated comparison so that NaN is refused too: NaN > 0 is false,
            // whereas a test for <= 0 would let it through.
            if (!(g.fAdjustment_Damage > 0))
                ctx.At("fAdjustment_Damage")
                    .Error("must be above 0: every hit on the horde is multiplied by it");
        });

    r.Register<DontDestroyOnLoadThis>("DontDestroyOnLoadThis");

    // Values given for iUnfinishedQuest and iLastSelectQuest last until QuestHandler::Start, which
    // overwrites both from the profile.
    r.Register<QuestHandler>("QuestHandler")
        .Field("m_QuestList", &QuestHandler::m_QuestList)
        .Field("iUnfinishedQuest", &QuestHandler::iUnfinishedQuest)
        .Field("iLastSelectQuest", &QuestHandler::iLastSelectQuest);
}

}  // namespace horde
