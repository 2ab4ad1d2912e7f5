#pragma once
// Sound for the game, in one include.
//
//   AudioClip          a sound made from a text recipe, content/audio/<name>.txt,
//                      rendered on first need
//                      (AudioClip.h; the recipe format in README.md, Recipe.h, Synth.h)
//   AudioSource        the component that plays clips on an object (AudioSource.h)
//   AudioListener      the global volume and pause (AudioListener.h)
//   AudioOutput        the process's backend and the record of what plays (AudioOutput.h):
//                      NullAudioBackend (default, headless) or MixerAudioBackend (device)
//   AudioSystem        the per-scene service that keeps the output up to date each frame
#include "AudioClip.h"
#include "AudioListener.h"
#include "AudioOutput.h"
#include "AudioSource.h"
#include "AudioSystem.h"
#include "MixerAudioBackend.h"
#include "Recipe.h"
#include "Synth.h"

namespace horde {

// Registers AudioSource with its designer fields and the "audio clip" asset, so content can
// say {"type": "AudioSource", "clip": {"clip": "coin"}, "volume": 0.5}.
void RegisterAudioTypes();

}  // namespace horde
