/*
 * Registers the WrapMode enum, the animation clip asset with its loader, and the Animation
 * component with three fields that can be set by name.
 */
#include "Animation.h"
#include "ClipLoader.h"

namespace horde {

void RegisterAnimationTypes() {
    auto& r = ComponentRegistry::Get();
    r.RegisterEnum("WrapMode", kWrapModeMembers);
    r.RegisterAsset<AnimationClip>("animation clip", LoadAnimationClip);
    r.Register<Animation>("Animation")
        .Field("clips", &Animation::clips)
        .Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically);
}

}  // namespace horde
