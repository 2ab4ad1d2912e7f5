/*
 * Tells the component registry how the game's audio is named in content. The sound identifiers go
 * in first as pairs of text and value, then SoundManager with its fields. The component also
 * carries a check on its clip table, which compares the table's length with the number of
 * identifiers and reports a mismatch as a content error.
 */
#include "GameAudio.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Registry.h"

namespace horde {

void RegisterGameAudioTypes() {
    // Bound by reference so that the entries land in the shared registry that Get hands out, not
    // in a local copy that would end with this function.
    auto& r = ComponentRegistry::Get();
    // Each pair takes its value from the enumerator itself, so renumbering the enum needs no edit
    // here. A new identifier needs its own pair before it can be named in text.
    r.RegisterEnum<enumSoundType>("enumSoundType", {{"SOUND_MENU_TOGLE", SOUND_MENU_TOGLE},
                                                    {"IMPACT_WOOD_01", IMPACT_WOOD_01},
                                                    {"IMPACT_WOOD_02", IMPACT_WOOD_02},
                                                    {"IMPACT_WOOD_03", IMPACT_WOOD_03},
                                                    {"IMPACT_METAL_01", IMPACT_METAL_01},
                                                    {"IMPACT_METAL_02", IMPACT_METAL_02},
                                                    {"IMPACT_METAL_03", IMPACT_METAL_03},
                                                    {"HUD_RESULTS", HUD_RESULTS},
                                                    {"LOOT_COIN", LOOT_COIN},
                                                    {"IMPACT_LAND_01", IMPACT_LAND_01},
                                                    {"IMPACT_LAND_02", IMPACT_LAND_02},
                                                    {"SET_KICK_01", SET_KICK_01},
                                                    {"SET_KICK_02", SET_KICK_02},
                                                    {"KICK_FLY", KICK_FLY},
                                                    {"NEW_RECORDS", NEW_RECORDS},
                                                    {"TO_TRIP_OVER", TO_TRIP_OVER},
                                                    {"IMPACT_CACTUS_01", IMPACT_CACTUS_01},
                                                    {"IMPACT_CACTUS_02", IMPACT_CACTUS_02},
                                                    {"IMPACT_CACTUS_03", IMPACT_CACTUS_03},
                                                    {"IMPACT_BARREL_01", IMPACT_BARREL_01},
                                                    {"IMPACT_BARREL_02", IMPACT_BARREL_02},
                                                    {"IMPACT_BARREL_03", IMPACT_BARREL_03},
                                                    {"IMPACT_LAND_03", IMPACT_LAND_03},
                                                    {"IMPACT_BIG_CRUSH_01", IMPACT_BIG_CRUSH_01},
                                                    {"IMPACT_BIG_CRUSH_02", IMPACT_BIG_CRUSH_02},
                                                    {"IMPACT_BIG_CRUSH_03", IMPACT_BIG_CRUSH_03},
                                                    {"DIZZINESS_01", DIZZINESS_01}});

    using S = SoundManager;
    // The compiler checks the member pointers but not the texts beside them, so renaming a member
    // leaves its text name as it was until someone edits it. The check turns away a table that is
    // too long as well as one too short; an empty table passes, so a SoundManager without clips is
    // accepted.
    r.Register<S>("SoundManager")
        .Field("SoundClip", &S::SoundClip)
        .Field("en_SoundType", &S::en_SoundType)
        .Field("fVolume", &S::fVolume)
        .Field("a_SfxSound", &S::a_SfxSound)
        .Field("iCurentSound", &S::iCurentSound)
        .Field("i_SfxSoundNum", &S::i_SfxSoundNum)
        .Field("i_LastSfxSound", &S::i_LastSfxSound)
        .Validate([](const S& s, const CompileContext& ctx) {
            // Every identifier has its slot, so a crash or a landing never falls silent
            // because the table is short.
            if (!s.SoundClip.empty() && s.SoundClip.size() != kSoundTypeCount)
                ctx.At("SoundClip")
                    .Error("needs one clip per sound identifier (" +
                           std::to_string(kSoundTypeCount) + "), got " +
                           std::to_string(s.SoundClip.size()));
        });
}

}  // namespace horde
