#pragma once
// A bot's run of the shipped campaign from a new profile in a folder of its own.
#include "app/Paths.h"
#include "app/Sim.h"
#include "support/TempDir.h"

namespace horde::test {

inline SimResult PlaySim(SimBot bot, int levels, uint32_t seed = 1,
                         AdsPolicy ads = AdsPolicy::Finish) {
    TempDir dir;
    SimOptions o;
    o.content = DefaultContentDir();
    o.dataDir = dir.path();
    o.levels = levels;
    o.seed = seed;
    o.bot = bot;
    o.ads = ads;
    return RunSim(o);
}

}  // namespace horde::test
