/*
 * Makes audio sources and clips known to the component registry, so that content can name them.
 * Field values are checked by the validator, while a clip name is resolved by building the clip
 * from its recipe, with failures reported against the field that asked for it.
 */
#include "Audio.h"
#include "platform/content/Library.h"
#include "platform/content/Registry.h"

namespace horde {

void RegisterAudioTypes() {
    auto& r = ComponentRegistry::Get();
    r.Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("pitch", &AudioSource::pitch)
        .Field("mute", &AudioSource::mute)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Validate([](const AudioSource& s, const CompileContext& ctx) {
            // Both ends of the range are allowed here and for spatialBlend, but a pitch of exactly
            // 0 is refused below.
            if (s.volume < 0 || s.volume > 1)
                ctx.At("volume").Error("must be from 0 to 1");
            if (s.spatialBlend < 0 || s.spatialBlend > 1)
                ctx.At("spatialBlend").Error("must be from 0 to 1");
            if (s.pitch <= 0)
                ctx.At("pitch").Error("must be above 0");
        });

    r.RegisterAsset<AudioClip>("audio clip",
                               [](const ContentLibrary& lib, const std::string& name,
                                  const CompileContext& ctx) -> AudioClipRef {
                                   ContentErrors errors;
                                   // Collected in a separate list so that the error about the
                                   // field is reported first and the recipe's own errors follow
                                   // it.
                                   AudioClipRef clip = LoadAudioClip(lib.root(), name, errors);
                                   if (clip)
                                       return clip;
                                   // The recipe's own errors name its file and line; the field that
                                   // asked for it is named too, so a designer sees both where the
                                   // clip is used and what is wrong with it.
                                   ctx.Error("the audio clip \"" + name + "\" cannot be built");
                                   // The context may carry no error list, so the pointer is tested
                                   // before the details are appended.
                                   if (ctx.errors)
                                       ctx.errors->insert(ctx.errors->end(), errors.begin(),
                                                          errors.end());
                                   return nullptr;
                               });
}

}  // namespace horde
