/*
 * Forwards each system update to the shared AudioOutput, ignoring the time step.
 */
#include "AudioSystem.h"

#include "AudioOutput.h"

namespace horde {

void AudioSystem::Update(float) {
    AudioOutput::Get().Update();
}

}  // namespace horde
