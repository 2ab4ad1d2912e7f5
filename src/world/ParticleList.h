#pragma once
// A switch for a group of particle emitters (exhausts, sparkles), for events bound in the
// level's content. Switching off stops new particles; those already out live on.
#include <vector>

#include "platform/core/Core.h"

namespace horde {

class ParticleSystem;

class ParticleList : public Component {
  public:
    // ---- designer values
    std::vector<Ref<ParticleSystem>> m_ParticleList;  // the emitters

    // ---- set by the switch
    bool b_EnableParticleList = false;  // the state set last

    void ParticleStart();
    void ParticleStop();

  private:
    void SetEmission(bool on);
};

}  // namespace horde
