/*
 * Both switches go through one setter, which records the state and hands it to each emitter that
 * still resolves, passing over empty references.
 */
#include "ParticleList.h"

#include "platform/render/ParticleSystem.h"

namespace horde {

void ParticleList::ParticleStart() {
    SetEmission(true);
}

void ParticleList::ParticleStop() {
    SetEmission(false);
}

void ParticleList::SetEmission(bool on) {
    b_EnableParticleList = on;
    for (const Ref<ParticleSystem>& ref : m_ParticleList)
        if (ParticleSystem* p = ref.get())
            p->emissionEnabled = on;
}

}  // namespace horde
