/*
 * Describes the sound components to the content registry: their enums, the fields content can set,
 * one check on the clip table and one method bound by name. RegisterSfxTypes makes these calls in
 * a single pass. The clip check takes its size from the sound enum's own table, so adding an
 * identifier there changes the demand here too.
 */
#include "LevelMusic.h"
#include "Sfx.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Binding.h"
#include "platform/content/Registry.h"

namespace horde {

void RegisterSfxTypes() {
    auto& r = ComponentRegistry::Get();
    r.RegisterEnum("enumSoundType", kSoundTypeMembers);

    using S = SoundManager;
    // An empty SoundClip passes the check, and PlaySfxSound then plays nothing; a table of 26
    // clips is reported, since 27 are needed. A value given to i_SfxSoundNum does not last, as
    // Start overwrites it with the pool size.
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

    r.RegisterEnum("enumLevelMusikType", kLevelMusikTypeMembers);
    r.RegisterEnum("enumMusikState", kMusikStateMembers);
    r.Register<LevelMusic>("LevelMusic")
        .Field("b_ForceMainTheme", &LevelMusic::b_ForceMainTheme)
        .Field("MusicClip", &LevelMusic::MusicClip)
        .Field("MusicSource", &LevelMusic::MusicSource)
        .Field("StartAmbientSource", &LevelMusic::StartAmbientSource)
        .Field("i_CurentMusicClip", &LevelMusic::i_CurentMusicClip);
    // Content binds to the text PlayMusic, while the function that runs is PlayMusicBound.
    BindableMethods<LevelMusic>().Method("PlayMusic", &LevelMusic::PlayMusicBound);
    r.Register<SetMenuSoundVolume>("SetMenuSoundVolume");
}

}  // namespace horde
